#pragma once

#include "adif/AdifRecord.h"
#include "geo/Maidenhead.h"
#include "log/ContactTable.h"
#include "log/PlacementCounts.h"
#include "map/MapModel.h"
#include "query/ContactFilter.h"

#include <QObject>

#include <map>
#include <string>
#include <utility>

class CountryTable;

// What a load drew and what it had to leave out, for the status line.
struct LoadStats {
    int Records = 0; // contacts read
    int Drawn = 0;   // contacts placed on the map (that pass the filter)
    PlacementCounts Placement;
    int DamagedFields = 0; // tags whose length reaches past the end of the file
};

// A station square as typed: blanks dropped, upper case, 8 and 10 characters cut to 6.
// Throws std::invalid_argument with a message for the user when it is not a grid square; empty
// stays empty.
std::string StationHomeSquare(const std::string& text);

// The home station, the contact count and the drawing of contacts onto the map: what the
// window, the command line and the benchmarks share when they plot a log.
class StationPlotter : public QObject {
    Q_OBJECT
public:
    explicit StationPlotter(MapModel& map, QObject* parent = nullptr);

    // Read at every plot, so ticking a box affects only later plots.
    bool Miles = false;
    bool AutoZoom = false;
    // Which contacts a log draws; Replot applies a change to the log on the map.
    PlacementRule Placement = PlacementRule::GridSquare;

    // The countries that place contacts without a position of their own; none places none so.
    void SetCountryTable(const CountryTable* table) { countries = table; }
    const CountryTable* Countries() const { return countries; }
    // Every contact of the log being drawn, placed or not.
    const ContactTable& Contacts() const { return contacts; }
    // Which contacts are drawn; all of them are kept in Contacts() and counted. Replot applies
    // a change to the log on the map.
    void SetFilter(ContactFilter contactFilter) { filter = std::move(contactFilter); }
    const ContactFilter& Filter() const { return filter; }
    // How far a contact of Contacts() is from the home it was drawn from, in km, under the
    // current placement; NaN for a contact not placed or without a usable home.
    double DistanceKm(ContactTable::Row row) const;
    // See ContactTable::GrowForLog.
    void GrowForLog(double fractionRead) { contacts.GrowForLog(fractionRead); }

    const std::string& HomeGridSquare() const { return homeGridSquare; }
    const std::string& StationCallsign() const { return stationCallsign; }
    int QsoCount() const { return qsoCount; }
    const LoadStats& Stats() const { return stats; }

    // The station's own square, for logs that give no MY_GRIDSQUARE: contacts are drawn from
    // it until the log gives one, and it is home while no log has given one. Empty (the
    // default) draws such logs without lines. Throws std::invalid_argument when it is not a
    // grid square (see StationHomeSquare).
    void SetStationHome(const std::string& grid);
    const std::string& StationHome() const { return stationHome; }
    // Whether the log being drawn has given a MY_GRIDSQUARE of its own.
    bool LogHasHome() const { return homeFromLog; }

    // Start-up state: no station, home "AA00aa", no contacts.
    void ResetStation();
    // Before a new log: the map's lines and markers, the home square, the count and the
    // statistics are emptied; the station call carries over until the log sets it.
    void BeginLog();

    // One header or record of a log, in file order. Only contacts (AdifRecord::IsContact) are
    // counted, kept in Contacts() and drawn where Placement places them. The count it raises
    // is told by AnnounceCount: a widget showing it would otherwise be laid out again for
    // every contact.
    void ApplyRecord(const AdifRecord& record);
    // Draws the log's contacts again from Contacts(), under the current options; the file is
    // not read again. The statistics and the legend follow.
    void Replot();
    // Adds to the load's count of damaged fields (the scanner's DamagedFields).
    void CountDamagedFields(int count);
    // Emits qsoCountChanged when the count is not the one last emitted.
    void AnnounceCount();
    // One contact at `contact`, with a line from home when home is usable, titled
    // "CALL | BAND | distance"; `row` is the contact's in Contacts(). An approximate one is
    // drawn dashed and hollow.
    void PlotQso(const std::string& homeGrid, const LatLon& contact, const std::string& band,
                 std::string_view call, ContactTable::Row row, bool approximate);
    // Empties every layer of the map, its band legend and the band counts behind it.
    void ClearPlots();
    // What Auto Zoom does after a line: the view fitted to the last line drawn, if any.
    void FitLastLine();
    // Plots a black line from home to the square typed in the DX entry, on the DX layer. Throws
    // std::runtime_error with a message for the user when either end is not a usable square.
    void PlotDx(const std::string& entryText);

    // The bands of the log with their colours and counts, in band order.
    std::vector<LegendEntry> BandLegend() const;
    // "W1AW at FN31PR: 1,234 contacts: 1,200 by grid square, 34 not placed (30 without a grid
    // square, 4 with an unusable grid square); 1 damaged field"
    std::string LoadSummary() const;

signals:
    void qsoCountChanged(int count);

private:
    std::vector<LatLon> lastLine; // home and contact of the last line drawn
    void SetHomeLocation();
    void UseStationHomeIfNone();
    void MarkHomeLocation();
    bool HomePosition(const std::string& homeGrid, LatLon& point);
    void PlotRow(ContactTable::Row row, const std::string& homeGrid);
    std::uint32_t ContactColor(const std::string& band) const;
    void Plot(const LatLon* home, const LatLon& contact, std::uint32_t color,
              const std::string& title, MapLayer layer, ContactTable::Row row = kNoContactRow,
              bool approximate = false);

    MapModel& map;
    const CountryTable* countries = nullptr;
    ContactTable contacts;
    ContactFilter filter;
    int approximateCount = 0;
    std::string homeGridSquare;
    std::string stationHome;
    bool homeFromLog = false;
    std::string stationCallsign;
    int qsoCount = 0;
    int announcedCount = 0;
    LoadStats stats;
    std::map<std::string, int> bandCounts;
    std::string titleBuffer;

    std::string cachedHomeSquare;
    bool cachedHomeUsable = false;
    LatLon cachedHome{};
};

// Turns a plotter's Auto Zoom off while it lives, and on again whatever happens meanwhile: a
// whole log is fitted once, not once a contact.
class AutoZoomPause {
public:
    explicit AutoZoomPause(StationPlotter& p) : plotter(p), wasOn(std::exchange(p.AutoZoom, false)) {}
    ~AutoZoomPause() { plotter.AutoZoom = wasOn; }
    AutoZoomPause(const AutoZoomPause&) = delete;
    AutoZoomPause& operator=(const AutoZoomPause&) = delete;
    bool WasOn() const { return wasOn; }

private:
    StationPlotter& plotter;
    bool wasOn;
};
