#include "plot/LogPlotting.h"

#include "plot/VectorRegisters.h"

LogPlotting::LogPlotting(StationPlotter& stationPlotter, MapModel& mapModel, std::string_view text)
    : plotter(stationPlotter), map(mapModel), scanner(text), size(text.size()) {
    plotter.BeginLog();
}

bool LogPlotting::Step(std::size_t records) {
    if (done)
        return false;
    ClearUpperVectorRegisters();
    for (std::size_t i = 0; i < records && !done; ++i) {
        if (scanner.Next(record))
            plotter.ApplyRecord(record);
        else
            done = true;
    }
    plotter.AnnounceCount();
    if (done)
        map.SetLegend(plotter.BandLegend());
    return !done;
}

double LogPlotting::Fraction() const {
    return size == 0 ? 1.0 : static_cast<double>(scanner.Offset()) / static_cast<double>(size);
}

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view text) {
    LogPlotting plotting(plotter, map, text);
    while (plotting.Step(static_cast<std::size_t>(-1))) {
    }
}
