/*
 * Gathers each 4-character square worked by the contacts a filter passes, with how many contacts
 * reached it, how many were confirmed and on which bands. One pass over the table fills a Tally
 * per square code. A second pass over the codes in order builds a WorkedSquare for each code that
 * has contacts, so the result comes out sorted by name without a sort.
 */
#include "query/WorkedSquares.h"

#include "query/BandOrder.h"
#include "query/ContactSquares.h"
#include "query/SquareCode.h"

#include <algorithm>

namespace {

struct Tally {
    std::size_t Contacts = 0, Confirmed = 0;
    std::vector<StringPool::Id> Bands; // a handful per square: a search beats a set
};

} // namespace

std::vector<WorkedSquare> WorkedSquares(const ContactTable& table, const ContactFilter& filter) {
    // Codes are few enough to index directly, and their order is the order of the names.
    std::vector<Tally> tallies(kSquareCodes);
    const bool everyRow = filter.Empty();
    for (ContactTable::Row row = 0; row < table.Size(); ++row) {
        if (!everyRow && !filter.Matches(table, row))
            continue;
        const ContactSquares squares = SquaresOf(table, row);
        // A row without any valid square adds to no tally.
        if (squares.Count == 0)
            continue;
        const bool confirmed = IsConfirmed(table, row);
        const StringPool::Id band = table.BandIds()[row];
        // ContactSquares lists each square once, so a row counts once in each of its squares and
        // never twice in one.
        for (std::uint16_t code : squares) {
            Tally& tally = tallies[code];
            ++tally.Contacts;
            tally.Confirmed += confirmed;
            // A row without a band is still counted, only listed under no band.
            if (band != StringPool::kEmpty &&
                std::find(tally.Bands.begin(), tally.Bands.end(), band) == tally.Bands.end())
                tally.Bands.push_back(band);
        }
    }

    std::vector<WorkedSquare> worked;
    for (std::uint16_t code = 0; code < kSquareCodes; ++code) {
        const Tally& tally = tallies[code];
        if (tally.Contacts == 0)
            continue;
        WorkedSquare square{SquareName(code), SquareSouth(code), SquareWest(code),
                            tally.Contacts, tally.Confirmed, {}};
        for (StringPool::Id band : tally.Bands)
            square.Bands.emplace_back(table.Bands()[band]);
        // The ids are collected in the order rows meet them, so the names are put in frequency
        // order here.
        std::sort(square.Bands.begin(), square.Bands.end(), BandBefore);
        worked.push_back(std::move(square));
    }
    return worked;
}
