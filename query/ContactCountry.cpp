/*
 * Finds the DXCC entity a contact counts for, taking the record's own DXCC first and the country
 * table's call lookup second.
 */
#include "query/ContactCountry.h"

#include "country/CountryTable.h"

ContactCountry CountryOf(const ContactTable& table, ContactTable::Row row,
                         const CountryTable* countries) {
    ContactCountry country;
    // A record's DXCC wins even when the table does not know it; Entity then stays kNone.
    if (table.Dxcc(row) > 0) {
        country.Dxcc = table.Dxcc(row);
        if (countries && countries->EntityOfDxcc(country.Dxcc) >= 0)
            country.Entity = countries->EntityOfDxcc(country.Dxcc);
        return country;
    }
    if (!countries)
        return country;
    const CallLookup lookup = countries->Resolve(table.Call(row));
    // Only a Found lookup fills either field.
    if (lookup.Outcome == CallOutcome::Found) {
        country.Entity = lookup.Entity;
        const int dxcc = countries->Entities()[lookup.Entity].Dxcc;
        country.Dxcc = dxcc > 0 ? dxcc : ContactTable::kNone;
    }
    return country;
}
