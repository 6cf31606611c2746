/*
 * Fills and maintains the column-per-field contact table. Append parses one ADIF record into every
 * column at once: it derives a missing band from the frequency and checks the location. If any
 * column fails to grow, it cuts every column back. The overloads below let ForEachColumn reserve,
 * trim, measure and free text columns and plain vectors alike. GrowForLog reserves ahead from the
 * share of the log read so far. Placement columns start empty and are filled later through
 * SetPlacement.
 */
#include "log/ContactTable.h"

#include "log/AdifDateTime.h"
#include "log/AdifLocation.h"
#include "log/AdifNumbers.h"
#include "log/BandPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What every column does, whether it holds texts or numbers.
std::size_t Bytes(const StringColumn& column) {
    return column.MemoryBytes();
}
template <typename T>
std::size_t Bytes(const std::vector<T>& column) {
    // Capacity rather than size, so reserved room is counted as MemoryBytes promises.
    return column.capacity() * sizeof(T);
}
void ReserveRows(StringColumn& column, std::size_t rows) {
    column.Reserve(rows);
}
template <typename T>
void ReserveRows(std::vector<T>& column, std::size_t rows) {
    column.reserve(rows);
}
void KeepRows(StringColumn& column, std::size_t rows) {
    column.Truncate(rows);
}
template <typename T>
void KeepRows(std::vector<T>& column, std::size_t rows) {
    // Only shrinks: a column that never received the failed row is already at `rows` and is left
    // as it is.
    if (column.size() > rows)
        column.resize(rows);
}
void Release(StringColumn& column) {
    column.Clear();
}
template <typename T>
void Release(std::vector<T>& column) {
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<T>().swap(column);
}

// A QSL status is one letter (Y, N, R, I, V).
char Letter(std::string_view value) {
    // Anything but exactly one character, empty included, is stored as 0, which the table reports
    // as absent.
    return value.size() == 1 ? value.front() : 0;
}

std::uint16_t Number16(int value) {
    // The parsers' -1 becomes 0xFFFF (kNoNumber16), so a DXCC of 0 stays distinct from none.
    return value < 0 ? std::numeric_limits<std::uint16_t>::max()
                     : static_cast<std::uint16_t>(value);
}

// A zone, 0 for none.
std::uint8_t Number8(int value) {
    // Zones start at 1, so clamping the parsers' -1 to 0 leaves 0 free to mean none.
    return static_cast<std::uint8_t>(std::max(0, value));
}

} // namespace

