#include "plot/LogPlotting.h"

#include "simd/VectorRegisters.h"

#include <utility>

LogPlotting::LogPlotting(StationPlotter& stationPlotter, MapModel& mapModel, std::string_view bytes,
                         std::string fileName)
    : plotter(stationPlotter), map(mapModel), records(bytes, std::move(fileName)) {
    plotter.BeginLog();
}

bool LogPlotting::Step(std::size_t count) {
    if (done)
        return false;
    ClearUpperVectorRegisters();
    // A log is fitted once, where Auto Zoom would leave the view: the page would otherwise
    // move and redraw every contact for each step of the load.
    const AutoZoomPause pause(plotter);
    try {
        for (std::size_t i = 0; i < count && !done; ++i) {
            if (records.Next(record)) {
                plotter.ApplyRecord(record);
                if (++sinceGrowth == kGrowthCheck) {
                    sinceGrowth = 0;
                    plotter.GrowForLog(records.Fraction());
                }
            } else {
                done = true;
            }
        }
    } catch (...) {
        plotter.AnnounceCount(); // what was drawn before the fault is counted
        throw;
    }
    plotter.AnnounceCount();
    if (done) {
        plotter.CountDamagedFields(static_cast<int>(records.DamagedFields()));
        map.SetLegend(plotter.BandLegend());
        if (pause.WasOn())
            plotter.FitLastLine();
    }
    return !done;
}

double LogPlotting::Fraction() const {
    return records.Fraction();
}

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view bytes,
             std::string fileName) {
    LogPlotting plotting(plotter, map, bytes, std::move(fileName));
    while (plotting.Step(static_cast<std::size_t>(-1))) {
    }
}
