#pragma once

#include "geo/Maidenhead.h"
#include "map/LayeredElements.h"
#include "map/MapLayer.h"
#include "services/ServiceAPIKeys.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A box on the map. East may be less than west: the box then crosses the 180° meridian.
struct MapBounds {
    LatLon NorthEast;
    LatLon SouthWest;
};

// The row of the contact table that a line or marker shows, or kNoContactRow for one that
// shows no contact (home, a DX line).
inline constexpr std::uint32_t kNoContactRow = 0xFFFFFFFFu;

// One line on the map. Its points live in its layer's point store.
struct MapPolyline {
    std::uint32_t FirstPoint = 0;
    std::uint32_t PointCount = 0;
    int StrokeWidth = 1;
    std::uint32_t StrokeColor = 0; // 0x00BBGGRR
    std::uint64_t Sequence = 0;    // order of addition among all lines and markers of every layer
    std::uint32_t Row = kNoContactRow;
    MapLayer Layer = MapLayer::Contacts;
    bool Dashed = false; // an approximate position: the contact's country, not its square
    bool Hidden = false; // kept on the page but not drawn: set by MapModel::ShowRows
};

struct MapMarker {
    double Latitude = 0;
    double Longitude = 0;
    std::string Title;          // UTF-8, shown as plain text
    std::uint64_t Sequence = 0; // order of addition among all lines and markers of every layer
    std::uint32_t Row = kNoContactRow;
    bool Hollow = false; // an approximate position, as Dashed for lines
    bool Hidden = false; // as for lines
};

// What changed since the page last heard from the model, in order. Element changes name
// ranges of a layer's own collections, so a batch stays small however much it adds.
struct MapChange {
    enum Kind : std::uint8_t {
        AddPolylines,   // [First, First + Count) of Polylines(Layer)
        AddMarkers,     // [First, First + Count) of Markers(Layer)
        ClearPolylines, // of Layer
        ClearMarkers,   // of Layer
        Center,         // Lat, Lon
        Zoom,           // Level
        FitBounds,      // Bounds
        GetZoom,        // RequestId: answers every request up to it
        Legend,
        Visibility, // which of Layer's lines and markers are hidden, as the model holds it now
    };
    Kind What;
    MapLayer Layer = MapLayer::Contacts;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
    double Lat = 0, Lon = 0, Level = 0;
    MapBounds Bounds{};
    int RequestId = 0;
};

// Where the view is asked to go. Any sequence of fits, centres and zooms comes down to a fit,
// then a centre, then a zoom, each optional: a fit replaces everything before it, a centre and a
// zoom each replace their own kind (a zoom keeps the centre), and both together replace a fit.
struct MapViewRequest {
    bool HasFit = false, HasCenter = false, HasZoom = false;
    MapBounds Fit{};
    LatLon Center{};
    double Zoom = 0;

    bool Empty() const { return !HasFit && !HasCenter && !HasZoom; }
    void FitTo(const MapBounds& bounds) {
        *this = {};
        HasFit = true;
        Fit = bounds;
    }
    void CenterOn(const LatLon& at) {
        HasCenter = true;
        Center = at;
        HasFit = HasFit && !HasZoom;
    }
    void ZoomTo(double level) {
        HasZoom = true;
        Zoom = level;
        HasFit = HasFit && !HasCenter;
    }
};

struct LegendEntry {
    std::string Label;
    std::uint32_t Color = 0; // 0x00BBGGRR
    int Count = 0;
    bool Dashed = false; // shown with a dashed sample, as approximate contacts are drawn
};

