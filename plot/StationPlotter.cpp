#include "plot/StationPlotter.h"

#include "plot/BandColors.h"
#include "plot/Distance.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <stdexcept>

namespace {

// ADIF allows 8- and 10-character squares; the map works with the first six.
std::string UsableLength(const std::string& grid) {
    return grid.size() == 8 || grid.size() == 10 ? grid.substr(0, 6) : grid;
}

std::string NotAGridSquare(const std::string& grid) {
    return "\"" + grid +
           "\" is not a grid square: type four or six characters, such as FN31 or FN31pr.";
}

// Keeps BeginUpdate and EndUpdate paired whatever happens between them.
class MapBatch {
public:
    explicit MapBatch(MapModel& m) : map(m) { map.BeginUpdate(); }
    ~MapBatch() { map.EndUpdate(); }
    MapBatch(const MapBatch&) = delete;
    MapBatch& operator=(const MapBatch&) = delete;

private:
    MapModel& map;
};

const char* const kBandOrder[] = {"160M", "80M", "60M", "40M", "30M", "20M",
                                  "17M",  "15M", "12M", "10M", "6M"};

int BandRank(const std::string& band) {
    const auto begin = std::begin(kBandOrder), end = std::end(kBandOrder);
    const auto it = std::find(begin, end, band);
    return static_cast<int>(it - begin);
}

} // namespace

StationPlotter::StationPlotter(MapModel& mapModel, QObject* parent)
    : QObject(parent), map(mapModel) {
    ResetStation();
}

void StationPlotter::ResetStation() {
    stationCallsign.clear();
    homeGridSquare = "AA00aa";
    homeFromLog = false;
    qsoCount = 0;
}

void StationPlotter::BeginLog() {
    ClearPlots();
    homeGridSquare.clear();
    homeFromLog = false;
    qsoCount = 0;
    stats = LoadStats{};
    announcedCount = qsoCount;
    emit qsoCountChanged(qsoCount);
}

std::string StationHomeSquare(const std::string& text) {
    std::string square;
    for (const char c : text)
        if (c != ' ')
            square += AsciiUpper(c);
    square = UsableLength(square);
    LatLon point{};
    if (!square.empty() && !GridToLatLon(square, point))
        throw std::invalid_argument(NotAGridSquare(square));
    return square;
}

void StationPlotter::SetStationHome(const std::string& grid) {
    stationHome = StationHomeSquare(grid);
    // Until a log gives its own, the station's square is home: Plot to DX starts there.
    if (homeFromLog || stationHome.empty() || stationHome == homeGridSquare)
        return;
    homeGridSquare = stationHome;
    map.ClearMarkers(MapLayer::Home);
    SetHomeLocation();
}

void StationPlotter::UseStationHomeIfNone() {
    if (!homeGridSquare.empty() || stationHome.empty())
        return;
    homeGridSquare = stationHome;
    SetHomeLocation();
}

void StationPlotter::CountDamagedFields(int count) {
    stats.DamagedFields += count;
}

void StationPlotter::AnnounceCount() {
    if (qsoCount == announcedCount)
        return;
    announcedCount = qsoCount;
    emit qsoCountChanged(qsoCount);
}

bool StationPlotter::HomePosition(const std::string& homeGrid, LatLon& point) {
    // Every contact of a log shares one home square: it is converted once per change.
    if (homeGrid != cachedHomeSquare) {
        cachedHomeSquare = homeGrid;
        cachedHomeUsable = GridToLatLon(UsableLength(homeGrid), cachedHome);
    }
    point = cachedHome;
    return cachedHomeUsable;
}

void StationPlotter::ApplyRecord(const AdifRecord& record) {
    if (record.Has(AdifField::MyGridSquare)) {
        homeFromLog = true;
        const std::string grid = UsableLength(std::string(record.Value(AdifField::MyGridSquare)));
        if (grid != homeGridSquare) {
            homeGridSquare = grid;
            SetHomeLocation();
        }
    }
    if (record.Has(AdifField::StationCallsign))
        stationCallsign = record.Value(AdifField::StationCallsign);
    if (!record.IsContact())
        return;
    ++qsoCount;
    ++stats.Records;
    const std::string_view grid = record.Value(AdifField::GridSquare);
    if (grid.empty()) {
        ++stats.WithoutGrid;
        return;
    }
    UseStationHomeIfNone();
    PlotQso(homeGridSquare, std::string(grid), std::string(record.Value(AdifField::Band)),
            std::string(record.Value(AdifField::Call)));
}

