#pragma once

#include "plot/StationPlotter.h"

#include <string>

// Scans a decoded log and draws it: what the window, the command line and the benchmarks
// all do once the file has been read. The map's old lines and markers go first.
void PlotLog(StationPlotter& plotter, MapModel& map, const std::string& text);
