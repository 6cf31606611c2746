#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The five fields the program uses from one header or record, as UTF-8, upper-cased (ASCII)
// and stripped of surrounding blanks. The Has flags tell a field that is present with an empty
// value from one that is absent; an empty GridSquare or Band means nothing to draw either way.
struct AdifRecord {
    bool IsHeader = false; // the fields before <EOH>
    bool HasMyGridSquare = false, HasStationCallsign = false, HasCall = false;
    std::string MyGridSquare, StationCallsign, Call, GridSquare, Band;
    void Clear();
    // A contact: a record (not the header) holding CALL, GRIDSQUARE or BAND.
    bool IsContact() const;
};

// How the values of a log's bytes are written. UTF-16 logs are converted to UTF-8 before they
// are scanned (AdifSource does it).
enum class AdifEncoding { Utf8, Windows1252 };

// Reads ADIF bytes in one pass, tag by tag: <NAME:LENGTH> or <NAME:LENGTH:TYPE>, then LENGTH
// bytes of value, which are never searched for tags; anything between a value and the next '<'
// is ignored. Names match whole and in any case. Malformed tags are skipped. In UTF-8, a length
// that ends inside a character, or where no value may end (before a blank, a '<' or the end)
// while the same number of characters does, counts characters when the text holds that many:
// some loggers write them so.
// A length that reaches past the end of the text damages its tag: the tag is skipped, counted
// in DamagedFields, and the scan goes on after it. Only the five fields are decoded.
//
// Next() yields, in text order:
// - a header (IsHeader) at every <EOH>, holding the fields since the previous record;
// - a record at every <EOR>, even one holding none of the five fields;
// - a record that lacks its <EOR>: once it holds CALL, it ends where any of the five comes a
//   second time (that field starts the next record), else at the end of the text if it holds
//   any of the five. Before its CALL, a field that comes again keeps its first value: a run of
//   one field without a CALL stays one record.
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
