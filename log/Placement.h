#pragma once

#include "geo/Maidenhead.h"
#include "log/ContactTable.h"

#include <cstdint>
#include <string>
#include <string_view>

class CountryTable;

// Which contacts are put on the map: those with a grid square (the default), or every one that
// any source places.
enum class PlacementRule : std::uint8_t { GridSquare, EveryContact };

// Why a contact could not be placed; the first two only under PlacementRule::GridSquare.
enum class NotPlaced : std::uint8_t {
    NoGridSquare,
    UnusableGridSquare,
    NoCall,
    MaritimeMobile,
    AeronauticalMobile,
    UnknownPrefix,
    NoCountryTable,
};
inline constexpr std::size_t kNotPlacedReasons = 7;

struct ContactPlace {
    PlacedBy Source = PlacedBy::Nothing;
    NotPlaced Reason = NotPlaced::NoGridSquare; // when Source is Nothing
    LatLon Position{};
    int Entity = ContactTable::kNone; // the country table's, for Dxcc and Prefix
};

// Where a contact is, the first source that applies: its grid square, its VUCC squares, its
// LAT/LON, its DXCC entity, its call sign's prefix. A source whose value is missing or not valid
// does not apply. `countries` may be null: then no contact is placed by its country.
ContactPlace PlaceContact(const ContactTable& table, ContactTable::Row row, PlacementRule rule,
                          const CountryTable* countries);

// Where a placed contact was worked from (its row's home square) and where it is under `rule`;
// false for a contact not placed or without a usable home.
bool ContactEnds(const ContactTable& table, ContactTable::Row row, PlacementRule rule,
                 const CountryTable* countries, LatLon& home, LatLon& contact);

// The part of a grid square the map places: 8- and 10-character squares are cut to 6.
std::string MapSquare(std::string_view grid);

// GRIDSQUARE with GRIDSQUARE_EXT appended when it has 8 characters: the square as the log
// gives it.
std::string FullGridSquare(const ContactTable& table, ContactTable::Row row);
