/*
 * Loads questions.adi into a contact table at construction, placing each contact as it is
 * appended, and gives fixed distances for the statistics tests. Rows keep the log's order. The
 * small country table is loaded before the constructor body runs, so placement can use it.
 */
#pragma once

#include "adif/LogRecords.h"
#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "log/ContactTable.h"
#include "log/Placement.h"

#include <cmath>
#include <map>
#include <string>
#include <string_view>

// questions.adi in a table, every contact placed by any source with the tests' country table.
struct QuestionsLog {
    CountryTable Countries = LoadCountryTable(TESSERIN_TEST_DATA "/cty_small.csv");
    ContactTable Table;

    QuestionsLog() {
        const std::string bytes = ReadLogFile(TESSERIN_TEST_DATA "/questions.adi");
        LogRecords records(bytes, "questions.adi");
        AdifRecord record;
        // Grid and station call carry over from earlier records until a later record replaces
        // them. Each contact gets the last values seen, even when they came from a record that is
        // not a contact.
        std::string home, station;
        while (records.Next(record)) {
            if (record.Has(AdifField::MyGridSquare))
                home = record.Value(AdifField::MyGridSquare);
            if (record.Has(AdifField::StationCallsign))
                station = record.Value(AdifField::StationCallsign);
            if (!record.IsContact())
                continue;
            const ContactTable::Row row = Table.Append(record, home, station);
            const ContactPlace place =
                PlaceContact(Table, row, PlacementRule::EveryContact, &Countries);
            Table.SetPlacement(row, place.Source, place.Entity);
        }
    }
};

// Distances by call, made up: only placed contacts may be the farthest.
inline double MadeUpKm(const ContactTable& table, ContactTable::Row row) {
    static const std::map<std::string_view, double> km = {
        {"VK2ABC", 16612.4}, {"JA1ZZZ", 10800.0}, {"K1BOR", 300.0}, {"ZZ9ZZ", 20000.0}};
    const auto found = km.find(table.Call(row));
    // Calls not in the map get NaN; K1ABC, for one, has no distance.
    return found == km.end() ? std::nan("") : found->second;
}
