/*
 * Tests one table row against a ContactFilter, where each set condition can reject the row, and
 * maps MODE names to their groups.
 */
#include "query/ContactFilter.h"

#include <algorithm>

namespace {

bool Listed(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool ModeMatches(const std::vector<std::string>& modes, std::string_view mode,
                 std::string_view submode) {
    const std::string_view group = ModeGroup(mode);
    // A group matches by MODE only; an empty listed name never matches, even a contact with an
    // empty MODE.
    return std::any_of(modes.begin(), modes.end(), [&](const std::string& listed) {
        return !listed.empty() && (listed == mode || listed == submode || listed == group);
    });
}

} // namespace

bool ContactFilter::Empty() const {
    return Bands.empty() && Modes.empty() && From == 0 && To == 0 && CallText.empty() &&
           !ConfirmedOnly && Sources.empty() && !PassesNothing;
}

bool ContactFilter::Matches(const ContactTable& table, ContactTable::Row row) const {
    if (PassesNothing)
        return false;
    if (!Bands.empty() && !Listed(Bands, table.Band(row)))
        return false;
    if (!Modes.empty() && !ModeMatches(Modes, table.Mode(row), table.Submode(row)))
        return false;
    // A contact without a date is outside every range that has a bound.
    const std::uint32_t date = table.QsoDate(row);
    // For example, From 20200101 with To 0 drops dateless contacts and those before 2020, and
    // keeps every later date.
    if ((From != 0 || To != 0) && date == 0)
        return false;
    if ((From != 0 && date < From) || (To != 0 && date > To))
        return false;
    // This is a substring match, so "W1" also passes "KW1AW".
    if (!CallText.empty() && table.Call(row).find(CallText) == std::string_view::npos)
        return false;
    if (ConfirmedOnly && !IsConfirmed(table, row))
        return false;
    return Sources.empty() ||
           std::find(Sources.begin(), Sources.end(), table.Placement(row)) != Sources.end();
}

bool IsConfirmed(const ContactTable& table, ContactTable::Row row) {
    return table.QslReceived(row) == 'Y' || table.LotwQslReceived(row) == 'Y';
}

const char* ModeGroup(std::string_view mode) {
    if (mode.empty())
        return "";
    if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE")
        return "PHONE";
    // Every other non-empty mode, for example "FT8" or "RTTY", counts as DATA.
    return mode == "CW" ? "CW" : "DATA";
}
