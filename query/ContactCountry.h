#pragma once

#include "log/ContactTable.h"

class CountryTable;

// The DXCC entity a contact counts for: the record's DXCC when it is above 0, else that of the
// country table's entity for its call. `countries` may be null: then only the record's counts.
struct ContactCountry {
    int Dxcc = ContactTable::kNone;
    int Entity = ContactTable::kNone; // the country table's, when it knows the contact's entity
};

ContactCountry CountryOf(const ContactTable& table, ContactTable::Row row,
                         const CountryTable* countries);
