/*
 * Turns the map model and its queued changes into the JSON op arrays the page applies. FromChanges
 * goes through a batch taken from the model, drops ops that later changes make stale, and writes
 * each remaining one through WriteChange. Replay writes the model's whole state for a new page.
 * Both read elements from the model at writing time, so an add op carries what the model holds now
 * over its recorded range. OpList frames the array and removes the separator of any op whose
 * writer appends nothing.
 */
#include "map/MapMessage.h"

#include "map/Base64.h"
#include "map/JsonWriter.h"
#include "simd/VectorRegisters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>

namespace {
const char kHexDigits[] = "0123456789abcdef";
}

// Red comes from the low byte and blue from the third: 0x00336699 gives "#996633".
std::string CssColor(std::uint32_t bgr) {
    const char* hex = kHexDigits;
    const unsigned r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return {'#', hex[r >> 4], hex[r & 15], hex[g >> 4], hex[g & 15], hex[b >> 4], hex[b & 15]};
}

// Writes the six low nibbles, highest first, after an opaque "ff" alpha, so 0x00336699 gives
// "ff336699".
std::string KmlColor(std::uint32_t bgr) {
    std::string text = "ff";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += kHexDigits[(bgr >> shift) & 15];
    return text;
}

namespace {

// Coordinates travel as base64 of little-endian float32 (lat, lon) pairs: half the size
// of JSON decimals, and nothing for the page to parse number by number. A float keeps a point
// within two metres, finer than a contact line needs; the model itself stays exact.
class Float32Pairs {
public:
    // Each pair takes eight bytes: two floats of four.
    explicit Float32Pairs(std::size_t pairs) { bytes.reserve(pairs * 8); }
    void Add(double lat, double lon) {
        Push(lat);
        Push(lon);
    }
    void Write(JsonWriter& w) const {
        w.Raw("\"coords32\":\"");
        AppendBase64(w.text, bytes.data(), bytes.size());
        w.Raw('"');
    }

private:
    // Narrows to float and writes its bit pattern low byte first, whatever the host's byte order;
    // memcpy reads the bits without breaking aliasing rules.
    void Push(double v) {
        const float f = static_cast<float>(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        const unsigned char le[4] = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        bytes.insert(bytes.end(), le, le + 4);
    }
    std::vector<unsigned char> bytes;
};

// What a line is drawn with: a palette entry of an addLines op.
struct LineStyle {
    std::uint32_t Color = 0;
    int Width = 1;
    bool Dashed = false;
    bool operator<(const LineStyle& other) const {
        return std::tie(Color, Width, Dashed) < std::tie(other.Color, other.Width, other.Dashed);
    }
};

// {"op":"name","layer":"id" — the start of every op on a layer's elements.
void BeginLayerOp(JsonWriter& w, const char* op, MapLayer layer) {
    w.Raw("{\"op\":\"");
    w.Raw(op);
    w.Raw("\",\"layer\":\"");
    w.Raw(MapLayerId(layer));
    w.Raw('"');
}

// Writes one addLines op for the layer's lines in [first, first + count), clipped to what the
// layer holds now, and nothing for an empty range. The points of all lines go in one coords32 run.
// "counts" gives each line's point count and is left out when every line has exactly two. Each
// distinct colour, width and dash gets one palette entry, in order of first use, and "style" gives
// each line's palette index.
void WritePolylines(JsonWriter& w, const MapModel& model, MapLayer layer, std::uint32_t first,
                    std::uint32_t count) {
    const auto& lines = model.Polylines(layer);
    const std::uint32_t end = std::min<std::uint32_t>(first + count, lines.size());
    if (first >= end)
        return;
    std::map<LineStyle, int> palette;
    std::vector<int> style;
    style.reserve(end - first);
    bool allPairs = true;
    std::size_t points = 0;
    for (std::uint32_t i = first; i < end; ++i)
        points += lines[i].PointCount;
    Float32Pairs coords(points);
    for (std::uint32_t i = first; i < end; ++i) {
        const MapPolyline& line = lines[i];
        allPairs = allPairs && line.PointCount == 2;
        for (std::uint32_t p = 0; p < line.PointCount; ++p) {
            const LatLon point = model.PolylinePoint(line, p);
            coords.Add(point.Lat, point.Lon);
        }
        const LineStyle key{line.StrokeColor, line.StrokeWidth, line.Dashed};
        // emplace leaves an existing entry alone, so a style seen before keeps its first index and
        // a new one takes the next: styles A, B, A give indices 0, 1, 0.
        const auto found = palette.emplace(key, static_cast<int>(palette.size()));
        style.push_back(found.first->second);
    }
    BeginLayerOp(w, "addLines", layer);
    w.Raw(',');
    coords.Write(w);
    if (!allPairs) {
        w.Raw(",\"counts\":[");
        bool firstCount = true;
        for (std::uint32_t i = first; i < end; ++i) {
            w.Comma(firstCount);
            w.Number(static_cast<long long>(lines[i].PointCount));
        }
        w.Raw(']');
    }
    // The map iterates in style order, not index order, so the entries are put back at their
    // indices before writing.
    std::vector<LineStyle> byIndex(palette.size());
    for (const auto& [key, index] : palette)
        byIndex[index] = key;
    w.Raw(",\"palette\":[");
    bool firstEntry = true;
    for (const auto& [color, width, dashed] : byIndex) {
        w.Comma(firstEntry);
        w.Raw('[');
        w.String(CssColor(color));
        w.Raw(',');
        w.Number(static_cast<long long>(width));
        if (dashed)
            w.Raw(",true");
        w.Raw(']');
    }
    w.Raw("],\"style\":[");
    bool firstStyle = true;
    for (int s : style) {
        w.Comma(firstStyle);
        w.Number(static_cast<long long>(s));
    }
    w.Raw("]}");
}

// ,"hollow":"<base64>" — one bit per marker of [first, end), the first in the lowest bit of the
// first byte: an eighth of a byte a marker however many are hollow. Nothing when none is.
void WriteHollow(JsonWriter& w, const std::deque<MapMarker>& markers, std::uint32_t first,
                 std::uint32_t end) {
    // One bit per marker, rounded up to whole bytes: 10 markers take 2 bytes.
    std::vector<unsigned char> bits((end - first + 7) / 8, 0);
    bool any = false;
    for (std::uint32_t i = first; i < end; ++i) {
        if (markers[i].Hollow) {
            bits[(i - first) / 8] |= static_cast<unsigned char>(1u << ((i - first) % 8));
            any = true;
        }
    }
    if (!any)
        return;
    w.Raw(",\"hollow\":\"");
    AppendBase64(w.text, bits.data(), bits.size());
    w.Raw('"');
}

// ,"name":"<base64>" — one bit per element, the first in the lowest bit of the first byte, set
// for a hidden one, up to the last hidden element: nothing when none is.
template <typename Elements>
void WriteHiddenBits(JsonWriter& w, const char* name, const Elements& elements) {
    std::vector<unsigned char> bits;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].Hidden)
            continue;
        // The array grows only as far as the last hidden element, so shown elements after it cost
        // nothing: with only element 9 hidden there are two bytes, with bit 1 of the second set.
        bits.resize(i / 8 + 1, 0);
        bits[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    }
    if (bits.empty())
        return;
    w.Raw(",\"");
    w.Raw(name);
    w.Raw("\":\"");
    AppendBase64(w.text, bits.data(), bits.size());
    w.Raw('"');
}

