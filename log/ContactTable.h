#pragma once

#include "adif/AdifRecord.h"
#include "log/StringColumn.h"
#include "log/StringPool.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How a contact's position was found, best first. Dxcc and Prefix give the contact's country,
// not where the station was: those positions are approximate.
enum class PlacedBy : std::uint8_t { Nothing, Grid, Vucc, Location, Dxcc, Prefix };

inline bool IsApproximate(PlacedBy source) {
    return source == PlacedBy::Dxcc || source == PlacedBy::Prefix;
}

// Every contact of a log, one row each in the order read, one column per field: what the map,
// the exports and every question about the log read, so that nothing scans the log twice.
// Texts that repeat (bands, modes, countries, the station) are pooled, dates and times are
// numbers, and other texts lie end to end, so a row costs about a hundred bytes.
class ContactTable {
public:
    using Row = std::uint32_t;
    static constexpr int kNone = -1; // an absent or unusable number

    // Appends a contact record. `home` and `stationCallsign` are the station's square and call
    // in effect for it (a header's carry over to every record after it). A record without BAND
    // takes the band of its FREQ, and says so (BandFromFrequency).
    Row Append(const AdifRecord& record, std::string_view home, std::string_view stationCallsign);
    std::size_t Size() const { return calls.Size(); }
    void Clear();
    // Room for `rows` rows in all, so that a big log's columns are not copied as they grow.
    void Reserve(std::size_t rows);
    // For a log read in order, of which `fractionRead` of the bytes hold the rows so far: once
    // the table holds a few thousand rows, makes room for the rows the rest of the log will
    // bring, in a few steps. Cheap to call for every row.
    void GrowForLog(double fractionRead);
    // The bytes the table holds, reserved room included.
    std::size_t MemoryBytes() const;

    std::string_view Call(Row r) const { return calls[r]; }
    std::string_view Band(Row r) const { return bands[bandIds[r]]; }
    bool BandFromFrequency(Row r) const { return flags[r] & kBandFromFrequency; }
    double FrequencyMhz(Row r) const { return frequencies[r]; } // NaN when absent or unusable
    std::string_view Mode(Row r) const { return modes[modeIds[r]]; }
    std::string_view Submode(Row r) const { return modes[submodeIds[r]]; }
    std::uint32_t QsoDate(Row r) const { return dates[r]; } // YYYYMMDD, 0 when absent
    std::uint32_t TimeOn(Row r) const { return times[r]; }  // HHMMSS, NoAdifTime when absent
    std::string_view GridSquare(Row r) const { return gridSquares[r]; }
    std::string_view GridSquareExt(Row r) const { return gridSquareExts[r]; }
    std::string_view VuccGrids(Row r) const { return vuccGrids[r]; }
    // LAT and LON in degrees, NaN unless both are present and well formed.
    double Latitude(Row r) const { return latitudes[r]; }
    double Longitude(Row r) const { return longitudes[r]; }
    bool MalformedLocation(Row r) const { return flags[r] & kMalformedLocation; }
    int Dxcc(Row r) const { return dxcc[r] == kNoNumber16 ? kNone : dxcc[r]; }
    std::string_view Country(Row r) const { return countries[countryIds[r]]; }
    std::string_view Continent(Row r) const { return continents[continentIds[r]]; }
    int CqZone(Row r) const { return cqZones[r] == 0 ? kNone : cqZones[r]; }
    int ItuZone(Row r) const { return ituZones[r] == 0 ? kNone : ituZones[r]; }
    std::string_view Name(Row r) const { return names[r]; }
    char QslReceived(Row r) const { return qslReceived[r]; }      // 0 when absent
    char LotwQslReceived(Row r) const { return lotwReceived[r]; } // 0 when absent
    std::string_view StationCallsign(Row r) const { return stations[stationIds[r]]; }
    std::string_view MyGridSquare(Row r) const { return homes[homeIds[r]]; }

    PlacedBy Placement(Row r) const { return placements[r]; }
    // The country table's entity the contact was placed in, or kNone.
    int Entity(Row r) const { return entities[r] == kNoNumber16 ? kNone : entities[r]; }
    void SetPlacement(Row r, PlacedBy source, int entity = kNone);

    // Columns for questions over many rows (filters, counts).
    const std::vector<StringPool::Id>& BandIds() const { return bandIds; }
    const StringPool& Bands() const { return bands; }

    // Values dropped because a pool was full (see StringPool), for the load's count of damage.
    std::size_t DroppedValues() const;

private:
    static constexpr std::uint16_t kNoNumber16 = 0xFFFF;
    static constexpr std::uint8_t kBandFromFrequency = 1, kMalformedLocation = 2;

    StringColumn calls, gridSquares, gridSquareExts, vuccGrids, names;
    StringPool bands, modes, countries, continents, stations, homes;
    std::vector<StringPool::Id> bandIds, modeIds, submodeIds, countryIds, continentIds,
        stationIds, homeIds;
    std::vector<double> frequencies;
    std::vector<std::uint32_t> dates, times;
    std::vector<float> latitudes, longitudes;
    std::vector<std::uint16_t> dxcc, entities;
    std::vector<std::uint8_t> cqZones, ituZones, flags;
    std::vector<char> qslReceived, lotwReceived;
    std::vector<PlacedBy> placements;
    std::size_t reservedFor = 0; // rows GrowForLog last made room for

    // Calls `f` with every column that holds a value a row.
    template <typename Table, typename F>
    static void ForEachColumn(Table& table, F&& f) {
        f(table.calls), f(table.gridSquares), f(table.gridSquareExts), f(table.vuccGrids);
        f(table.names), f(table.bandIds), f(table.modeIds), f(table.submodeIds);
        f(table.countryIds), f(table.continentIds), f(table.stationIds), f(table.homeIds);
        f(table.frequencies), f(table.dates), f(table.times), f(table.latitudes);
        f(table.longitudes), f(table.dxcc), f(table.entities), f(table.cqZones);
        f(table.ituZones), f(table.flags), f(table.qslReceived), f(table.lotwReceived);
        f(table.placements);
    }
};
