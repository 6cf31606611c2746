/*
 * Keeps the home station, the table of a log's contacts and the map in step. ApplyRecord takes
 * records in file order, updates the home square and call, and appends each contact to the table.
 * PlotRow then places the row, applies the filter and draws it through PlotQso and Plot, and
 * Replot runs the same PlotRow over the stored rows without reading the file again. Home squares
 * become positions through one cached conversion, and each group of map changes sits inside a
 * MapBatch. Band and approximate counts gathered while drawing feed BandLegend, and the statistics
 * feed LoadSummary.
 */
#include "plot/StationPlotter.h"

#include "log/Placement.h"
#include "plot/BandColors.h"
#include "plot/Distance.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Grey for contacts placed without any band, apart from 30 m's darker grey.
constexpr std::uint32_t kNoBandColor = 0xB4B4B4;
// Contacts placed by country alone are drawn dashed and hollow, and BandLegend gives them this
// single entry after the bands.
constexpr std::uint32_t kApproximateColor = 0x404040;
const char* const kApproximateLabel = "Approximate (by country)";

// The square is quoted as given, so the user sees exactly what was rejected.
std::string NotAGridSquare(const std::string& grid) {
    return "\"" + grid +
           "\" is not a grid square: type four or six characters, such as FN31 or FN31pr.";
}

// Keeps BeginUpdate and EndUpdate paired whatever happens between them.
class MapBatch {
public:
    explicit MapBatch(MapModel& m) : map(m) { map.BeginUpdate(); }
    // Runs during unwinding too, so a throw inside a batch still ends it; copying is deleted so
    // the pair cannot run twice.
    ~MapBatch() { map.EndUpdate(); }
    MapBatch(const MapBatch&) = delete;
    MapBatch& operator=(const MapBatch&) = delete;

private:
    MapModel& map;
};

// Lowest frequency first, in the upper case the table holds.
const char* const kBandOrder[] = {"160M", "80M", "60M", "40M", "30M", "20M",
                                  "17M",  "15M", "12M", "10M", "6M"};

// Returns the index in kBandOrder, or 11 (one past the end) for any other name, "no band"
// included; for example, "20M" ranks 5.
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

// Start-up values only; stationHome, the table and the map are left for BeginLog and
// SetStationHome.
void StationPlotter::ResetStation() {
    stationCallsign.clear();
    homeGridSquare = "AA00aa";
    homeFromLog = false;
    qsoCount = 0;
}

void StationPlotter::BeginLog() {
    // The table first: clearing the map gives the freed memory of both back to the system.
    contacts.Clear();
    ClearPlots();
    // Empty rather than "AA00aa": an empty home lets the station's square stand in through
    // UseStationHomeIfNone until the log gives MY_GRIDSQUARE.
    homeGridSquare.clear();
    homeFromLog = false;
    qsoCount = 0;
    stats = LoadStats{};
    // announcedCount matches the zero just emitted, so AnnounceCount stays quiet until a contact
    // is added.
    announcedCount = qsoCount;
    emit qsoCountChanged(qsoCount);
}

// Blanks are dropped and letters upper-cased before MapSquare shortens the text, so "fn31 pr"
// becomes "FN31PR"; an empty result skips the grid check.
std::string StationHomeSquare(const std::string& text) {
    std::string square;
    for (const char c : text)
        if (c != ' ')
            square += AsciiUpper(c);
    square = MapSquare(square);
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
    // The Home layer is emptied first, so the marker SetHomeLocation adds is the only one on it.
    homeGridSquare = stationHome;
    map.ClearMarkers(MapLayer::Home);
    SetHomeLocation();
}

// Fills an empty home from the station's square; once home is set by either source, later calls do
// nothing.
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
        // The cache starts empty and unusable, so an empty square reports unusable without any
        // conversion; a square that fails is cached as unusable too.
        cachedHomeUsable = GridToLatLon(MapSquare(homeGrid), cachedHome);
    }
    point = cachedHome;
    return cachedHomeUsable;
}