void StationPlotter::SetHomeLocation() {
    LatLon home{};
    // An unusable square moves nothing: the last usable home stays where it was.
    if (!HomePosition(homeGridSquare, home))
        return;
    {
        MapBatch batch(map);
        map.SetDefaultLatitude(home.Lat);
        map.SetDefaultLongitude(home.Lon);
        map.SetCenterCoordinate(home.Lat, home.Lon);
    }
    MarkHomeLocation();
}

void StationPlotter::MarkHomeLocation() {
    MapBatch batch(map);
    map.AddMarker(map.DefaultLatitude(), map.DefaultLongitude(), {}, MapLayer::Home);
    map.SetCenterCoordinate(map.DefaultLatitude(), map.DefaultLongitude());
}

void StationPlotter::PlotQso(const std::string& homeGrid, const std::string& grid,
                             const std::string& band, const std::string& call) {
    if (grid.empty())
        return;
    LatLon contact{};
    if (!GridToLatLon(UsableLength(grid), contact)) {
        ++stats.UnusableGrid;
        return;
    }
    LatLon home{};
    const bool homeUsable = HomePosition(homeGrid, home);
    // One buffer for every title: it stops growing after a few contacts.
    std::string& title = titleBuffer;
    title.assign(call);
    title += " | ";
    title += band;
    if (homeUsable) {
        title += " | ";
        title += FormatDistance(GreatCircleDistance(home, contact), Miles);
    }
    Plot(homeUsable ? &home : nullptr, contact, BandToColor(band), title, MapLayer::Contacts);
    ++stats.Drawn;
    ++bandCounts[band];
}

void StationPlotter::Plot(const LatLon* home, const LatLon& contact, std::uint32_t color,
                          const std::string& title, MapLayer layer) {
    MapBatch batch(map);
    if (home) {
        lastLine = {*home, contact};
        if (AutoZoom)
            FitLastLine();
        MapPolyline& line = map.AddPolyline(*home, contact, layer);
        line.StrokeWidth = 1;
        line.StrokeColor = color;
    }
    map.AddMarker(contact.Lat, contact.Lon, title, layer);
}

void StationPlotter::FitLastLine() {
    if (lastLine.empty())
        return;
    map.ZoomToBounds(MapModel::BoundsOf(lastLine));
    map.GetZoomLevel();
}

void StationPlotter::ClearPlots() {
    MapBatch batch(map);
    lastLine.clear();
    map.ClearPolylines();
    map.ClearMarkers();
    bandCounts.clear();
    map.SetLegend({});
}

void StationPlotter::PlotDx(const std::string& entryText) {
    std::string grid = entryText;
    const std::size_t space = grid.find(' ');
    if (space != std::string::npos && space >= 4)
        grid.resize(4);
    UseStationHomeIfNone();
    LatLon home{}, dx{};
    if (!HomePosition(homeGridSquare, home))
        throw std::runtime_error("There is no usable home grid square (\"" + homeGridSquare +
                                 "\"): load a log with MY_GRIDSQUARE first.");
    if (!GridToLatLon(grid, dx))
        throw std::runtime_error(NotAGridSquare(grid));
    Plot(&home, dx, 0, FormatDistance(GreatCircleDistance(home, dx), Miles), MapLayer::Dx);
}

std::vector<LegendEntry> StationPlotter::BandLegend() const {
    std::vector<LegendEntry> entries;
    for (const auto& [band, count] : bandCounts)
        entries.push_back({band.empty() ? std::string("no band") : band, BandToColor(band), count});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LegendEntry& a, const LegendEntry& b) {
                         return BandRank(a.Label) < BandRank(b.Label);
                     });
    return entries;
}

std::string StationPlotter::LoadSummary() const {
    std::string text = stationCallsign.empty() ? std::string("Home") : stationCallsign;
    text +=
        homeGridSquare.empty() ? std::string(" with no home grid square") : " at " + homeGridSquare;
    text += ": " + std::to_string(qsoCount) + (qsoCount == 1 ? " QSO, " : " QSOs, ");
    text += std::to_string(stats.Drawn) + " drawn";
    if (stats.WithoutGrid > 0)
        text += ", " + std::to_string(stats.WithoutGrid) + " without a grid square";
    if (stats.UnusableGrid > 0)
        text += ", " + std::to_string(stats.UnusableGrid) + " with an unusable one";
    if (stats.DamagedFields > 0)
        text += ", " + std::to_string(stats.DamagedFields) +
                (stats.DamagedFields == 1 ? " damaged field" : " damaged fields");
    return text;
}