// The truth about what is on the map: every layer's lines and markers, the view, the options,
// the service and its key. The page (MapView) only ever shows this model, and re-creates itself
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

    // Every operation that takes a coordinate or a zoom level throws std::invalid_argument for
    // one that is not finite or that the page's float32 coordinates cannot hold, and changes
    // nothing: such a value would hang or blank the page. The program's own positions come from
    // grid squares and are always finite and in range, so for them it never throws; a contact
    // whose square is unusable is skipped before it gets here.

    // The new polyline stays valid until its layer's polylines are cleared.
    MapPolyline& AddPolyline(const std::vector<LatLon>& points,
                             MapLayer layer = MapLayer::Contacts);
    MapPolyline& AddPolyline(const LatLon& from, const LatLon& to,
                             MapLayer layer = MapLayer::Contacts);
    MapMarker& AddMarker(double latitude, double longitude, const std::string& title = {},
                         MapLayer layer = MapLayer::Contacts);
    // Clearing gives the elements' memory back to the system. Without a layer, every layer's.
    void ClearPolylines(MapLayer layer);
    void ClearMarkers(MapLayer layer);
    void ClearPolylines();
    void ClearMarkers();

    // Hides the layer's lines and markers whose contact row `shown` refuses and shows the rest;
    // elements of no contact always show. Only which are hidden travels to the page, never the
    // elements again. Elements added later show until the next call; a clear shows all again.
    void ShowRows(MapLayer layer, const std::function<bool(std::uint32_t row)>& shown);

    const std::deque<MapPolyline>& Polylines(MapLayer layer) const {
        return Content(layer).polylines;
    }
    const std::deque<MapMarker>& Markers(MapLayer layer) const { return Content(layer).markers; }
    // Every layer's, bottom layer first.
    LayeredElements<MapPolyline> Polylines() const;
    LayeredElements<MapMarker> Markers() const;
    LatLon PolylinePoint(const MapPolyline& line, std::uint32_t index) const {
        return Content(line.Layer).points[line.FirstPoint + index];
    }
    std::vector<LatLon> PolylinePoints(const MapPolyline& line) const;

    // Options.
    double DefaultLatitude() const { return defaultLatitude; }
    double DefaultLongitude() const { return defaultLongitude; }
    void SetDefaultLatitude(double latitude);
    void SetDefaultLongitude(double longitude);

    // The view.
    void SetCenterCoordinate(double latitude, double longitude);
    void SetZoomLevel(double level);
    void ZoomToBounds(const MapBounds& bounds);
    // Asks the page for its zoom level; zoomLevelAnswered follows at most once per request.
    // Requests made before the same message goes to the page share one answer: the zoom of the
    // view that message ends on.
    int GetZoomLevel();
    LatLon CenterCoordinate() const { return center; }
    double ZoomLevel() const { return zoom; }
    bool HasFitBounds() const { return view.HasFit && !view.HasCenter && !view.HasZoom; }
    MapBounds LastFitBounds() const { return view.Fit; }
    // The view asked for so far, for a page that starts afresh.
    const MapViewRequest& ViewRequest() const { return view; }

    // The smallest box holding the points, taken across the 180° meridian when that box is
    // narrower (east < west then).
    static MapBounds BoundsOf(const std::vector<LatLon>& coordinates);
    // The box of everything drawn (not hidden) in every layer, each line along the short way it
    // is drawn, or false when nothing is.
    bool DrawnBounds(MapBounds& bounds) const;

    MapService Service() const { return service; }
    void SetService(MapService value);
    QString APIKey() const { return apiKey; }
    void SetAPIKey(const QString& key);

    // The band legend shown on the map; empty hides it.
    void SetLegend(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& Legend() const { return legend; }

    // For the page: the changes made since the last call, in order, then the view they end
    // on (at most a fit, a centre and a zoom) and one zoom request for all that are waiting.
    std::vector<MapChange> TakeChanges();
    bool HasPendingChanges() const {
        return !changes.empty() || !pendingView.Empty() || zoomRequestToSend != 0;
    }
    // The requests still waiting for an answer, oldest first.
    std::vector<int> PendingZoomRequests() const;
    // The newest of them (its answer answers them all), or 0.
    int NewestPendingZoomRequest() const {
        return lastZoomRequest > lastAnsweredZoomRequest ? lastZoomRequest : 0;
    }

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
    static constexpr std::size_t kNoRange = static_cast<std::size_t>(-1);

    struct LayerContent {
        std::vector<LatLon> points;
        std::deque<MapPolyline> polylines;
        std::deque<MapMarker> markers;
        // The changes still open for more additions: a whole log becomes two ranges.
        std::size_t openPolylineRange = kNoRange;
        std::size_t openMarkerRange = kNoRange;
    };

    LayerContent& Content(MapLayer layer) { return layers[static_cast<std::size_t>(layer)]; }
    const LayerContent& Content(MapLayer layer) const {
        return layers[static_cast<std::size_t>(layer)];
    }
    MapPolyline& AppendPolyline(MapLayer layer, std::uint32_t firstPoint);
    void RecordAddition(MapChange::Kind kind, MapLayer layer, std::size_t index);
    void Record(const MapChange& change);
    void Notify();
    void DropZoomRequests();

    std::array<LayerContent, kMapLayerCount> layers;
    std::vector<LegendEntry> legend;
    std::uint64_t nextSequence = 0;

    double defaultLatitude = 45.0;
    double defaultLongitude = -100.0;

    LatLon center{45.0, -100.0};
    double zoom = 2.0;
    MapViewRequest view = [] {
        MapViewRequest start;
        start.CenterOn({45.0, -100.0});
        start.ZoomTo(2.0);
        return start;
    }();
    MapViewRequest pendingView;

    MapService service = MapService::Leaflet;
    QString apiKey;

    std::vector<MapChange> changes;
    // Requests are numbered upwards and answered in order, so the waiting ones are always
    // (lastAnsweredZoomRequest, lastZoomRequest].
    int lastZoomRequest = 0;
    int lastAnsweredZoomRequest = 0;
    int zoomRequestToSend = 0;
    int updateDepth = 0;
    bool changedWhileBatched = false;
};
