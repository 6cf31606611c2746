#pragma once

#include "adif/AdifRecord.h"

#include <cstddef>
#include <string_view>

// Reads ADIF bytes in one pass, tag by tag: <NAME:LENGTH> or <NAME:LENGTH:TYPE>, then LENGTH
// bytes of value, which are never searched for tags; anything between a value and the next '<'
// is ignored. Names match whole and in any case. Malformed tags are skipped. In UTF-8, a length
// that ends inside a character, or where no value may end (before a blank, a '<' or the end)
// while the same number of characters does, counts characters when the text holds that many:
// some loggers write them so.
// A length that reaches past the end of the text damages its tag: the tag is skipped, counted
// in DamagedFields, and the scan goes on after it. Only the kept fields (AdifField) are
// decoded.
//
// Next() yields, in text order:
// - a header (IsHeader) at every <EOH>, holding the fields since the previous record;
// - a record at every <EOR>, even one holding none of the five fields;
// - a record that lacks its <EOR>: once it holds CALL, it ends where any of the first five
//   fields (MY_GRIDSQUARE, STATION_CALLSIGN, CALL, GRIDSQUARE, BAND) comes a second time (that
//   field starts the next record), else at the end of the text if it holds any of the five.
//   Any other field that comes again, and any before the record's CALL, keeps its first value:
//   a run of one field without a CALL stays one record.
//
// The scanner keeps a view of the text, which must outlive it. Reusing one AdifRecord for every
// call keeps the scan free of allocations.
class AdifScanner {
public:
    explicit AdifScanner(std::string_view text, AdifEncoding encoding = AdifEncoding::Utf8);
    bool Next(AdifRecord& record); // false at the end of the text, with the record cleared
    std::size_t Offset() const { return Pos; } // bytes consumed so far
    std::size_t DamagedFields() const { return Damaged; }

private:
    std::string_view Text;
    AdifEncoding Encoding;
    std::size_t Pos = 0;
    std::size_t Damaged = 0;
};
