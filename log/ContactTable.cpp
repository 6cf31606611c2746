#include "log/ContactTable.h"

#include "log/AdifDateTime.h"
#include "log/AdifLocation.h"
#include "log/AdifNumbers.h"
#include "log/BandPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <typename T>
std::size_t Bytes(const std::vector<T>& column) {
    return column.capacity() * sizeof(T);
}

template <typename T>
void Release(std::vector<T>& column) {
    std::vector<T>().swap(column);
}

// A QSL status is one letter (Y, N, R, I, V).
char Letter(std::string_view value) {
    return value.size() == 1 ? value.front() : 0;
}

std::uint16_t Number16(int value) {
    return value < 0 ? std::numeric_limits<std::uint16_t>::max()
                     : static_cast<std::uint16_t>(value);
}

} // namespace

ContactTable::Row ContactTable::Append(const AdifRecord& record, std::string_view home,
                                       std::string_view stationCallsign) {
    const auto value = [&](AdifField field) { return record.Value(field); };
    std::uint8_t flag = 0;

    double mhz = std::numeric_limits<double>::quiet_NaN();
    ParseFrequency(value(AdifField::Freq), mhz);
    std::string_view band = value(AdifField::Band);
    if (band.empty() && std::isfinite(mhz)) {
        band = BandOfFrequency(mhz);
        flag |= band.empty() ? 0 : kBandFromFrequency;
    }

    double lat = std::numeric_limits<double>::quiet_NaN(), lon = lat;
    const bool hasLocation = record.Has(AdifField::Lat) || record.Has(AdifField::Lon);
    if (hasLocation && !(ParseAdifLocation(value(AdifField::Lat), true, lat) &&
                         ParseAdifLocation(value(AdifField::Lon), false, lon))) {
        lat = lon = std::numeric_limits<double>::quiet_NaN();
        flag |= kMalformedLocation;
    }

    const Row row = static_cast<Row>(Size());
    calls.Append(value(AdifField::Call));
    gridSquares.Append(value(AdifField::GridSquare));
    gridSquareExts.Append(value(AdifField::GridSquareExt));
    vuccGrids.Append(value(AdifField::VuccGrids));
    names.Append(value(AdifField::Name));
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
    cqZones.push_back(static_cast<std::uint8_t>(std::max(0, ParseCqZone(value(AdifField::Cqz)))));
    ituZones.push_back(static_cast<std::uint8_t>(std::max(0, ParseItuZone(value(AdifField::Ituz)))));
    qslReceived.push_back(Letter(value(AdifField::QslRcvd)));
    lotwReceived.push_back(Letter(value(AdifField::LotwQslRcvd)));
    flags.push_back(flag);
    placements.push_back(PlacedBy::Nothing);
    entities.push_back(kNoNumber16);
    return row;
}

void ContactTable::Reserve(std::size_t rows) {
    for (StringColumn* column : {&calls, &gridSquares, &gridSquareExts, &vuccGrids, &names})
        column->Reserve(rows);
    for (auto* column :
         {&bandIds, &modeIds, &submodeIds, &countryIds, &continentIds, &stationIds, &homeIds})
        column->reserve(rows);
    frequencies.reserve(rows);
    dates.reserve(rows);
    times.reserve(rows);
    latitudes.reserve(rows);
    longitudes.reserve(rows);
    dxcc.reserve(rows);
    entities.reserve(rows);
    cqZones.reserve(rows);
    ituZones.reserve(rows);
    flags.reserve(rows);
    qslReceived.reserve(rows);
    lotwReceived.reserve(rows);
    placements.reserve(rows);
}

void ContactTable::GrowForLog(double fractionRead) {
    constexpr std::size_t kSample = 4096;
    if (grown || Size() < kSample || !(fractionRead > 0))
        return;
    grown = true;
    Reserve(static_cast<std::size_t>(static_cast<double>(Size()) / fractionRead * 1.02));
}

void ContactTable::SetPlacement(Row r, PlacedBy source, int entity) {
    placements[r] = source;
    entities[r] = Number16(entity);
}

std::size_t ContactTable::DroppedValues() const {
    std::size_t dropped = 0;
    for (const StringPool* pool : {&bands, &modes, &countries, &continents, &stations, &homes})
        dropped += pool->Overflowed();
    return dropped;
}

std::size_t ContactTable::MemoryBytes() const {
    return calls.MemoryBytes() + gridSquares.MemoryBytes() + gridSquareExts.MemoryBytes() +
           vuccGrids.MemoryBytes() + names.MemoryBytes() + bands.MemoryBytes() +
           modes.MemoryBytes() + countries.MemoryBytes() + continents.MemoryBytes() +
           stations.MemoryBytes() + homes.MemoryBytes() + Bytes(bandIds) +
           Bytes(modeIds) + Bytes(submodeIds) + Bytes(countryIds) + Bytes(continentIds) +
           Bytes(stationIds) + Bytes(homeIds) + Bytes(frequencies) + Bytes(dates) +
           Bytes(times) + Bytes(latitudes) + Bytes(longitudes) + Bytes(dxcc) + Bytes(entities) +
           Bytes(cqZones) + Bytes(ituZones) + Bytes(flags) + Bytes(qslReceived) +
           Bytes(lotwReceived) + Bytes(placements);
}

void ContactTable::Clear() {
    grown = false;
    for (StringColumn* column : {&calls, &gridSquares, &gridSquareExts, &vuccGrids, &names})
        column->Clear();
    for (StringPool* pool : {&bands, &modes, &countries, &continents, &stations, &homes})
        pool->Clear();
    for (auto* column :
         {&bandIds, &modeIds, &submodeIds, &countryIds, &continentIds, &stationIds, &homeIds})
        Release(*column);
    Release(frequencies);
    Release(dates);
    Release(times);
    Release(latitudes);
    Release(longitudes);
    Release(dxcc);
    Release(entities);
    Release(cqZones);
    Release(ituZones);
    Release(flags);
    Release(qslReceived);
    Release(lotwReceived);
    Release(placements);
}