// The op is written even when nothing is hidden; it then carries only its layer.
void WriteMask(JsonWriter& w, const MapModel& model, MapLayer layer) {
    BeginLayerOp(w, "mask", layer);
    WriteHiddenBits(w, "lines", model.Polylines(layer));
    WriteHiddenBits(w, "markers", model.Markers(layer));
    w.Raw('}');
}

bool AnyHidden(const MapModel& model, MapLayer layer) {
    const auto hidden = [](const auto& element) { return element.Hidden; };
    return std::any_of(model.Polylines(layer).begin(), model.Polylines(layer).end(), hidden) ||
           std::any_of(model.Markers(layer).begin(), model.Markers(layer).end(), hidden);
}

// Writes one addMarkers op for the markers in [first, first + count), clipped to the layer's size:
// positions in coords32, titles in the same order, and hollow bits when there are any. An empty
// range writes nothing, and OpList then drops the op.
void WriteMarkers(JsonWriter& w, const MapModel& model, MapLayer layer, std::uint32_t first,
                  std::uint32_t count) {
    const auto& markers = model.Markers(layer);
    const std::uint32_t end = std::min<std::uint32_t>(first + count, markers.size());
    if (first >= end)
        return;
    Float32Pairs coords(end - first);
    for (std::uint32_t i = first; i < end; ++i)
        coords.Add(markers[i].Latitude, markers[i].Longitude);
    BeginLayerOp(w, "addMarkers", layer);
    w.Raw(',');
    coords.Write(w);
    w.Raw(",\"titles\":[");
    bool firstTitle = true;
    for (std::uint32_t i = first; i < end; ++i) {
        w.Comma(firstTitle);
        w.String(markers[i].Title);
    }
    w.Raw(']');
    WriteHollow(w, markers, first, end);
    w.Raw('}');
}

