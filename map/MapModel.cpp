/*
 * Holds the map's lines and markers per layer, the view, the zoom requests and a queue of changes
 * for the page. Each add, clear, visibility or legend change goes through Record, which merges
 * additions that follow one another into one range and emits changed. While BeginUpdate/EndUpdate
 * batches are open, it only marks that a change happened. View setters keep a pending request,
 * which TakeChanges turns into ops after the queued ones before clearing it along with the queue.
 * Bounds treat longitude as a circle, so a box may cross the 180° meridian.
 */
#include "map/MapModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Coordinates reach the page as float32; beyond what a float holds they turn infinite there.
void RequireUsable(double value, const char* what) {
    // Rejects NaN, infinities and values a float cannot hold: 1e39 is finite as a double but
    // exceeds FLT_MAX.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        throw std::invalid_argument(std::string("The map cannot take the ") + what + " " +
                                    std::to_string(value));
}

void RequireUsable(const LatLon& point) {
    RequireUsable(point.Lat, "latitude");
    RequireUsable(point.Lon, "longitude");
}

// Emptying a container keeps its blocks, and glibc keeps freed blocks in the process: after a
// big log both would hold on to hundreds of megabytes that a small one never needs.
template <typename Container> void Release(Container& container) {
    Container().swap(container);
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Below this many elements a clear is not worth a walk over the heap.
constexpr std::size_t kTrimAbove = 100000;

} // namespace

MapModel::MapModel(QObject* parent) : QObject(parent) {}

// Calls nest: only the EndUpdate that brings the depth back to zero emits changed, and only once,
// however many changes came in between.
void MapModel::BeginUpdate() {
    ++updateDepth;
}

void MapModel::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored rather than taking the depth below
    // zero.
    if (updateDepth == 0)
        return;
    if (--updateDepth == 0 && changedWhileBatched) {
        changedWhileBatched = false;
        emit changed();
    }
}

void MapModel::Record(const MapChange& change) {
    // Lines and markers are separate collections, so additions to one may be merged across
    // changes to the other, or to another layer. Only a clear ends a range.
    LayerContent& content = Content(change.Layer);
    // Only additions have an open range; clears and other kinds get null here and always append.
    std::size_t* openRange = change.What == MapChange::AddPolylines ? &content.openPolylineRange
                             : change.What == MapChange::AddMarkers ? &content.openMarkerRange
                                                                    : nullptr;
    // The index must still lie within the queue, which TakeChanges empties between batches.
    if (openRange && *openRange < changes.size()) {
        MapChange& range = changes[*openRange];
        if (range.First + range.Count == change.First) {
            range.Count += change.Count;
            Notify();
            return;
        }
    }
    if (change.What == MapChange::ClearPolylines)
        content.openPolylineRange = kNoRange;
    if (change.What == MapChange::ClearMarkers)
        content.openMarkerRange = kNoRange;
    // The new change becomes the layer's open range for its kind, at the index it is about to
    // take.
    if (openRange)
        *openRange = changes.size();
    changes.push_back(change);
    Notify();
}

void MapModel::Notify() {
    if (updateDepth > 0) {
        changedWhileBatched = true;
        return;
    }
    emit changed();
}

// All points are checked before any is stored, so a bad point leaves the model unchanged.
MapPolyline& MapModel::AddPolyline(const std::vector<LatLon>& linePoints, MapLayer layer) {
    for (const LatLon& point : linePoints)
        RequireUsable(point);
    std::vector<LatLon>& points = Content(layer).points;
    // The lines of a layer share one points vector; a line is its first index and its count in
    // that vector.
    const auto first = static_cast<std::uint32_t>(points.size());
    points.insert(points.end(), linePoints.begin(), linePoints.end());
    return AppendPolyline(layer, first);
}

MapPolyline& MapModel::AddPolyline(const LatLon& from, const LatLon& to, MapLayer layer) {
    RequireUsable(from);
    RequireUsable(to);
    std::vector<LatLon>& points = Content(layer).points;
    const auto first = static_cast<std::uint32_t>(points.size());
    points.push_back(from);
    points.push_back(to);
    return AppendPolyline(layer, first);
}

