#pragma once

#include "log/ContactTable.h"
#include "map/MapModel.h"

#include <optional>
#include <string>
#include <vector>

class CountryTable;

// The log behind the map's contacts. With a table, the exports describe each contact beside
// drawing it; without one they hold only what the map shows.
struct LoggedContacts {
    const ContactTable* Table = nullptr;
    const CountryTable* Countries = nullptr; // none: no country, and no dxcc but the record's
};

// One fact about a contact: text, always valid UTF-8, or a number.
struct ContactProperty {
    const char* Name;
    std::string Text;
    double Number = 0;
    bool IsNumber = false;
};

// What the exports say about the contact of `row`, in this order, each only when known:
// call, band, mode, submode, qso_date ("YYYYMMDD"), time_on ("HHMMSS"), gridsquare (with its
// extension, only when the grid square placed the contact), placed (grid, vucc, location, dxcc
// or prefix), dxcc (a number: the record's, else that of the country below), country (the
// country table's name for the record's DXCC, else for the entity that placed the contact,
// else for its call) and distance_km (a number, to the metre).
std::vector<ContactProperty> ContactProperties(const ContactTable& table, ContactTable::Row row,
                                               const CountryTable* countries,
                                               std::optional<double> distanceMetres);

// Which of the map's lines and markers describe their contact, and with what: a contact's line,
// with the distance between its ends, or its marker when it was drawn without a line, so that
// each contact is described exactly once. Every other element gets no properties.
class ContactDescriptions {
public:
    ContactDescriptions(const MapModel& map, const LoggedContacts& contacts);

    std::vector<ContactProperty> Of(const MapPolyline& line) const;
    std::vector<ContactProperty> Of(const MapMarker& marker) const;

private:
    bool Describes(std::uint32_t row) const;

    const MapModel& map;
    LoggedContacts contacts;
    std::vector<bool> drawnWithLine; // by row
};