// Every entry is written, and an empty legend gives an empty entries array; "dashed" appears only
// on dashed entries.
void WriteLegend(JsonWriter& w, const MapModel& model) {
    w.Raw("{\"op\":\"legend\",\"entries\":[");
    bool first = true;
    for (const LegendEntry& entry : model.Legend()) {
        w.Comma(first);
        w.Raw("{\"label\":");
        w.String(entry.Label);
        w.Raw(",\"color\":");
        w.String(CssColor(entry.Color));
        w.Raw(",\"count\":");
        w.Number(static_cast<long long>(entry.Count));
        if (entry.Dashed)
            w.Raw(",\"dashed\":true");
        w.Raw('}');
    }
    w.Raw("]}");
}

// The four edges go out as they are; in a box from MapModel::BoundsOf that crosses the 180°
// meridian, west is greater than east.
void WriteFit(JsonWriter& w, const MapBounds& b) {
    w.Raw("{\"op\":\"fit\",\"north\":");
    w.Number(b.NorthEast.Lat);
    w.Raw(",\"east\":");
    w.Number(b.NorthEast.Lon);
    w.Raw(",\"south\":");
    w.Number(b.SouthWest.Lat);
    w.Raw(",\"west\":");
    w.Number(b.SouthWest.Lon);
    w.Raw('}');
}

void WriteCenter(JsonWriter& w, double lat, double lon) {
    w.Raw("{\"op\":\"center\",\"lat\":");
    w.Number(lat);
    w.Raw(",\"lon\":");
    w.Number(lon);
    w.Raw('}');
}

void WriteZoom(JsonWriter& w, double level) {
    w.Raw("{\"op\":\"zoom\",\"level\":");
    w.Number(level);
    w.Raw('}');
}

void WriteGetZoom(JsonWriter& w, int id) {
    w.Raw("{\"op\":\"getZoom\",\"id\":");
    w.Number(static_cast<long long>(id));
    w.Raw('}');
}

// Add and mask ops read the model as it stands now, while view ops use the values stored in the
// change.
void WriteChange(JsonWriter& w, const MapModel& model, const MapChange& c) {
    switch (c.What) {
    case MapChange::AddPolylines:
        WritePolylines(w, model, c.Layer, c.First, c.Count);
        break;
    case MapChange::AddMarkers:
        WriteMarkers(w, model, c.Layer, c.First, c.Count);
        break;
    case MapChange::ClearPolylines:
        BeginLayerOp(w, "clearLines", c.Layer);
        w.Raw('}');
        break;
    case MapChange::ClearMarkers:
        BeginLayerOp(w, "clearMarkers", c.Layer);
        w.Raw('}');
        break;
    case MapChange::Center:
        WriteCenter(w, c.Lat, c.Lon);
        break;
    case MapChange::Zoom:
        WriteZoom(w, c.Level);
        break;
    case MapChange::FitBounds:
        WriteFit(w, c.Bounds);
        break;
    case MapChange::GetZoom:
        WriteGetZoom(w, c.RequestId);
        break;
    case MapChange::Legend:
        WriteLegend(w, model);
        break;
    case MapChange::Visibility:
        WriteMask(w, model, c.Layer);
        break;
    }
}

// Appends ops separated by commas, skipping ops that wrote nothing.
class OpList {
public:
    // Opens the array at construction; Close must be called once, after the last Add, to end it.
    explicit OpList(JsonWriter& writer) : w(writer) { w.Raw('['); }
    // Remembers where the text stood before the separator. An op that writes nothing is then cut
    // back out together with its comma, and the next op still counts as first if nothing was
    // written before it.
    template <typename Write> void Add(Write write) {
        const std::size_t before = w.text.size();
        if (!first)
            w.Raw(',');
        const std::size_t start = w.text.size();
        write();
        if (w.text.size() == start)
            w.text.resize(before);
        else
            first = false;
    }
    void Close() { w.Raw(']'); }

private:
    JsonWriter& w;
    bool first = true;
};

} // namespace

