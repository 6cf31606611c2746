/*
 * Turns one log row into an ordered list of named text or number properties, and decides which map
 * element carries them. ContactProperties reads the row's fields, its placement and the country
 * table. ContactDescriptions is built once per map: it marks each row that has a polyline, so that
 * Of(marker) returns nothing for that row, and Of(line) measures the great-circle distance between
 * the line's first and last points. A row outside the given table, or any row when there is no
 * table, gets an empty list.
 */
#include "export/ContactProperties.h"

#include "country/CountryTable.h"
#include "log/AdifDateTime.h"
#include "log/Placement.h"
#include "plot/Distance.h"
#include "text/TextDecoding.h"

#include <cmath>
#include <cstdio>

namespace {

// PlacedBy::Nothing falls out of the switch to nullptr, which makes ContactProperties leave
// "placed" out.
const char* PlacedName(PlacedBy source) {
    switch (source) {
    case PlacedBy::Grid:
        return "grid";
    case PlacedBy::Vucc:
        return "vucc";
    case PlacedBy::Location:
        return "location";
    case PlacedBy::Dxcc:
        return "dxcc";
    case PlacedBy::Prefix:
        return "prefix";
    case PlacedBy::Nothing:
        break;
    }
    return nullptr;
}

// Dates and times keep their leading zeros: "000512" is a time, 512 is not.
std::string ZeroPadded(std::uint32_t value, int width) {
    char text[16];
    // The width comes from the argument, so 512 with width 6 gives "000512". A value wider than
    // `width` is printed whole.
    std::snprintf(text, sizeof text, "%0*u", width, static_cast<unsigned>(value));
    return text;
}

void AddText(std::vector<ContactProperty>& out, const char* name, std::string_view text) {
    // The table holds what the log held, which need not be UTF-8.
    if (!text.empty())
        out.push_back({name, ValidUtf8(text)});
}

void AddNumber(std::vector<ContactProperty>& out, const char* name, double number) {
    // The text stays empty and IsNumber is set, so the writers emit the number instead of the
    // text.
    out.push_back({name, {}, number, true});
}

// The DXCC entity the log names; 0 means "none", which the contact's placement then says.
int LoggedDxcc(const ContactTable& table, ContactTable::Row row) {
    // Any value not above 0, a negative one too, counts as none.
    return table.Dxcc(row) > 0 ? table.Dxcc(row) : ContactTable::kNone;
}

// Tries three sources in turn: the country table's entity for the logged DXCC, then the table's
// own entity, then a lookup of the call. A logged DXCC that the country table does not know falls
// through to the next source. The result is -1 when none of them gives an entity.
int EntityOf(const ContactTable& table, ContactTable::Row row, const CountryTable& countries) {
    if (LoggedDxcc(table, row) != ContactTable::kNone) {
        const int entity = countries.EntityOfDxcc(LoggedDxcc(table, row));
        if (entity >= 0)
            return entity;
    }
    if (table.Entity(row) != ContactTable::kNone)
        return table.Entity(row);
    const CallLookup lookup = countries.Resolve(table.Call(row));
    return lookup.Outcome == CallOutcome::Found ? lookup.Entity : -1;
}

} // namespace

std::vector<ContactProperty> ContactProperties(const ContactTable& table, ContactTable::Row row,
                                               const CountryTable* countries,
                                               std::optional<double> distanceMetres) {
    std::vector<ContactProperty> out;
    AddText(out, "call", table.Call(row));
    AddText(out, "band", table.Band(row));
    AddText(out, "mode", table.Mode(row));
    AddText(out, "submode", table.Submode(row));
    // A date of 0 means none was logged, and the property is left out.
    if (table.QsoDate(row) != 0)
        out.push_back({"qso_date", ZeroPadded(table.QsoDate(row), 8)});
    if (table.TimeOn(row) != NoAdifTime)
        out.push_back({"time_on", ZeroPadded(table.TimeOn(row), 6)});
    const PlacedBy placement = table.Placement(row);
    // The grid square is written only when it placed the contact, not when it was merely logged.
    if (placement == PlacedBy::Grid)
        AddText(out, "gridsquare", FullGridSquare(table, row));
    if (const char* placed = PlacedName(placement))
        out.push_back({"placed", placed});

    // Without a country table the entity stays -1, so `country` is null and only the log's own
    // DXCC and country can appear.
    const int entity = countries ? EntityOf(table, row, *countries) : -1;
    const CountryEntity* country = entity >= 0 ? &countries->Entities()[entity] : nullptr;
    // The logged DXCC is written even when the country table resolved the call to a different
    // entity. When neither gives a DXCC, the property is left out.
    if (LoggedDxcc(table, row) != ContactTable::kNone)
        AddNumber(out, "dxcc", LoggedDxcc(table, row));
    else if (country)
        AddNumber(out, "dxcc", country->Dxcc);
    // Without the country table's name, the log's own.
    AddText(out, "country", country ? std::string_view(country->Name) : table.Country(row));

    // Rounds to whole metres before dividing: 1234567.8 m becomes 1234568, written as 1234.568 km.
    if (distanceMetres)
        AddNumber(out, "distance_km", std::round(*distanceMetres) / 1000.0);
    return out;
}

ContactDescriptions::ContactDescriptions(const MapModel& map, const LoggedContacts& contacts)
    : map(map), contacts(contacts) {
    if (!contacts.Table)
        return;
    // Sized by the table, so Describes' bound check also bounds every index into this vector.
    drawnWithLine.resize(contacts.Table->Size());
    for (const MapPolyline& line : map.Polylines())
        if (Describes(line.Row))
            drawnWithLine[line.Row] = true;
}

bool ContactDescriptions::Describes(std::uint32_t row) const {
    // A map drawn from another table than the one given names rows this one may not have.
    return contacts.Table && row < contacts.Table->Size();
}

std::vector<ContactProperty> ContactDescriptions::Of(const MapPolyline& line) const {
    if (!Describes(line.Row))
        return {};
    std::optional<double> metres;
    // A line with fewer than two points gets no distance. Only its two ends count, not the length
    // of its path.
    if (line.PointCount >= 2)
        metres = GreatCircleDistance(map.PolylinePoint(line, 0),
                                     map.PolylinePoint(line, line.PointCount - 1));
    return ContactProperties(*contacts.Table, line.Row, contacts.Countries, metres);
}

std::vector<ContactProperty> ContactDescriptions::Of(const MapMarker& marker) const {
    // A marker whose row also has a line gets nothing, so that contact's properties go on its line
    // alone.
    if (!Describes(marker.Row) || drawnWithLine[marker.Row])
        return {};
    return ContactProperties(*contacts.Table, marker.Row, contacts.Countries, std::nullopt);
}
