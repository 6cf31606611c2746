#pragma once

#include "query/ContactFilter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CountryTable;

struct BandStatistics {
    std::string Band; // as the table names it ("20M")
    std::size_t Contacts = 0;
    std::size_t Squares = 0;       // distinct 4-character squares (ContactSquares.h)
    std::size_t Dxcc = 0;          // distinct DXCC entities (ContactCountry.h)
    std::size_t ConfirmedDxcc = 0; // of those, the ones with a confirmed contact on the band
};

struct FarthestContact {
    std::string Call;
    std::string Square; // GRIDSQUARE as logged, may be empty
    double Km = 0;
};

// Counts over the contacts a filter passes. A contact without a band, mode, continent or date
// is counted in Contacts but not under bands, modes, continents or years.
struct Statistics {
    std::size_t Contacts = 0;
    std::size_t Placed = 0;              // placed by any source
    std::vector<BandStatistics> Bands;   // by frequency (BandOrder.h)
    std::map<std::string, std::size_t> Modes;      // by MODE: a submode counts under its mode
    std::size_t Squares = 0;
    std::size_t Dxcc = 0;
    std::map<std::string, std::size_t> Continents; // CONT, else the entity's continent
    std::map<std::uint32_t, std::size_t> Years;    // from QSO_DATE
    std::optional<FarthestContact> Farthest;       // none when no placed contact has a distance
};

// `countries` may be null (see ContactCountry.h). `distanceKm` gives a placed contact's distance
// from the home station, NaN when unknown; it may be empty, and then there is no farthest.
// Of contacts equally far, the first in the table is the farthest.
Statistics ComputeStatistics(const ContactTable& table, const ContactFilter& filter,
                             const CountryTable* countries,
                             const std::function<double(ContactTable::Row)>& distanceKm);
