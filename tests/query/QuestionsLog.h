#pragma once

#include "adif/LogRecords.h"
#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "log/ContactTable.h"
#include "log/Placement.h"

#include <string>

// questions.adi in a table, every contact placed by any source with the tests' country table.
struct QuestionsLog {
    CountryTable Countries = LoadCountryTable(TESSERIN_TEST_DATA "/cty_small.csv");
    ContactTable Table;

    QuestionsLog() {
        const std::string bytes = ReadLogFile(TESSERIN_TEST_DATA "/questions.adi");
        LogRecords records(bytes, "questions.adi");
        AdifRecord record;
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