ContactTable::Row ContactTable::Append(const AdifRecord& record, std::string_view home,
                                       std::string_view stationCallsign) {
    const auto value = [&](AdifField field) { return record.Value(field); };
    std::uint8_t flag = 0;

    double mhz = std::numeric_limits<double>::quiet_NaN();
    // On a bad or absent FREQ the NaN stays, because ParseFrequency leaves the value alone when it
    // fails.
    ParseFrequency(value(AdifField::Freq), mhz);
    std::string_view band = value(AdifField::Band);
    // A BAND given in the record is kept even if FREQ disagrees. The flag is set only when the
    // frequency falls in a band, so 13.0 MHz leaves the band empty and the flag clear.
    if (band.empty() && std::isfinite(mhz)) {
        band = BandOfFrequency(mhz);
        flag |= band.empty() ? 0 : kBandFromFrequency;
    }

    double lat = std::numeric_limits<double>::quiet_NaN(), lon = lat;
    const bool hasLocation = record.Has(AdifField::Lat) || record.Has(AdifField::Lon);
    // Either field present starts the check, and both must parse. LAT alone fails on the empty
    // LON, so both become NaN and the row is flagged. A record with neither stays NaN without the
    // flag.
    if (hasLocation && !(ParseAdifLocation(value(AdifField::Lat), true, lat) &&
                         ParseAdifLocation(value(AdifField::Lon), false, lon))) {
        lat = lon = std::numeric_limits<double>::quiet_NaN();
        flag |= kMalformedLocation;
    }

    // The index the new row will have, taken before any column grows.
    const Row row = static_cast<Row>(Size());
    // A row is whole or absent: a column that cannot grow leaves the others as they were.
    try {
        calls.Append(value(AdifField::Call));
        gridSquares.Append(value(AdifField::GridSquare));
        gridSquareExts.Append(value(AdifField::GridSquareExt));
        vuccGrids.Append(value(AdifField::VuccGrids));
        names.Append(value(AdifField::Name));
        // A full pool yields kEmpty instead of throwing, so that row's text reads as empty and is
        // counted in DroppedValues.
        bandIds.push_back(bands.Intern(band));
        modeIds.push_back(modes.Intern(value(AdifField::Mode)));
        submodeIds.push_back(modes.Intern(value(AdifField::Submode)));
        countryIds.push_back(countries.Intern(value(AdifField::Country)));
        continentIds.push_back(continents.Intern(value(AdifField::Cont)));
        stationIds.push_back(stations.Intern(stationCallsign));
        homeIds.push_back(homes.Intern(home));
        frequencies.push_back(mhz);
        dates.push_back(ParseAdifDate(value(AdifField::QsoDate)));
        times.push_back(ParseAdifTime(value(AdifField::TimeOn)));
        latitudes.push_back(static_cast<float>(lat));
        longitudes.push_back(static_cast<float>(lon));
        dxcc.push_back(Number16(ParseDxcc(value(AdifField::Dxcc))));
        cqZones.push_back(Number8(ParseCqZone(value(AdifField::Cqz))));
        ituZones.push_back(Number8(ParseItuZone(value(AdifField::Ituz))));
        qslReceived.push_back(Letter(value(AdifField::QslRcvd)));
        lotwReceived.push_back(Letter(value(AdifField::LotwQslRcvd)));
        flags.push_back(flag);
        placements.push_back(PlacedBy::Nothing);
        entities.push_back(kNoNumber16);
    } catch (...) {
        // Undoes the pushes that succeeded. Texts already interned into the pools stay there.
        ForEachColumn(*this, [row](auto& column) { KeepRows(column, row); });
        throw;
    }
    return row;
}

void ContactTable::Reserve(std::size_t rows) {
    ForEachColumn(*this, [rows](auto& column) { ReserveRows(column, rows); });
}

void ContactTable::GrowForLog(double fractionRead) {
    constexpr std::size_t kSample = 4096;
    const std::size_t rows = Size();
    // The rows < reservedFor test waits until the last reserved room is full. !(fractionRead > 0)
    // also turns away NaN.
    if (rows < kSample || rows < reservedFor || !(fractionRead > 0))
        return;
    // A log whose first records are denser than the rest would ask for far more than it needs:
    // no step makes room for more than eight times what is there, and the next step comes when
    // that room is full.
    const auto expected = static_cast<std::size_t>(static_cast<double>(rows) / fractionRead * 1.02);
    // With 5,000 rows at a quarter read: 5000 / 0.25 * 1.02 = 20,400, under the cap of 40,000 and
    // above 7,500, so 20,400. At 1% read the 510,000 is capped at 40,000.
    reservedFor = std::max(rows + rows / 2, std::min(expected, rows * 8));
    Reserve(reservedFor);
}

void ContactTable::SetPlacement(Row r, PlacedBy source, int entity) {
    placements[r] = source;
    // The default kNone becomes 0xFFFF, which Entity reports back as kNone.
    entities[r] = Number16(entity);
}

std::size_t ContactTable::DroppedValues() const {
    std::size_t dropped = 0;
    for (const StringPool* pool : {&bands, &modes, &countries, &continents, &stations, &homes})
        dropped += pool->Overflowed();
    return dropped;
}

std::size_t ContactTable::MemoryBytes() const {
    std::size_t bytes = 0;
    // Table is deduced as const here, so the const Bytes overloads are chosen.
    ForEachColumn(*this, [&bytes](const auto& column) { bytes += Bytes(column); });
    for (const StringPool* pool : {&bands, &modes, &countries, &continents, &stations, &homes})
        bytes += pool->MemoryBytes();
    return bytes;
}

void ContactTable::Clear() {
    // Reset so that GrowForLog starts afresh on the next log.
    reservedFor = 0;
    ForEachColumn(*this, [](auto& column) { Release(column); });
    // Each pool's Clear puts back the empty text at id 0, so kEmpty stays valid.
    for (StringPool* pool : {&bands, &modes, &countries, &continents, &stations, &homes})
        pool->Clear();
}
