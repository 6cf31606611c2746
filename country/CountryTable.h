#pragma once

#include "country/CallOutcome.h"
#include "country/CallTrie.h"
#include "country/CountryEntity.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CtyLine;

struct CallLookup {
    CallOutcome Outcome = CallOutcome::UnknownPrefix;
    int Entity = -1; // index into CountryTable::Entities(); -1 unless Found
    // Where and in which zones the call's prefix or exact entry puts it: the entity's own
    // values unless the entry overrides them.
    double Latitude = 0, Longitude = 0; // north and east positive
    int CqZone = 0, ItuZone = 0;
};

// The countries of a cty.csv file and the prefixes and exact calls that lead to them.
class CountryTable {
public:
    // Entity indexes fit in std::uint16_t and leave its largest value free, for "none".
    static constexpr std::size_t kMaxEntities = 65535;
    // Longer calls resolve to UnknownPrefix: none is real, and Resolve works in a fixed buffer.
    static constexpr std::size_t kMaxCallLength = 32;

    // A table without entities: every call is an unknown prefix (or no call).
    CountryTable() = default;

    // Reads the text of a cty.csv file. A line that cannot be read is skipped and counted
    // (SkippedLines), so that one bad line of an updated file does not cost the table; blank
    // lines are ignored. Throws std::runtime_error when no line can be read, saying why the
    // first one could not. A prefix or call listed under two entities belongs to the one
    // without '*', else to the first.
    static CountryTable Parse(std::string_view csvText);

    // The country of a call sign, as it is written in a log:
    // 1. upper case, blanks around it trimmed; an exact entry equal to the whole call wins;
    // 2. split at '/': /P, /M, /QRP, /QRPP, /A, /B, /LH, /R and /J are set aside; /MM and
    //    /AM leave it without a country (MaritimeMobile, AeronauticalMobile); these count
    //    only after the first part, where they are prefixes ("MM/W1AW" is in Scotland);
    // 3. of two parts (more: the first two), a single digit moves the call to that call area
    //    ("UA1ABC/9" is looked up as "UA9ABC"), else the shorter is the prefix looked up (the
    //    first of two as long: "KH6/W1AW" and "W1AW/KH6" look up "KH6");
    // 4. an exact entry equal to what is looked up wins, else the longest prefix it begins with.
    // Never allocates, and may be called from several threads at once.
    CallLookup Resolve(std::string_view call) const;

    // The entity of an ADIF DXCC number, the one without '*' where a part shares it; -1 for a
    // number the table does not hold.
    int EntityOfDxcc(int dxcc) const;

    const std::vector<CountryEntity>& Entities() const { return entities; }
    int SkippedLines() const { return skippedLines; }

private:
    // Where a prefix or exact call leads.
    struct Destination {
        std::uint16_t Entity = 0;
        std::uint8_t CqZone = 0, ItuZone = 0;
        double Latitude = 0, Longitude = 0;
    };

    void Add(CtyLine&& line, CallTrie::Builder& builder);
    CallLookup Found(std::int32_t destination) const;

    std::vector<CountryEntity> entities;
    std::vector<Destination> destinations;
    CallTrie calls;
    std::unordered_map<int, int> entityOfDxcc;
    int skippedLines = 0;
};
