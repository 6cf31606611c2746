#pragma once

#include "adif/LogRecords.h"
#include "plot/StationPlotter.h"

#include <string>
#include <string_view>

// Scans a log, ADI or ADX, and draws it: what the window, the command line and the benchmarks
// all do once the file has been read. Takes the file's bytes as ReadLogFile gives them (text
// already decoded to UTF-8 reads the same). The map's old lines and markers go first. The bytes
// must outlive the object; `fileName` names the log in messages.
class LogPlotting {
public:
    LogPlotting(StationPlotter& plotter, MapModel& map, std::string_view bytes,
                std::string fileName = "the log");

    // Applies up to `records` more records; false once the whole log is drawn. The plotter's
    // LoadSummary is complete from then on. A malformed ADX throws std::runtime_error naming
    // the file, line and problem, once every record before the fault is drawn.
    bool Step(std::size_t count);
    bool Done() const { return done; }
    double Fraction() const;

private:
    StationPlotter& plotter;
    MapModel& map;
    LogRecords records;
    AdifRecord record;
    bool done = false;
    // The table makes room for the log's rows every so many records.
    static constexpr std::size_t kGrowthCheck = 4096;
    std::size_t sinceGrowth = 0;
};

void PlotLog(StationPlotter& plotter, MapModel& map, std::string_view bytes,
             std::string fileName = "the log");
