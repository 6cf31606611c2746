/*
 * Builds KML as one string: the header and document name, one Style per distinct colour and width
 * pair, then one Placemark per line or marker in added order. Text from the log goes through
 * AppendXmlText, which first makes it valid UTF-8 and then escapes or replaces what XML cannot
 * hold. Line placemarks refer to their style by the id StyleId derives, so the style loop and the
 * placemark loop must derive the same id from the same pair.
 */
#include "export/KmlWriter.h"

#include "export/AddedOrder.h"
#include "export/OutputFile.h"
#include "map/JsonWriter.h"
#include "map/MapMessage.h"
#include "text/TextDecoding.h"

#include <set>
#include <string>
#include <utility>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// XML 1.0 cannot hold most C0 controls, nor U+FFFE and U+FFFF, even as references, and an
// XML reader refuses bytes that are not UTF-8: each becomes U+FFFD so that the file stays
// well-formed.
void AppendXmlText(std::string& out, const std::string& raw) {
    const std::string text = ValidUtf8(raw);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Works byte by byte on text already made valid UTF-8. The bytes of a multibyte character
        // are all 0x80 or above, so they pass through the default branch unchanged, except for the
        // check below.
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break; // a bare CR would be read back as LF
        case '\t':
        case '\n':
            out += static_cast<char>(c);
            break;
        default:
            // Any byte below 0x20 other than tab, LF and CR becomes U+FFFD.
            if (c < 0x20) {
                out += kReplacement;
            } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
                       (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
                // EF BF BE and EF BF BF encode U+FFFE and U+FFFF. The whole sequence becomes one
                // U+FFFD, and `i` skips its two trailing bytes.
                out += kReplacement;
                i += 2;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// KML coordinates are "lon,lat".
void AppendCoordinate(std::string& out, const LatLon& p) {
    AppendShortest(out, p.Lon);
    out += ',';
    AppendShortest(out, p.Lat);
}

// KML wants ExtendedData after a Placemark's name and style, before its geometry.
void AppendExtendedData(std::string& out, const std::vector<ContactProperty>& properties) {
    // An element with no properties gets no empty ExtendedData element.
    if (properties.empty())
        return;
    out += "<ExtendedData>";
    for (const ContactProperty& property : properties) {
        out += "<Data name=\"";
        out += property.Name;
        out += "\"><value>";
        if (property.IsNumber)
            AppendShortest(out, property.Number);
        else
            AppendXmlText(out, property.Text);
        out += "</value></Data>";
    }
    out += "</ExtendedData>";
}

using StyleKey = std::pair<std::uint32_t, int>; // colour, width

std::string StyleId(const StyleKey& key) {
    // A colour and a width of 3 give "line-" plus KmlColor's text plus "-3", so two lines that
    // differ in either value get distinct ids.
    return "line-" + KmlColor(key.first) + "-" + std::to_string(key.second);
}

} // namespace

std::string KmlText(const MapModel& map, const std::string& documentName,
                    const LoggedContacts& contacts) {
    const ContactDescriptions descriptions(map, contacts);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>";
    AppendXmlText(out, documentName);
    out += "</name>\n";

    // Styles come before the placemarks that use them.
    std::set<StyleKey> styles;
    for (const MapPolyline& line : map.Polylines()) {
        const StyleKey key{line.StrokeColor, line.StrokeWidth};
        // insert reports false for a pair already seen, so each pair is written once, in the order
        // its first line appears.
        if (!styles.insert(key).second)
            continue;
        out += "<Style id=\"" + StyleId(key) + "\"><LineStyle><color>" + KmlColor(key.first) +
               "</color><width>" + std::to_string(key.second) + "</width></LineStyle></Style>\n";
    }

    ForEachInAddedOrder(
        map,
        [&](const MapPolyline& line) {
            // Derives the same id as the style loop, so every styleUrl points at a Style written
            // above.
            out += "<Placemark><styleUrl>#" + StyleId({line.StrokeColor, line.StrokeWidth}) +
                   "</styleUrl>";
            AppendExtendedData(out, descriptions.Of(line));
            // tessellate set to 1 asks the viewer to draw the segments along the ground.
            out += "<LineString><tessellate>1</tessellate><coordinates>";
            for (std::uint32_t i = 0; i < line.PointCount; ++i) {
                if (i > 0)
                    out += ' ';
                AppendCoordinate(out, map.PolylinePoint(line, i));
            }
            out += "</coordinates></LineString></Placemark>\n";
        },
        [&](const MapMarker& marker) {
            out += "<Placemark><name>";
            AppendXmlText(out, marker.Title);
            out += "</name>";
            AppendExtendedData(out, descriptions.Of(marker));
            out += "<Point><coordinates>";
            // The marker's latitude and longitude are packed into a LatLon, and AppendCoordinate
            // still writes longitude first.
            AppendCoordinate(out, {marker.Latitude, marker.Longitude});
            out += "</coordinates></Point></Placemark>\n";
        });
    out += "</Document>\n</kml>\n";
    return out;
}

void WriteKml(const MapModel& map, const std::string& documentName, const std::string& path,
              const LoggedContacts& contacts) {
    WriteOutputFile(path, KmlText(map, documentName, contacts));
}
