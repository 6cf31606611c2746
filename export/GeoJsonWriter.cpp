/*
 * Builds a GeoJSON FeatureCollection as text with JsonWriter, then writes it through
 * WriteOutputFile. ForEachInAddedOrder visits the polylines and markers in the order they were
 * added, and each becomes a Feature. Its properties start with the map's own style or title and go
 * on with the contact properties that ContactDescriptions picks. beginFeature puts each feature on
 * its own line, with a comma only between features.
 */
#include "export/GeoJsonWriter.h"

#include "export/AddedOrder.h"
#include "export/OutputFile.h"
#include "map/JsonWriter.h"
#include "map/MapMessage.h"
#include "text/TextDecoding.h"

namespace {

// GeoJSON positions are [longitude, latitude].
void Position(JsonWriter& w, double lat, double lon) {
    w.Raw('[');
    w.Number(lon);
    w.Raw(',');
    w.Number(lat);
    w.Raw(']');
}

void AppendProperties(JsonWriter& w, const std::vector<ContactProperty>& properties) {
    for (const ContactProperty& property : properties) {
        // Every property opens with a comma, because a fixed first property (stroke or title)
        // always comes before it.
        w.Raw(',');
        w.Key(property.Name);
        if (property.IsNumber)
            w.Number(property.Number);
        else
            w.String(property.Text);
    }
}

} // namespace

std::string GeoJsonText(const MapModel& map, const LoggedContacts& contacts) {
    const ContactDescriptions descriptions(map, contacts);
    JsonWriter w;
    w.Raw("{\"type\":\"FeatureCollection\",\"features\":[");
    bool first = true;
    // `first` decides whether a comma is needed. An empty map gives "features":[ followed by a
    // newline and ]}.
    const auto beginFeature = [&] {
        w.Raw(first ? "\n" : ",\n");
        first = false;
        w.Raw("{\"type\":\"Feature\",\"geometry\":");
    };
    ForEachInAddedOrder(
        map,
        [&](const MapPolyline& line) {
            beginFeature();
            w.Raw("{\"type\":\"LineString\",\"coordinates\":[");
            for (std::uint32_t i = 0; i < line.PointCount; ++i) {
                if (i > 0)
                    w.Raw(',');
                const LatLon p = map.PolylinePoint(line, i);
                Position(w, p.Lat, p.Lon);
            }
            w.Raw("]},\"properties\":{\"stroke\":");
            w.String(CssColor(line.StrokeColor));
            w.Raw(",\"stroke-width\":");
            // The width is cast to an integer type so it is written without a fraction.
            w.Number(static_cast<long long>(line.StrokeWidth));
            AppendProperties(w, descriptions.Of(line));
            w.Raw("}}");
        },
        [&](const MapMarker& marker) {
            beginFeature();
            w.Raw("{\"type\":\"Point\",\"coordinates\":");
            Position(w, marker.Latitude, marker.Longitude);
            w.Raw("},\"properties\":{\"title\":");
            // A title holds what the log held: JSON readers refuse bytes that are not UTF-8.
            w.String(ValidUtf8(marker.Title));
            AppendProperties(w, descriptions.Of(marker));
            w.Raw("}}");
        });
    w.Raw("\n]}\n");
    // The finished buffer is moved out of the writer rather than copied.
    return std::move(w.text);
}

void WriteGeoJson(const MapModel& map, const std::string& path, const LoggedContacts& contacts) {
    WriteOutputFile(path, GeoJsonText(map, contacts));
}