MapPolyline& MapModel::AppendPolyline(MapLayer layer, std::uint32_t firstPoint) {
    LayerContent& content = Content(layer);
    MapPolyline line;
    line.FirstPoint = firstPoint;
    // The count is whatever the caller appended since firstPoint, so the points must be stored
    // before this call.
    line.PointCount = static_cast<std::uint32_t>(content.points.size()) - firstPoint;
    // Lines and markers of every layer draw on one sequence counter, so it orders all additions.
    line.Sequence = nextSequence++;
    line.Layer = layer;
    content.polylines.push_back(line);
    RecordAddition(MapChange::AddPolylines, layer, content.polylines.size() - 1);
    // The reference points into a deque, whose push_back leaves earlier elements in place; a clear
    // of the layer drops it.
    return content.polylines.back();
}

void MapModel::RecordAddition(MapChange::Kind kind, MapLayer layer, std::size_t index) {
    MapChange change{kind, layer};
    change.First = static_cast<std::uint32_t>(index);
    change.Count = 1;
    Record(change);
}

MapMarker& MapModel::AddMarker(double latitude, double longitude, const std::string& title,
                               MapLayer layer) {
    RequireUsable({latitude, longitude});
    std::deque<MapMarker>& markers = Content(layer).markers;
    markers.push_back(MapMarker{latitude, longitude, title, nextSequence++});
    RecordAddition(MapChange::AddMarkers, layer, markers.size() - 1);
    return markers.back();
}

void MapModel::ClearPolylines(MapLayer layer) {
    LayerContent& content = Content(layer);
    // The size is read before Release empties the container.
    const bool big = content.polylines.size() > kTrimAbove;
    Release(content.polylines);
    Release(content.points);
    if (big)
        ReturnFreedMemory();
    Record(MapChange{MapChange::ClearPolylines, layer});
}

void MapModel::ClearMarkers(MapLayer layer) {
    LayerContent& content = Content(layer);
    const bool big = content.markers.size() > kTrimAbove;
    Release(content.markers);
    if (big)
        ReturnFreedMemory();
    Record(MapChange{MapChange::ClearMarkers, layer});
}

void MapModel::ShowRows(MapLayer layer, const std::function<bool(std::uint32_t row)>& shown) {
    LayerContent& content = Content(layer);
    // Elements with no contact row are never hidden; the others hide when shown returns false for
    // their row.
    const auto hide = [&](std::uint32_t row) { return row != kNoContactRow && !shown(row); };
    for (MapPolyline& line : content.polylines)
        line.Hidden = hide(line.Row);
    for (MapMarker& marker : content.markers)
        marker.Hidden = hide(marker.Row);
    // One Visibility change per call; the message writes the mask from the model, so the last call
    // made before sending decides what is hidden.
    Record(MapChange{MapChange::Visibility, layer});
}

void MapModel::ClearPolylines() {
    for (std::size_t i = 0; i < kMapLayerCount; ++i)
        ClearPolylines(MapLayerAt(i));
}

void MapModel::ClearMarkers() {
    for (std::size_t i = 0; i < kMapLayerCount; ++i)
        ClearMarkers(MapLayerAt(i));
}

// Points into this model's deques, so it stays valid only while the model lives.
LayeredElements<MapPolyline> MapModel::Polylines() const {
    LayeredElements<MapPolyline>::Layers all{};
    for (std::size_t i = 0; i < kMapLayerCount; ++i)
        all[i] = &layers[i].polylines;
    return LayeredElements<MapPolyline>(all);
}

LayeredElements<MapMarker> MapModel::Markers() const {
    LayeredElements<MapMarker>::Layers all{};
    for (std::size_t i = 0; i < kMapLayerCount; ++i)
        all[i] = &layers[i].markers;
    return LayeredElements<MapMarker>(all);
}

std::vector<LatLon> MapModel::PolylinePoints(const MapPolyline& line) const {
    const std::vector<LatLon>& points = Content(line.Layer).points;
    return std::vector<LatLon>(points.begin() + line.FirstPoint,
                               points.begin() + line.FirstPoint + line.PointCount);
}

// The page only needs the default centre when it starts, and gets it then.
void MapModel::SetDefaultLatitude(double latitude) {
    RequireUsable(latitude, "latitude");
    defaultLatitude = latitude;
}

void MapModel::SetDefaultLongitude(double longitude) {
    RequireUsable(longitude, "longitude");
    defaultLongitude = longitude;
}

// View changes are not queued one by one: with Auto Zoom every contact fits the view, and only
// where the last of them leaves it matters.
void MapModel::SetCenterCoordinate(double latitude, double longitude) {
    RequireUsable({latitude, longitude});
    center = {latitude, longitude};
    // Both view and pendingView take the centre; TakeChanges sends and empties pendingView, while
    // view keeps it until the page reports a view of its own.
    view.CenterOn(center);
    pendingView.CenterOn(center);
    Notify();
}

