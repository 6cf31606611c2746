#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The five fields the program uses from one header or record, upper-cased (ASCII) and stripped
// of surrounding blanks. The Has flags tell a field that is present with an empty value from
// one that is absent; an empty GridSquare or Band means nothing to draw either way.
struct AdifRecord {
    bool IsHeader = false; // the fields before <EOH>
    bool HasMyGridSquare = false, HasStationCallsign = false, HasCall = false;
    std::string MyGridSquare, StationCallsign, Call, GridSquare, Band;
    void Clear();
};

// Reads ADIF in one pass, tag by tag: <NAME:LENGTH> or <NAME:LENGTH:TYPE>, then LENGTH bytes
// of value, which are never searched for tags; anything between a value and the next '<' is
// ignored. Names match whole and in any case. Malformed tags are skipped.
//
// Next() yields, in text order:
// - a header (IsHeader) at every <EOH>, holding the fields since the previous record;
// - a record at every <EOR>, even one holding none of the five fields;
// - a record that lacks its <EOR>: it ends where one of the five fields it already holds comes
//   again (that field starts the next record), or at the end of the text if it holds any of
//   the five.
//
// The scanner keeps a view of the text, which must outlive it. Reusing one AdifRecord for every
// call keeps the scan free of allocations.
class AdifScanner {
public:
    explicit AdifScanner(std::string_view text);
    bool Next(AdifRecord& record); // false at the end of the text, with the record cleared
    std::size_t Offset() const { return Pos; } // bytes consumed so far

private:
    std::string_view Text;
    std::size_t Pos = 0;
};
