/*
 * Counts the contacts a filter passes, in one pass over the table, into the fields of a
 * Statistics. Each passing row's squares and DXCC entity feed a Distinct for the whole set and
 * another for the row's band. The per-band Distincts are kept in a vector indexed by band id,
 * which grows as ids appear. Afterwards the bands that have contacts are copied out and sorted by
 * frequency with BandBefore.
 */
#include "query/Statistics.h"

#include "country/CountryTable.h"
#include "query/BandOrder.h"
#include "query/ContactCountry.h"
#include "query/ContactSquares.h"
#include "query/SquareCode.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Distinct squares and entities of a set of contacts.
struct Distinct {
    // One flag per possible square code, so a square is counted only the first time it is seen;
    // SquareCount keeps the number of flags set, which spares a scan of the vector.
    std::vector<bool> Squares = std::vector<bool>(kSquareCodes);
    std::size_t SquareCount = 0;
    std::set<int> Dxcc, ConfirmedDxcc;

    void Add(const ContactSquares& squares, int dxcc, bool confirmed) {
        for (std::uint16_t code : squares)
            if (!Squares[code]) {
                Squares[code] = true;
                ++SquareCount;
            }
        // Only positive DXCC numbers count as entities; a contact with any other number still adds
        // its squares. ConfirmedDxcc stays a subset of Dxcc.
        if (dxcc > 0) {
            Dxcc.insert(dxcc);
            if (confirmed)
                ConfirmedDxcc.insert(dxcc);
        }
    }
};

struct BandTally {
    std::size_t Contacts = 0;
    Distinct Seen;
};

// The logged CONT wins. Otherwise the continent of the entity that CountryOf found is used, when
// there is a country table. Otherwise the text is empty, and the caller then counts no continent.
std::string_view ContinentOf(const ContactTable& table, ContactTable::Row row,
                             const ContactCountry& country, const CountryTable* countries) {
    if (!table.Continent(row).empty())
        return table.Continent(row);
    if (countries && country.Entity >= 0)
        return countries->Entities()[country.Entity].Continent;
    return {};
}

void ConsiderFarthest(Statistics& statistics, const ContactTable& table, ContactTable::Row row,
                      double km) {
    // NaN and infinite distances are skipped, and only a strictly greater distance replaces the
    // current farthest, so of equal distances the earlier row stays.
    if (!std::isfinite(km) || (statistics.Farthest && km <= statistics.Farthest->Km))
        return;
    statistics.Farthest =
        FarthestContact{std::string(table.Call(row)), std::string(table.GridSquare(row)), km};
}

} // namespace

Statistics ComputeStatistics(const ContactTable& table, const ContactFilter& filter,
                             const CountryTable* countries,
                             const std::function<double(ContactTable::Row)>& distanceKm) {
    Statistics statistics;
    Distinct overall;
    std::vector<BandTally> bands; // by band id
    // An empty filter passes every row, so Matches is not called for each one.
    const bool everyRow = filter.Empty();
    for (ContactTable::Row row = 0; row < table.Size(); ++row) {
        if (!everyRow && !filter.Matches(table, row))
            continue;
        ++statistics.Contacts;
        const ContactSquares squares = SquaresOf(table, row);
        const ContactCountry country = CountryOf(table, row, countries);
        const bool confirmed = IsConfirmed(table, row);
        overall.Add(squares, country.Dxcc, confirmed);

        const StringPool::Id band = table.BandIds()[row];
        if (band != StringPool::kEmpty) {
            // Example: the first row with band id 7 grows the vector to 8 tallies; ids never seen
            // keep Contacts 0 and are left out when the bands are copied out.
            if (band >= bands.size())
                bands.resize(band + 1u);
            ++bands[band].Contacts;
            bands[band].Seen.Add(squares, country.Dxcc, confirmed);
        }
        if (!table.Mode(row).empty())
            ++statistics.Modes[std::string(table.Mode(row))];
        const std::string_view continent = ContinentOf(table, row, country, countries);
        if (!continent.empty())
            ++statistics.Continents[std::string(continent)];
        // Example: QSO_DATE 20240309 counts under year 2024; a date of 0 means no date.
        if (table.QsoDate(row) != 0)
            ++statistics.Years[table.QsoDate(row) / 10000];
        // Only placed contacts can be farthest, and distanceKm is asked only for them, when it is
        // set.
        if (table.Placement(row) != PlacedBy::Nothing) {
            ++statistics.Placed;
            if (distanceKm)
                ConsiderFarthest(statistics, table, row, distanceKm(row));
        }
    }

    statistics.Squares = overall.SquareCount;
    statistics.Dxcc = overall.Dxcc.size();
    for (std::size_t id = 0; id < bands.size(); ++id)
        if (bands[id].Contacts > 0)
            statistics.Bands.push_back({std::string(table.Bands()[static_cast<StringPool::Id>(id)]),
                                        bands[id].Contacts, bands[id].Seen.SquareCount,
                                        bands[id].Seen.Dxcc.size(),
                                        bands[id].Seen.ConfirmedDxcc.size()});
    std::sort(statistics.Bands.begin(), statistics.Bands.end(),
              [](const BandStatistics& a, const BandStatistics& b) {
                  return BandBefore(a.Band, b.Band);
              });
    return statistics;
}
