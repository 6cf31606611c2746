/*
 * Decides where a contact sits on the map by trying its sources from most to least exact. Under
 * PlacementRule::GridSquare only the grid square counts. Under EveryContact the VUCC squares,
 * LAT/LON, DXCC entity and call prefix follow, the last two only with a country table. ContactEnds
 * pairs that answer with the row's home square, and MapSquare cuts long squares to the six
 * characters GridToLatLon is given.
 */
#include "log/Placement.h"

#include "country/CountryTable.h"
#include "log/VuccGrids.h"

#include <cmath>

namespace {

ContactPlace Placed(PlacedBy source, double lat, double lon, int entity = ContactTable::kNone) {
    ContactPlace place;
    place.Source = source;
    place.Position = {lat, lon};
    place.Entity = entity;
    return place;
}

ContactPlace NotPlacedFor(NotPlaced reason) {
    ContactPlace place;
    place.Reason = reason;
    return place;
}

// Any outcome besides these three is reported as UnknownPrefix. Found never reaches here, because
// the caller returns first.
NotPlaced ReasonOf(CallOutcome outcome) {
    switch (outcome) {
    case CallOutcome::NoCall:
        return NotPlaced::NoCall;
    case CallOutcome::MaritimeMobile:
        return NotPlaced::MaritimeMobile;
    case CallOutcome::AeronauticalMobile:
        return NotPlaced::AeronauticalMobile;
    default:
        return NotPlaced::UnknownPrefix;
    }
}

} // namespace

bool ContactEnds(const ContactTable& table, ContactTable::Row row, PlacementRule rule,
                 const CountryTable* countries, LatLon& home, LatLon& contact) {
    // The home is checked first, so an unusable home skips placement and leaves `contact`
    // untouched.
    if (!GridToLatLon(MapSquare(table.MyGridSquare(row)), home))
        return false;
    const ContactPlace place = PlaceContact(table, row, rule, countries);
    // Written even when unplaced, so callers must go by the return value.
    contact = place.Position;
    return place.Source != PlacedBy::Nothing;
}

std::string MapSquare(std::string_view grid) {
    // "FN31pr41" (8) becomes "FN31pr". Other lengths pass whole, and GridToLatLon judges them.
    return std::string(grid.size() == 8 || grid.size() == 10 ? grid.substr(0, 6) : grid);
}

std::string FullGridSquare(const ContactTable& table, ContactTable::Row row) {
    std::string grid(table.GridSquare(row));
    // Only an 8-character square takes the extension, appended as stored.
    if (grid.size() == 8)
        grid += table.GridSquareExt(row);
    return grid;
}

ContactPlace PlaceContact(const ContactTable& table, ContactTable::Row row, PlacementRule rule,
                          const CountryTable* countries) {
    LatLon at{};
    const std::string_view grid = table.GridSquare(row);
    // A square that will not convert falls through to the other sources under EveryContact.
    if (!grid.empty() && GridToLatLon(MapSquare(grid), at))
        return Placed(PlacedBy::Grid, at.Lat, at.Lon);
    if (rule == PlacementRule::GridSquare)
        return NotPlacedFor(grid.empty() ? NotPlaced::NoGridSquare : NotPlaced::UnusableGridSquare);

    if (VuccPosition(table.VuccGrids(row), at))
        return Placed(PlacedBy::Vucc, at.Lat, at.Lon);
    if (std::isfinite(table.Latitude(row)) && std::isfinite(table.Longitude(row)))
        return Placed(PlacedBy::Location, table.Latitude(row), table.Longitude(row));
    if (countries) {
        // A DXCC of 0 means no entity, and kNone is -1, so both go on to the prefix.
        if (table.Dxcc(row) > 0) {
            const int entity = countries->EntityOfDxcc(table.Dxcc(row));
            // A code the country table does not give an entity for also falls through to the
            // call's prefix.
            if (entity >= 0) {
                const CountryEntity& country = countries->Entities()[entity];
                return Placed(PlacedBy::Dxcc, country.Latitude, country.Longitude, entity);
            }
        }
        const CallLookup lookup = countries->Resolve(table.Call(row));
        if (lookup.Outcome == CallOutcome::Found)
            return Placed(PlacedBy::Prefix, lookup.Latitude, lookup.Longitude, lookup.Entity);
        return NotPlacedFor(ReasonOf(lookup.Outcome));
    }
    // An empty call reports NoCall ahead of the missing table.
    return NotPlacedFor(table.Call(row).empty() ? NotPlaced::NoCall : NotPlaced::NoCountryTable);
}