void MapModel::SetZoomLevel(double level) {
    RequireUsable(level, "zoom level");
    zoom = level;
    view.ZoomTo(level);
    pendingView.ZoomTo(level);
    Notify();
}

void MapModel::ZoomToBounds(const MapBounds& bounds) {
    RequireUsable(bounds.NorthEast);
    RequireUsable(bounds.SouthWest);
    view.FitTo(bounds);
    pendingView.FitTo(bounds);
    Notify();
}

int MapModel::GetZoomLevel() {
    // Each call takes the next id. Only the newest is queued to send, but every id above the last
    // answered stays pending.
    zoomRequestToSend = ++lastZoomRequest;
    Notify();
    return lastZoomRequest;
}

std::vector<int> MapModel::PendingZoomRequests() const {
    std::vector<int> waiting;
    for (int id = lastAnsweredZoomRequest + 1; id <= lastZoomRequest; ++id)
        waiting.push_back(id);
    return waiting;
}

void MapModel::AnswerZoomLevel(int requestId, double level) {
    // Answers to ids already answered or never issued are dropped; answering id 5 also settles 3
    // and 4, which PendingZoomRequests then no longer lists.
    if (requestId <= lastAnsweredZoomRequest || requestId > lastZoomRequest)
        return;
    lastAnsweredZoomRequest = requestId;
    zoom = level;
    emit zoomLevelAnswered(level);
}

void MapModel::DropZoomRequests() {
    // Marks every issued id as answered, so replies to them are ignored after a service or key
    // change.
    lastAnsweredZoomRequest = lastZoomRequest;
    zoomRequestToSend = 0;
}

void MapModel::ReportViewChanged(double latitude, double longitude, double level) {
    center = {latitude, longitude};
    zoom = level;
    // The page's view replaces any requested fit in view; pendingView is untouched, so a request
    // not yet taken is still sent.
    view = {};
    view.CenterOn(center);
    view.ZoomTo(level);
}

void MapModel::ReportMouseMove(double latitude, double longitude) {
    emit mouseMoved(latitude, longitude);
}

void MapModel::ReportDblClick(double latitude, double longitude) {
    emit doubleClicked(latitude, longitude);
}

namespace {

// A stretch of longitude that something on the map covers: eastwards from From to To, Width
// degrees (0 for a point, at most 180 for a line, which the page draws the short way).
struct LonArc {
    double From;
    double To;
    double Width;
};

LonArc PointArc(double lon) {
    // remainder brings a longitude into [-180, 180]: 190 becomes -170.
    const double at = std::remainder(lon, 360.0);
    return {at, at, 0.0};
}

LonArc SegmentArc(double lon1, double lon2) {
    const double a = std::remainder(lon1, 360.0), b = std::remainder(lon2, 360.0);
    // The eastward difference, reduced the same way, is the short way round. A segment from 170 to
    // -170 gives an arc from 170 to -170 of width 20; a negative difference swaps the ends.
    const double eastwards = std::remainder(b - a, 360.0);
    return eastwards >= 0 ? LonArc{a, b, eastwards} : LonArc{b, a, -eastwards};
}

// The narrowest stretch of longitude holding every arc: the complement of the widest gap that
// none of them covers, found by sweeping eastwards from the westmost start.
void CoveringSpan(std::vector<LonArc> arcs, double& west, double& east) {
    std::sort(arcs.begin(), arcs.end(),
              [](const LonArc& x, const LonArc& y) { return x.From < y.From; });
    const double origin = arcs.front().From;
    // Arcs running past a full turn cover the start of the sweep again.
    double reach = 0;
    double reachLon = origin;
    for (const LonArc& arc : arcs) {
        // An arc ending more than a full turn past the origin covers the start again: with origin
        // -170, an arc from 175 of width 20 reaches 5 degrees past it, to -165.
        const double beyond = arc.From - origin + arc.Width - 360.0;
        if (beyond > reach) {
            reach = beyond;
            reachLon = arc.To;
        }
    }
    struct Gap {
        double Width, West, East;
    };
    std::vector<Gap> inner;
    for (const LonArc& arc : arcs) {
        const double start = arc.From - origin;
        // A start beyond all coverage so far leaves a gap, stored as the box it leaves: west at
        // this arc's start, east where coverage stopped.
        if (start > reach)
            inner.push_back({start - reach, arc.From, reachLon});
        if (start + arc.Width > reach) {
            reach = start + arc.Width;
            reachLon = arc.To;
        }
    }
    // The gap back round to the start first: among equal gaps the box then runs west to east.
    Gap widest{360.0 - reach, origin, reachLon};
    for (const Gap& gap : inner) {
        if (gap.Width > widest.Width)
            widest = gap;
    }
    if (widest.Width <= 0) {
        west = -180.0; // the whole world is covered
        east = 180.0;
        return;
    }
    // Points at 170 and -170 give an inner gap of 340 against 20 back round, so west is 170 and
    // east is -170, a box across the meridian.
    west = widest.West;
    east = widest.East;
}

} // namespace

