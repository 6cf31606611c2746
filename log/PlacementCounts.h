#pragma once

#include "log/Placement.h"

#include <array>
#include <string>

// How the contacts of a load were placed, and why the others were not.
struct PlacementCounts {
    std::array<int, 6> Placed{};                   // by PlacedBy; Nothing stays 0
    std::array<int, kNotPlacedReasons> Unplaced{}; // by NotPlaced
    int MalformedLocations = 0;                    // contacts whose LAT/LON was ignored

    void Count(const ContactPlace& place);
    int Contacts() const;
    int PlacedCount() const;
};

// "1,204 contacts: 612 by grid square, 40 by location, 511 by country prefix, 41 not placed
// (38 maritime mobile, 3 unknown prefix)", then "; 2 malformed locations ignored" if any.
std::string PlacementSummary(const PlacementCounts& counts);

// 1204 as "1,204".
std::string WithThousands(long long value);
