#pragma once

#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "plot/StationPlotter.h"

#include <string_view>

// Scans a log and draws it: what the window, the command line and the benchmarks all do once
// the file has been read. Takes the file's bytes as ReadLogFile gives them (text already
// decoded to UTF-8 reads the same). The map's old lines and markers go first. The bytes must
// outlive the object.
class LogPlotting {
public:
    LogPlotting(StationPlotter& plotter, MapModel& map, std::string_view bytes);

    // Applies up to `records` more records; false once the whole log is drawn. The plotter's
    // LoadSummary is complete from then on.
    bool Step(std::size_t records);
    bool Done() const { return done; }
    double Fraction() const;

private:
    StationPlotter& plotter;
    MapModel& map;
    AdifSource source;
    AdifScanner scanner;
    AdifRecord record;
    bool done = false;
};

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view bytes);
