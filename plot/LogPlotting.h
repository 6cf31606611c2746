#pragma once

#include "adif/AdifScanner.h"
#include "plot/StationPlotter.h"

#include <string_view>

// Scans a decoded log and draws it: what the window, the command line and the benchmarks
// all do once the file has been read. The map's old lines and markers go first. The text
// must outlive the object.
class LogPlotting {
public:
    LogPlotting(StationPlotter& plotter, MapModel& map, std::string_view text);

    // Applies up to `records` more records; false once the whole log is drawn.
    bool Step(std::size_t records);
    double Fraction() const;

private:
    StationPlotter& plotter;
    MapModel& map;
    AdifScanner scanner;
    AdifRecord record;
    std::size_t size;
    bool done = false;
};

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view text);
