#include "plot/LogPlotting.h"

#include "simd/VectorRegisters.h"

#include <utility>

LogPlotting::LogPlotting(StationPlotter& stationPlotter, MapModel& mapModel, std::string_view bytes)
    : plotter(stationPlotter), map(mapModel), source(bytes),
      scanner(source.Text(), source.Encoding()) {
    plotter.BeginLog();
}

bool LogPlotting::Step(std::size_t records) {
    if (done)
        return false;
    ClearUpperVectorRegisters();
    // A log is fitted once, where Auto Zoom would leave the view: the page would otherwise
    // move and redraw every contact for each step of the load.
    const bool autoZoom = std::exchange(plotter.AutoZoom, false);
    for (std::size_t i = 0; i < records && !done; ++i) {
        if (scanner.Next(record))
            plotter.ApplyRecord(record);
        else
            done = true;
    }
    plotter.AutoZoom = autoZoom;
    plotter.AnnounceCount();
    if (done) {
        plotter.CountDamagedFields(static_cast<int>(scanner.DamagedFields()));
        map.SetLegend(plotter.BandLegend());
        if (autoZoom)
            plotter.FitLastLine();
    }
    return !done;
}

double LogPlotting::Fraction() const {
    const std::size_t size = source.Text().size();
    return size == 0 ? 1.0 : static_cast<double>(scanner.Offset()) / static_cast<double>(size);
}

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view bytes) {
    LogPlotting plotting(plotter, map, bytes);
    while (plotting.Step(static_cast<std::size_t>(-1))) {
    }
}
