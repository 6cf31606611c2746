/*
 * Builds GeoJSON text from worked squares by writing each feature piece by piece through a
 * JsonWriter, whose text is moved out at the end. Each square becomes a rectangle 2 degrees of
 * longitude wide and 1 of latitude high, measured from its south and west edges, with its counts
 * and lower-cased band names as properties.
 */
#include "export/SquaresGeoJson.h"

#include "map/JsonWriter.h"

namespace {

void Corner(JsonWriter& w, double lon, double lat) {
    w.Raw('[');
    w.Number(lon);
    w.Raw(',');
    w.Number(lat);
    w.Raw(']');
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

} // namespace

std::string SquaresGeoJsonText(const std::vector<WorkedSquare>& squares) {
    JsonWriter w;
    w.Raw("{\"type\":\"FeatureCollection\",\"features\":[");
    bool first = true;
    for (const WorkedSquare& square : squares) {
        // The first feature follows the opening bracket after a bare newline, and each later one
        // after a comma, so no comma trails the last.
        w.Raw(first ? "\n" : ",\n");
        first = false;
        const double south = square.South, west = square.West;
        w.Raw("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[");
        // Five corners, starting and ending at the south-west one, close the ring while going
        // east, north and then west.
        Corner(w, west, south);
        w.Raw(',');
        Corner(w, west + 2, south);
        w.Raw(',');
        Corner(w, west + 2, south + 1);
        w.Raw(',');
        Corner(w, west, south + 1);
        w.Raw(',');
        Corner(w, west, south);
        w.Raw("]]},\"properties\":{\"square\":");
        w.String(square.Square);
        w.Raw(",\"contacts\":");
        w.Number(static_cast<long long>(square.Contacts));
        w.Raw(",\"confirmed\":");
        w.Number(static_cast<long long>(square.Confirmed));
        w.Raw(",\"bands\":[");
        bool firstBand = true;
        for (const std::string& band : square.Bands) {
            w.Comma(firstBand);
            w.String(LowerCase(band));
        }
        w.Raw("]}}");
    }
    w.Raw("\n]}\n");
    return std::move(w.text);
}