void StationPlotter::ApplyRecord(const AdifRecord& record) {
    if (record.Has(AdifField::MyGridSquare)) {
        homeFromLog = true;
        const std::string grid = MapSquare(std::string(record.Value(AdifField::MyGridSquare)));
        // An unchanged square skips SetHomeLocation, which adds a home marker on each call.
        if (grid != homeGridSquare) {
            homeGridSquare = grid;
            SetHomeLocation();
        }
    }
    if (record.Has(AdifField::StationCallsign))
        stationCallsign = record.Value(AdifField::StationCallsign);
    // Headers and other non-contact records stop here, having set at most the home and the call.
    if (!record.IsContact())
        return;
    ++qsoCount;
    ++stats.Records;
    // The station's square stands in for a log without its own, and is marked as home once a
    // contact is drawn from it.
    const std::string& home = homeGridSquare.empty() ? stationHome : homeGridSquare;
    PlotRow(contacts.Append(record, home, stationCallsign), home);
}

// Every contact is placed and counted in stats.Placement before the filter is checked. The summary
// therefore covers the whole log, while stats.Drawn counts only what PlotQso drew.
void StationPlotter::PlotRow(ContactTable::Row row, const std::string& homeGrid) {
    const ContactPlace place = PlaceContact(contacts, row, Placement, countries);
    contacts.SetPlacement(row, place.Source, place.Entity);
    stats.Placement.Count(place);
    const bool everyContact = Placement == PlacementRule::EveryContact;
    // Malformed locations are counted only under EveryContact.
    if (everyContact && contacts.MalformedLocation(row))
        ++stats.Placement.MalformedLocations;
    if (place.Source == PlacedBy::Nothing || !filter.Matches(contacts, row))
        return;
    UseStationHomeIfNone();
    // A band taken from the frequency places only what the grid square alone would not.
    const std::string band(everyContact || !contacts.BandFromFrequency(row) ? contacts.Band(row)
                                                                             : "");
    // Raised only for drawn contacts, so the legend's approximate entry counts what is on the map.
    const bool approximate = IsApproximate(place.Source);
    approximateCount += approximate;
    PlotQso(homeGrid, place.Position, band, contacts.Call(row), row, approximate);
}

// Only the Contacts layer is cleared: the home marker and any DX line stay. Each row is drawn from
// the square stored with it, not from the current home.
void StationPlotter::Replot() {
    {
        // The view stays where the user has it: nothing new is plotted, only drawn again.
        const AutoZoomPause pause(*this);
        MapBatch batch(map);
        lastLine.clear();
        map.ClearPolylines(MapLayer::Contacts);
        map.ClearMarkers(MapLayer::Contacts);
        bandCounts.clear();
        approximateCount = 0;
        stats.Drawn = 0;
        stats.Placement = PlacementCounts{};
        for (ContactTable::Row row = 0; row < contacts.Size(); ++row)
            PlotRow(row, std::string(contacts.MyGridSquare(row)));
        map.SetLegend(BandLegend());
    }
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

// Reads the map's default position, so it must follow SetHomeLocation's update of it; each call
// adds one marker.
void StationPlotter::MarkHomeLocation() {
    MapBatch batch(map);
    map.AddMarker(map.DefaultLatitude(), map.DefaultLongitude(), {}, MapLayer::Home);
    map.SetCenterCoordinate(map.DefaultLatitude(), map.DefaultLongitude());
}

void StationPlotter::PlotQso(const std::string& homeGrid, const LatLon& contact,
                             const std::string& band, std::string_view call,
                             ContactTable::Row row, bool approximate) {
    LatLon home{};
    const bool homeUsable = HomePosition(homeGrid, home);
    // One buffer for every title: it stops growing after a few contacts.
    std::string& title = titleBuffer;
    title.assign(call);
    title += " | ";
    title += band;
    if (homeUsable) {
        title += " | ";
        // For example, "W1AW | 20M | 587 km"; without a usable home the title ends after the band
        // and Plot draws no line.
        title += FormatDistance(GreatCircleDistance(home, contact), Miles);
    }
    Plot(homeUsable ? &home : nullptr, contact, ContactColor(band), title, MapLayer::Contacts, row,
         approximate);
    ++stats.Drawn;
    ++bandCounts[band];
}

void StationPlotter::Plot(const LatLon* home, const LatLon& contact, std::uint32_t color,
                          const std::string& title, MapLayer layer, ContactTable::Row row,
                          bool approximate) {
    // The line becomes lastLine before FitLastLine runs, so Auto Zoom fits this line; a log load
    // pauses Auto Zoom and fits once at the end instead.
    MapBatch batch(map);
    if (home) {
        lastLine = {*home, contact};
        if (AutoZoom)
            FitLastLine();
        MapPolyline& line = map.AddPolyline(*home, contact, layer);
        line.StrokeWidth = 1;
        line.StrokeColor = color;
        line.Row = row;
        line.Dashed = approximate;
    }
    MapMarker& marker = map.AddMarker(contact.Lat, contact.Lon, title, layer);
    marker.Row = row;
    marker.Hollow = approximate;
}

void StationPlotter::FitLastLine() {
    if (lastLine.empty())
        return;
    map.ZoomToBounds(MapModel::BoundsOf(lastLine));
    map.GetZoomLevel();
}

// Clears every layer, Home and DX included; the contact table and statistics are left to BeginLog.
void StationPlotter::ClearPlots() {
    MapBatch batch(map);
    lastLine.clear();
    map.ClearPolylines();
    map.ClearMarkers();
    bandCounts.clear();
    approximateCount = 0;
    map.SetLegend({});
}

// A space at position 4 or later cuts the entry to four characters, so "FN31 pr" plots FN31; a
// space earlier is left in the text.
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
    // Colour 0 is black; the title is the distance alone and no table row is attached.
    Plot(&home, dx, 0, FormatDistance(GreatCircleDistance(home, dx), Miles), MapLayer::Dx);
}

