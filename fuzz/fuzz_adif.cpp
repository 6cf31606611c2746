// A whole log file: the check for ADIF, the scanner on the file's bytes, the text for the log
// tab, and the drawing of every record into the map model, as the program does after reading
// a file.
#include "FuzzCheck.h"
#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/HoldsAdif.h"
#include "adif/LogText.h"
#include "country/CountryTable.h"
#include "map/MapModel.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Written apart from the decoder, so that the two do not share a mistake.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b = byte(i);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            c = c << 6 | (byte(i + k) & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// Every record moves the scanner on, and the scan ends at the end of the text.
std::size_t ScanAll(std::string_view text, AdifEncoding encoding) {
    AdifScanner scanner(text, encoding);
    AdifRecord record;
    std::size_t records = 0, offset = 0;
    while (scanner.Next(record)) {
        if (scanner.Offset() <= offset || scanner.Offset() > text.size())
            Fail("record " + std::to_string(records) + " ends at " +
                 std::to_string(scanner.Offset()) + ", after " + std::to_string(offset));
        offset = scanner.Offset();
        ++records;
    }
    if (scanner.Offset() != text.size())
        Fail("the scan stopped at " + std::to_string(scanner.Offset()) + " of " +
             std::to_string(text.size()));
    if (record.PresentFields() != 0)
        Fail("the record after the last one is not empty");
    return records;
}

void CheckValues(std::string_view text, AdifEncoding encoding) {
    AdifScanner scanner(text, encoding);
    AdifRecord record;
    while (scanner.Next(record))
        for (std::size_t f = 0; f < kAdifFieldCount; ++f)
            if (!IsUtf8(record.Value(static_cast<AdifField>(f))))
                Fail("a value is not UTF-8");
}

bool OnTheGlobe(double lat, double lon) {
    return std::abs(lat) <= 90 && std::abs(lon) <= 180; // false for NaN
}

void CheckMap(const MapModel& map, const LoadStats& stats, std::size_t records) {
    if (stats.Records < 0 || static_cast<std::size_t>(stats.Records) > records ||
        stats.Placement.Contacts() != stats.Records || stats.Placement.PlacedCount() != stats.Drawn)
        Fail("the statistics do not add up over the " + std::to_string(records) + " records");
    if (map.Markers().size() < static_cast<std::size_t>(stats.Drawn) ||
        map.Polylines().size() > static_cast<std::size_t>(stats.Drawn))
        Fail("the map does not hold what was drawn");
    for (const MapMarker& marker : map.Markers()) {
        if (!OnTheGlobe(marker.Latitude, marker.Longitude))
            Fail("a marker off the globe: " + marker.Title);
        if (!IsUtf8(marker.Title))
            Fail("a title is not UTF-8");
    }
    for (const MapPolyline& line : map.Polylines())
        for (const LatLon& point : map.PolylinePoints(line))
            if (!OnTheGlobe(point.Lat, point.Lon))
                Fail("a line off the globe");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The scanner must also survive bytes that never went through the encoding's detection.
    ScanAll(bytes, AdifEncoding::Utf8);
    ScanAll(bytes, AdifEncoding::Windows1252);
    const AdifSource source(bytes);
    const std::size_t records = ScanAll(source.Text(), source.Encoding());
    CheckValues(source.Text(), source.Encoding());
    if (records > 0 && !HoldsAdif(bytes))
        Fail("records in a file that holds no ADIF");
    const std::string text = DecodeLogText(bytes);
    if (!IsUtf8(text))
        Fail("the decoded text is not UTF-8");
    ScanAll(text, AdifEncoding::Utf8);

    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, bytes);
    CheckMap(map, plotter.Stats(), records);
    plotter.LoadSummary();

    // Every contact placed: VUCC squares, locations, DXCC numbers and call signs from any bytes.
    static const CountryTable countries =
        CountryTable::Parse("K,United States,291,NA,5,8,37.60,91.87,5.0,AA K N W6<34.0/118.2> "
                            "=W1AW/MM;\nDL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,"
                            "DA DL;\n");
    plotter.SetCountryTable(&countries);
    plotter.Placement = PlacementRule::EveryContact;
    plotter.Replot();
    CheckMap(map, plotter.Stats(), records);
    plotter.LoadSummary();
    plotter.Placement = PlacementRule::GridSquare;
    plotter.Replot();

    // Drawn a record at a time, as the window does while it shows progress: the same result.
    MapModel stepped;
    StationPlotter stepPlotter(stepped);
    LogPlotting plotting(stepPlotter, stepped, bytes);
    double fraction = 0;
    while (plotting.Step(1)) {
        if (plotting.Fraction() < fraction || plotting.Fraction() > 1)
            Fail("progress went from " + std::to_string(fraction) + " to " +
                 std::to_string(plotting.Fraction()));
        fraction = plotting.Fraction();
    }
    if (stepped.Markers().size() != map.Markers().size() ||
        stepped.Polylines().size() != map.Polylines().size() ||
        stepPlotter.LoadSummary() != plotter.LoadSummary())
        Fail("drawing a record at a time gives another map");
    return 0;
}
