#pragma once

#include "geo/Maidenhead.h"
#include "services/ServiceAPIKeys.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A box on the map. East may be less than west: the box then crosses the 180° meridian.
struct MapBounds {
    LatLon NorthEast;
    LatLon SouthWest;
};

// One line on the map. Its points live in the model's shared point store.
struct MapPolyline {
    std::uint32_t FirstPoint = 0;
    std::uint32_t PointCount = 0;
    bool Closed = false;
    int StrokeWidth = 1;
    std::uint32_t StrokeColor = 0; // 0x00BBGGRR
    std::uint64_t Sequence = 0;    // order of addition among all lines and markers
};

struct MapMarker {
    double Latitude = 0;
    double Longitude = 0;
    std::string Title; // UTF-8, shown as plain text
    std::string IconUrl;
    std::uint64_t Sequence = 0; // order of addition among all lines and markers
};

// What changed since the page last heard from the model, in order. Element changes name
// ranges of the model's own collections, so a batch stays small however much it adds.
struct MapChange {
    enum Kind : std::uint8_t {
        AddPolylines, // [First, First + Count) of Polylines
        AddMarkers,   // [First, First + Count) of Markers
        ClearPolylines,
        ClearMarkers,
        Center,    // Lat, Lon
        Zoom,      // Level
        FitBounds, // Bounds
        GetZoom,   // RequestId
        Options,   // default centre, zoom on double-click
        Legend,
    };
    Kind What;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
    double Lat = 0, Lon = 0, Level = 0;
    MapBounds Bounds{};
    int RequestId = 0;
};

struct LegendEntry {
    std::string Label;
    std::uint32_t Color = 0; // 0x00BBGGRR
    int Count = 0;
};

// The truth about what is on the map: every line and marker, the view, the options, the
// service and its key. The page (MapView) only ever shows this model, and re-creates itself
// from it after a service change, a reload or a crash.
class MapModel : public QObject {
    Q_OBJECT
public:
    explicit MapModel(QObject* parent = nullptr);

    // Batches nest; changes reach the page together once the outermost batch ends and the
    // event loop turns.
    void BeginUpdate();
    void EndUpdate();
    int UpdateDepth() const { return updateDepth; }

    // The new polyline stays valid until the polylines are cleared.
    MapPolyline& AddPolyline(const std::vector<LatLon>& points, bool close = false);
    MapPolyline& AddPolyline(const LatLon& from, const LatLon& to);
    MapMarker& AddMarker(double latitude, double longitude, const std::string& title = {},
                         const std::string& iconUrl = {});
    void ClearPolylines();
    void ClearMarkers();

    const std::deque<MapPolyline>& Polylines() const { return polylines; }
    const std::deque<MapMarker>& Markers() const { return markers; }
    LatLon PolylinePoint(const MapPolyline& line, std::uint32_t index) const {
        return points[line.FirstPoint + index];
    }
    std::vector<LatLon> PolylinePoints(const MapPolyline& line) const;

    // Options.
    double DefaultLatitude() const { return defaultLatitude; }
    double DefaultLongitude() const { return defaultLongitude; }
    double DefaultZoomLevel() const { return defaultZoomLevel; }
    bool ZoomOnDblClick() const { return zoomOnDblClick; }
    void SetDefaultLatitude(double latitude);
    void SetDefaultLongitude(double longitude);
    void SetDefaultZoomLevel(double level);
    void SetZoomOnDblClick(bool zoom);

    // The view.
    void SetCenterCoordinate(double latitude, double longitude);
    void SetZoomLevel(double level);
    void ZoomToBounds(const MapBounds& bounds);
    // Asks the page for its zoom level; zoomLevelAnswered follows at most once per request.
    int GetZoomLevel();
    LatLon CenterCoordinate() const { return center; }
    double ZoomLevel() const { return zoom; }
    bool HasFitBounds() const { return viewIsFit; }
    MapBounds LastFitBounds() const { return fitBounds; }

    // The smallest box holding the points, taken across the 180° meridian when that box is
    // narrower (east < west then).
    static MapBounds BoundsOf(const std::vector<LatLon>& coordinates);
    // The box of everything drawn, each line along the short way it is drawn, or false when
    // nothing is.
    bool DrawnBounds(MapBounds& bounds) const;

    MapService Service() const { return service; }
    void SetService(MapService value);
    QString APIKey() const { return apiKey; }
    void SetAPIKey(const QString& key);

    // The band legend shown on the map; empty hides it.
    void SetLegend(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& Legend() const { return legend; }

    // For the page: the changes made since the last call, in order.
    std::vector<MapChange> TakeChanges();
    bool HasPendingChanges() const { return !changes.empty(); }
    const std::vector<int>& PendingZoomRequests() const { return pendingZoomRequests; }

    // From the page.
    void AnswerZoomLevel(int requestId, double level);
    void ReportViewChanged(double latitude, double longitude, double level);
    void ReportMouseMove(double latitude, double longitude);
    void ReportDblClick(double latitude, double longitude);

signals:
    // Something changed that the page must show; emitted once per batch.
    void changed();
    // The service or key changed: the page is re-created and every element replayed.
    void serviceChanged();
    void zoomLevelAnswered(double level);
    void mouseMoved(double latitude, double longitude);
    void doubleClicked(double latitude, double longitude);

private:
    MapPolyline& AppendPolyline(std::uint32_t firstPoint, bool close);
    void RecordAddition(MapChange::Kind kind, std::size_t index);
    void Record(const MapChange& change);
    void Notify();

    std::vector<LatLon> points;
    std::deque<MapPolyline> polylines;
    std::deque<MapMarker> markers;
    std::vector<LegendEntry> legend;
    std::uint64_t nextSequence = 0;

    double defaultLatitude = 45.0;
    double defaultLongitude = -100.0;
    double defaultZoomLevel = 2.0;
    bool zoomOnDblClick = false;

    LatLon center{45.0, -100.0};
    double zoom = 2.0;
    bool viewIsFit = false;
    MapBounds fitBounds{};

    MapService service = MapService::Leaflet;
    QString apiKey;

    std::vector<MapChange> changes;
    static constexpr std::size_t kNoRange = static_cast<std::size_t>(-1);
    std::size_t openPolylineRange = kNoRange;
    std::size_t openMarkerRange = kNoRange;
    std::vector<int> pendingZoomRequests;
    int nextZoomRequest = 1;
    int updateDepth = 0;
    bool changedWhileBatched = false;
};