// Both ends are recomputed from the table under the current Placement, and the metres are divided
// by 1000, so 587,900 m gives 587.9.
double StationPlotter::DistanceKm(ContactTable::Row row) const {
    LatLon home{}, contact{};
    if (!ContactEnds(contacts, row, Placement, countries, home, contact))
        return std::numeric_limits<double>::quiet_NaN();
    return GreatCircleDistance(home, contact) / 1000;
}

// Grey applies only to band-less contacts under EveryContact; any other empty band goes to
// BandToColor, which returns black.
std::uint32_t StationPlotter::ContactColor(const std::string& band) const {
    return band.empty() && Placement == PlacementRule::EveryContact ? kNoBandColor
                                                                     : BandToColor(band);
}

// bandCounts is ordered by name, and the stable sort keeps that order among equal ranks. Unlisted
// bands therefore follow the listed ones by name, led by the empty band labelled "no band".
std::vector<LegendEntry> StationPlotter::BandLegend() const {
    std::vector<LegendEntry> entries;
    for (const auto& [band, count] : bandCounts)
        entries.push_back({band.empty() ? std::string("no band") : band, ContactColor(band), count});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LegendEntry& a, const LegendEntry& b) {
                         return BandRank(a.Label) < BandRank(b.Label);
                     });
    if (approximateCount > 0)
        entries.push_back({kApproximateLabel, kApproximateColor, approximateCount, true});
    return entries;
}

std::string StationPlotter::LoadSummary() const {
    std::string text = stationCallsign.empty() ? std::string("Home") : stationCallsign;
    text +=
        homeGridSquare.empty() ? std::string(" with no home grid square") : " at " + homeGridSquare;
    text += ": " + PlacementSummary(stats.Placement);
    // The "showing N of M" part appears only when a filter is set.
    if (!filter.Empty())
        text += "; showing " + WithThousands(stats.Drawn) + " of " + WithThousands(stats.Records) +
                " contacts";
    // Damaged fields add the scanner's count to the values the table dropped; exactly 1 uses the
    // singular.
    const int damaged = stats.DamagedFields + static_cast<int>(contacts.DroppedValues());
    if (damaged > 0)
        text += "; " + WithThousands(damaged) + (damaged == 1 ? " damaged field" : " damaged fields");
    return text;
}
