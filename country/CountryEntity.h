#pragma once

#include <string>

// One country of the table (a DXCC entity, or a part of one that counts for some awards).
struct CountryEntity {
    std::string PrimaryPrefix; // without the '*'
    std::string Name;
    int Dxcc = 0;          // ADIF DXCC entity number
    std::string Continent; // AF, AN, AS, EU, NA, OC or SA
    int CqZone = 0, ItuZone = 0;
    double Latitude = 0, Longitude = 0; // degrees, north and east positive
    // Marked '*' in the file: counts for some awards only (the WAE islands, Sicily...) and
    // shares its DXCC number with the entity it belongs to.
    bool AwardOnly = false;
};
