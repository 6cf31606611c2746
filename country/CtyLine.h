#pragma once

#include "country/CountryEntity.h"

#include <string_view>
#include <vector>

// One prefix or exact call of a country line, with the zones and position that hold for it:
// the entity's unless the entry's annotations say otherwise.
struct CtyEntry {
    std::string_view Key; // without '=' and annotations
    bool Exact = false;   // '=': the whole call, not a prefix
    int CqZone = 0, ItuZone = 0;
    double Latitude = 0, Longitude = 0; // north and east positive
};

struct CtyLine {
    CountryEntity Entity;
    std::vector<CtyEntry> Entries; // their keys point into the line
};

// Reads one line of a cty.csv country file:
//   primary prefix, name, DXCC number, continent, CQ zone, ITU zone, latitude, longitude
//   (positive WEST), UTC offset, then the prefixes and exact calls separated by blanks, ';'.
// An entry may carry annotations after its key: (CQ zone), [ITU zone], <lat/lon> (longitude
// positive west, as on the line), {continent}, ~UTC offset~.
// Throws std::runtime_error saying what is wrong with the line.
CtyLine ReadCtyLine(std::string_view line);
