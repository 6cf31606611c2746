/*
 * Tallies how contacts were placed and turns the tallies into one line of text. Count files each
 * ContactPlace under its source or its reason, indexing by the PlacedBy and NotPlaced order that
 * the label arrays below follow too. PlacementSummary lists only the non-zero counts, puts the
 * unplaced reasons in parentheses after their total, and appends the malformed locations.
 */
#include "log/PlacementCounts.h"

#include <numeric>

namespace {

// Index 0 is PlacedBy::Nothing, which Count never increments, so its empty label is never printed.
const char* const kPlacedBy[] = {"", "by grid square", "by VUCC grid squares", "by location",
                                 "by DXCC entity", "by country prefix"};
const char* const kNotPlaced[] = {"without a grid square", "with an unusable grid square",
                                  "without a call", "maritime mobile", "aeronautical mobile",
                                  "unknown prefix", "without a country table"};

std::string Counted(int count, const char* one, const char* many) {
    return WithThousands(count) + ' ' + (count == 1 ? one : many);
}

// "612 by grid square, 40 by location": the counts that are not zero, with their labels.
template <std::size_t N>
std::string CountList(const std::array<int, N>& counts, const char* const (&labels)[N]) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        if (counts[i] > 0)
            list += (list.empty() ? "" : ", ") + WithThousands(counts[i]) + ' ' + labels[i];
    return list;
}

} // namespace

std::string WithThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Inserting from the right keeps the earlier positions valid: "1234567" gives "1234,567" at 4,
    // then "1,234,567" at 1.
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
    std::string parts = CountList(counts.Placed, kPlacedBy);
    // Equal to the sum of Unplaced, since Contacts adds it to PlacedCount.
    const int unplaced = counts.Contacts() - counts.PlacedCount();
    if (unplaced > 0)
        parts += (parts.empty() ? "" : ", ") + WithThousands(unplaced) + " not placed (" +
                 CountList(counts.Unplaced, kNotPlaced) + ')';
    if (!parts.empty())
        text += ": " + parts;
    if (counts.MalformedLocations > 0)
        text += "; " + Counted(counts.MalformedLocations, "malformed location ignored",
                               "malformed locations ignored");
    return text;
}
