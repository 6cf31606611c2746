#include "ui/BandModeCounts.h"

#include <string_view>
#include <utility>

BandModeCounts CountBandModes(const ContactTable& table, const ContactFilter& filter) {
    // Keyed by the table's own texts while counting, so a big log costs no string per row.
    std::map<std::pair<std::string_view, std::string_view>, std::size_t> cells;
    const bool everyRow = filter.Empty();
    for (ContactTable::Row row = 0; row < table.Size(); ++row) {
        if (!everyRow && !filter.Matches(table, row))
            continue;
        const std::string_view band = table.Band(row), mode = table.Mode(row);
        if (!band.empty() && !mode.empty())
            ++cells[{band, mode}];
    }
    BandModeCounts counts;
    for (const auto& [cell, contacts] : cells)
        counts[std::string(cell.first)][std::string(cell.second)] = contacts;
    return counts;
}