MapBounds MapModel::BoundsOf(const std::vector<LatLon>& coordinates) {
    if (coordinates.empty())
        return {};
    double north = coordinates[0].Lat, south = north;
    std::vector<LonArc> arcs;
    arcs.reserve(coordinates.size());
    for (const LatLon& p : coordinates) {
        north = std::max(north, p.Lat);
        south = std::min(south, p.Lat);
        arcs.push_back(PointArc(p.Lon));
    }
    double west = 0, east = 0;
    CoveringSpan(std::move(arcs), west, east);
    return MapBounds{{north, east}, {south, west}};
}

bool MapModel::DrawnBounds(MapBounds& bounds) const {
    double north = -90.0, south = 90.0;
    std::vector<LonArc> arcs;
    const auto take = [&](const LatLon& p) {
        north = std::max(north, p.Lat);
        south = std::min(south, p.Lat);
    };
    // A line counts with the stretch it is drawn across, not only with its ends.
    for (const MapPolyline& line : Polylines()) {
        if (line.Hidden)
            continue;
        for (std::uint32_t i = 0; i < line.PointCount; ++i) {
            const LatLon p = PolylinePoint(line, i);
            take(p);
            // Each point after the first adds the arc from the previous point, so a line from 170
            // to -170 covers 20 degrees across the meridian, not 340.
            arcs.push_back(i == 0 ? PointArc(p.Lon)
                                  : SegmentArc(PolylinePoint(line, i - 1).Lon, p.Lon));
        }
    }
    for (const MapMarker& m : Markers()) {
        if (m.Hidden)
            continue;
        take({m.Latitude, m.Longitude});
        arcs.push_back(PointArc(m.Longitude));
    }
    // With nothing drawn, or everything hidden, the answer is false and bounds is left alone.
    if (arcs.empty())
        return false;
    double west = 0, east = 0;
    CoveringSpan(std::move(arcs), west, east);
    bounds = MapBounds{{north, east}, {south, west}};
    return true;
}

void MapModel::SetService(MapService value) {
    // Setting the same service keeps the pending zoom requests and sends no signal.
    if (value == service)
        return;
    service = value;
    DropZoomRequests();
    emit serviceChanged();
}

void MapModel::SetAPIKey(const QString& key) {
    if (key == apiKey)
        return;
    apiKey = key;
    DropZoomRequests();
    emit serviceChanged();
}

void MapModel::SetLegend(std::vector<LegendEntry> entries) {
    legend = std::move(entries);
    // The Legend change carries no data; the message reads the legend from the model when it is
    // written.
    Record(MapChange{MapChange::Legend});
}

std::vector<MapChange> MapModel::TakeChanges() {
    std::vector<MapChange> taken;
    taken.swap(changes);
    // The open ranges pointed into the queue just taken, so they must be closed before new changes
    // arrive.
    for (LayerContent& content : layers)
        content.openPolylineRange = content.openMarkerRange = kNoRange;
    // View ops follow the queued changes in the order fit, centre, zoom, at most one of each
    // however many requests came in.
    if (pendingView.HasFit) {
        MapChange fit{MapChange::FitBounds};
        fit.Bounds = pendingView.Fit;
        taken.push_back(fit);
    }
    if (pendingView.HasCenter) {
        MapChange move{MapChange::Center};
        move.Lat = pendingView.Center.Lat;
        move.Lon = pendingView.Center.Lon;
        taken.push_back(move);
    }
    if (pendingView.HasZoom) {
        MapChange level{MapChange::Zoom};
        level.Level = pendingView.Zoom;
        taken.push_back(level);
    }
    if (zoomRequestToSend != 0) {
        MapChange ask{MapChange::GetZoom};
        ask.RequestId = zoomRequestToSend;
        taken.push_back(ask);
    }
    // Only the pending request and the id to send are cleared; view and the issued ids stay.
    pendingView = {};
    zoomRequestToSend = 0;
    return taken;
}
