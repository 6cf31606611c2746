#include "map/MapModel.h"

#include <algorithm>
#include <cmath>

MapModel::MapModel(QObject* parent) : QObject(parent) {}

void MapModel::BeginUpdate() { ++updateDepth; }

void MapModel::EndUpdate() {
    if (updateDepth == 0)
        return;
    if (--updateDepth == 0 && changedWhileBatched) {
        changedWhileBatched = false;
        emit changed();
    }
}

void MapModel::Record(const MapChange& change) {
    // Lines and markers are separate collections, so additions to one may be merged across
    // changes to the other: a whole log becomes two ranges. Only a clear ends a range.
    std::size_t* openRange = change.What == MapChange::AddPolylines ? &openPolylineRange
                             : change.What == MapChange::AddMarkers ? &openMarkerRange
                                                                    : nullptr;
    if (openRange && *openRange < changes.size()) {
        MapChange& range = changes[*openRange];
        if (range.First + range.Count == change.First) {
            range.Count += change.Count;
            Notify();
            return;
        }
    }
    if (change.What == MapChange::ClearPolylines)
        openPolylineRange = kNoRange;
    if (change.What == MapChange::ClearMarkers)
        openMarkerRange = kNoRange;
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

MapPolyline& MapModel::AddPolyline(const std::vector<LatLon>& linePoints, bool close) {
    MapPolyline line;
    line.FirstPoint = static_cast<std::uint32_t>(points.size());
    line.PointCount = static_cast<std::uint32_t>(linePoints.size());
    line.Closed = close;
    line.Sequence = nextSequence++;
    points.insert(points.end(), linePoints.begin(), linePoints.end());
    polylines.push_back(line);
    MapChange change{MapChange::AddPolylines};
    change.First = static_cast<std::uint32_t>(polylines.size() - 1);
    change.Count = 1;
    Record(change);
    return polylines.back();
}

MapPolyline& MapModel::AddPolyline(const LatLon& from, const LatLon& to) {
    MapPolyline line;
    line.FirstPoint = static_cast<std::uint32_t>(points.size());
    line.PointCount = 2;
    line.Sequence = nextSequence++;
    points.push_back(from);
    points.push_back(to);
    polylines.push_back(line);
    MapChange change{MapChange::AddPolylines};
    change.First = static_cast<std::uint32_t>(polylines.size() - 1);
    change.Count = 1;
    Record(change);
    return polylines.back();
}

MapMarker& MapModel::AddMarker(double latitude, double longitude, const std::string& title,
                               const std::string& iconUrl) {
    markers.push_back(MapMarker{latitude, longitude, title, iconUrl, nextSequence++});
    MapChange change{MapChange::AddMarkers};
    change.First = static_cast<std::uint32_t>(markers.size() - 1);
    change.Count = 1;
    Record(change);
    return markers.back();
}

void MapModel::ClearPolylines() {
    polylines.clear();
    points.clear();
    points.shrink_to_fit();
    Record(MapChange{MapChange::ClearPolylines});
}

void MapModel::ClearMarkers() {
    markers.clear();
    Record(MapChange{MapChange::ClearMarkers});
}

std::vector<LatLon> MapModel::PolylinePoints(const MapPolyline& line) const {
    return std::vector<LatLon>(points.begin() + line.FirstPoint,
                               points.begin() + line.FirstPoint + line.PointCount);
}

void MapModel::SetDefaultLatitude(double latitude) {
    defaultLatitude = latitude;
    Record(MapChange{MapChange::Options});
}

void MapModel::SetDefaultLongitude(double longitude) {
    defaultLongitude = longitude;
    Record(MapChange{MapChange::Options});
}

void MapModel::SetDefaultZoomLevel(double level) { defaultZoomLevel = level; }

void MapModel::SetZoomOnDblClick(bool zoomOnDoubleClick) {
    zoomOnDblClick = zoomOnDoubleClick;
    Record(MapChange{MapChange::Options});
}

void MapModel::SetCenterCoordinate(double latitude, double longitude) {
    center = {latitude, longitude};
    viewIsFit = false;
    MapChange change{MapChange::Center};
    change.Lat = latitude;
    change.Lon = longitude;
    Record(change);
}

void MapModel::SetZoomLevel(double level) {
    zoom = level;
    viewIsFit = false;
    MapChange change{MapChange::Zoom};
    change.Level = level;
    Record(change);
}

void MapModel::ZoomToBounds(const MapBounds& bounds) {
    fitBounds = bounds;
    viewIsFit = true;
    MapChange change{MapChange::FitBounds};
    change.Bounds = bounds;
    Record(change);
}

int MapModel::GetZoomLevel() {
    const int id = nextZoomRequest++;
    pendingZoomRequests.push_back(id);
    MapChange change{MapChange::GetZoom};
    change.RequestId = id;
    Record(change);
    return id;
}

void MapModel::AnswerZoomLevel(int requestId, double level) {
    const auto it = std::find(pendingZoomRequests.begin(), pendingZoomRequests.end(), requestId);
    if (it == pendingZoomRequests.end())
        return;
    pendingZoomRequests.erase(it);
    zoom = level;
    emit zoomLevelAnswered(level);
}

void MapModel::ReportViewChanged(double latitude, double longitude, double level) {
    center = {latitude, longitude};
    zoom = level;
    viewIsFit = false;
}

void MapModel::ReportMouseMove(double latitude, double longitude) {
    emit mouseMoved(latitude, longitude);
}

void MapModel::ReportDblClick(double latitude, double longitude) {
    emit doubleClicked(latitude, longitude);
}

MapBounds MapModel::BoundsOf(const std::vector<LatLon>& coordinates) {
    if (coordinates.empty())
        return {};
    double north = coordinates[0].Lat, south = north;
    for (const LatLon& p : coordinates) {
        north = std::max(north, p.Lat);
        south = std::min(south, p.Lat);
    }
    // The narrowest arc of longitude holding every point: the complement of the widest gap
    // between neighbouring longitudes on the circle.
    std::vector<double> lons;
    lons.reserve(coordinates.size());
    for (const LatLon& p : coordinates)
        lons.push_back(std::remainder(p.Lon, 360.0));
    std::sort(lons.begin(), lons.end());
    double widestGap = lons.front() + 360.0 - lons.back();
    double west = lons.front(), east = lons.back();
    for (std::size_t i = 1; i < lons.size(); ++i) {
        const double gap = lons[i] - lons[i - 1];
        if (gap > widestGap) {
            widestGap = gap;
            west = lons[i];
            east = lons[i - 1];
        }
    }
    return MapBounds{{north, east}, {south, west}};
}

bool MapModel::DrawnBounds(MapBounds& bounds) const {
    std::vector<LatLon> all(points);
    for (const MapMarker& m : markers)
        all.push_back({m.Latitude, m.Longitude});
    if (all.empty())
        return false;
    bounds = BoundsOf(all);
    return true;
}

void MapModel::SetService(MapService value) {
    if (value == service)
        return;
    service = value;
    pendingZoomRequests.clear();
    emit serviceChanged();
}

void MapModel::SetAPIKey(const QString& key) {
    if (key == apiKey)
        return;
    apiKey = key;
    pendingZoomRequests.clear();
    emit serviceChanged();
}

void MapModel::SetLegend(std::vector<LegendEntry> entries) {
    legend = std::move(entries);
    Record(MapChange{MapChange::Legend});
}

std::vector<MapChange> MapModel::TakeChanges() {
    std::vector<MapChange> taken;
    taken.swap(changes);
    openPolylineRange = openMarkerRange = kNoRange;
    return taken;
}
