#include "log/PlacementCounts.h"

#include <numeric>

namespace {

const char* const kPlacedBy[] = {"", "by grid square", "by VUCC grid squares", "by location",
                                 "by DXCC entity", "by country prefix"};
const char* const kNotPlaced[] = {"without a grid square", "with an unusable grid square",
                                  "without a call", "maritime mobile", "aeronautical mobile",
                                  "unknown prefix"};

std::string Counted(int count, const char* one, const char* many) {
    return WithThousands(count) + ' ' + (count == 1 ? one : many);
}

} // namespace

std::string WithThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return value < 0 ? '-' + digits : digits;
}

void PlacementCounts::Count(const ContactPlace& place) {
    if (place.Source == PlacedBy::Nothing)
        ++Unplaced[static_cast<std::size_t>(place.Reason)];
    else
        ++Placed[static_cast<std::size_t>(place.Source)];
}

int PlacementCounts::PlacedCount() const {
    return std::accumulate(Placed.begin(), Placed.end(), 0);
}

int PlacementCounts::Contacts() const {
    return PlacedCount() + std::accumulate(Unplaced.begin(), Unplaced.end(), 0);
}

std::string PlacementSummary(const PlacementCounts& counts) {
    std::string text = Counted(counts.Contacts(), "contact", "contacts");
    const char* separator = ": ";
    for (std::size_t source = 1; source < counts.Placed.size(); ++source) {
        if (counts.Placed[source] == 0)
            continue;
        text += separator + WithThousands(counts.Placed[source]) + ' ' + kPlacedBy[source];
        separator = ", ";
    }
    const int unplaced = counts.Contacts() - counts.PlacedCount();
    if (unplaced > 0) {
        text += separator + WithThousands(unplaced) + " not placed (";
        const char* inner = "";
        for (std::size_t reason = 0; reason < counts.Unplaced.size(); ++reason) {
            if (counts.Unplaced[reason] == 0)
                continue;
            text += inner + WithThousands(counts.Unplaced[reason]) + ' ' + kNotPlaced[reason];
            inner = ", ";
        }
        text += ')';
    }
    if (counts.MalformedLocations > 0)
        text += "; " + Counted(counts.MalformedLocations, "malformed location ignored",
                               "malformed locations ignored");
    return text;
}
