#include "plot/LogPlotting.h"

#include "adif/AdifScanner.h"

void PlotLog(StationPlotter& plotter, MapModel& map, const std::string& text) {
    plotter.BeginLog();
    AdifScanner scanner(text);
    AdifRecord record;
    while (scanner.Next(record))
        plotter.ApplyRecord(record);
    map.SetLegend(plotter.BandLegend());
}