namespace MapMessage {

std::string FromChanges(const MapModel& model, const std::vector<MapChange>& changes) {
    ClearUpperVectorRegisters();
    JsonWriter w;
    OpList ops(w);
    // Additions followed by a clear of their kind in their layer are gone from the model (and
    // their range may already name newer elements), so they are not sent. A mask is written as
    // the model holds it now, so only a layer's last one is sent, where it was set: what it
    // hides was added before it.
    std::array<bool, kMapLayerCount> linesClearedLater{}, markersClearedLater{}, maskLater{};
    std::vector<bool> skip(changes.size(), false);
    // Goes backwards, so each flag tells whether a later change in the same layer clears or masks.
    // For add lines, clear lines, add lines in one layer, only the last add is sent, and the clear
    // itself is kept.
    for (std::size_t i = changes.size(); i-- > 0;) {
        const MapChange& c = changes[i];
        // Only clears and masks set flags, and only adds and masks can be skipped, so every other
        // change passes through whatever its Layer field holds.
        const auto layer = static_cast<std::size_t>(c.Layer);
        bool& lines = linesClearedLater[layer];
        bool& markers = markersClearedLater[layer];
        lines = lines || c.What == MapChange::ClearPolylines;
        markers = markers || c.What == MapChange::ClearMarkers;
        skip[i] = (c.What == MapChange::AddPolylines && lines) ||
                  (c.What == MapChange::AddMarkers && markers) ||
                  (c.What == MapChange::Visibility && maskLater[layer]);
        // The flag is set after the test, so a layer's last mask is itself kept.
        maskLater[layer] = maskLater[layer] || c.What == MapChange::Visibility;
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!skip[i])
            ops.Add([&] { WriteChange(w, model, changes[i]); });
    }
    ops.Close();
    return std::move(w.text);
}

std::string Replay(const MapModel& model, const std::string& serviceName,
                   const std::string& keyFilePath) {
    ClearUpperVectorRegisters();
    JsonWriter w;
    OpList ops(w);
    // The init op comes first and names the layers bottom first, before any element op refers to
    // one.
    ops.Add([&] {
        w.Raw("{\"op\":\"init\",\"service\":");
        w.String(serviceName);
        w.Raw(",\"key\":");
        w.String(model.APIKey().toStdString());
        w.Raw(",\"keyFile\":");
        w.String(keyFilePath);
        w.Raw(",\"defaultLat\":");
        w.Number(model.DefaultLatitude());
        w.Raw(",\"defaultLon\":");
        w.Number(model.DefaultLongitude());
        w.Raw(",\"layers\":[");
        bool first = true;
        for (const char* id : kMapLayerIds) {
            w.Comma(first);
            w.String(id);
        }
        w.Raw("]}");
    });
    // Layers go from the bottom up, lines before markers and the mask after both, because a mask
    // names elements by their index. Empty layers write nothing, and OpList drops those ops.
    for (std::size_t i = 0; i < kMapLayerCount; ++i) {
        const MapLayer layer = MapLayerAt(i);
        ops.Add([&] { WritePolylines(w, model, layer, 0, model.Polylines(layer).size()); });
        ops.Add([&] { WriteMarkers(w, model, layer, 0, model.Markers(layer).size()); });
        if (AnyHidden(model, layer))
            ops.Add([&] { WriteMask(w, model, layer); });
    }
    if (!model.Legend().empty())
        ops.Add([&] { WriteLegend(w, model); });
    const MapViewRequest& view = model.ViewRequest();
    if (view.HasFit)
        ops.Add([&] { WriteFit(w, view.Fit); });
    if (view.HasCenter)
        ops.Add([&] { WriteCenter(w, view.Center.Lat, view.Center.Lon); });
    if (view.HasZoom)
        ops.Add([&] { WriteZoom(w, view.Zoom); });
    // Only the newest unanswered zoom request is asked again; an id of 0 sends nothing.
    if (const int id = model.NewestPendingZoomRequest())
        ops.Add([&] { WriteGetZoom(w, id); });
    ops.Close();
    return std::move(w.text);
}

std::string ExportMode(bool on) {
    return on ? R"([{"op":"exportMode","on":true}])" : R"([{"op":"exportMode","on":false}])";
}

} // namespace MapMessage
