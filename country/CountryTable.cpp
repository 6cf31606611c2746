/*
 * Builds the country table from cty.csv text and answers lookups against it. Parse reads each line
 * with ReadCtyLine and hands it to Add. Add stores the entity, records it under its DXCC number,
 * and points each prefix or exact entry in the trie builder at a new Destination. Build then makes
 * the searchable trie. Resolve upper-cases the call into a stack buffer and tries the whole call
 * as an exact entry. Failing that, it looks up the key from CountryKeyOf, first as an exact entry,
 * then as the longest prefix.
 */
#include "country/CountryTable.h"

#include "country/CountryKey.h"
#include "country/CtyLine.h"
#include "text/AsciiCase.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

} // namespace

CountryTable CountryTable::Parse(std::string_view csvText) {
    // A byte-order mark at the start would otherwise end up in the first line's primary prefix.
    if (csvText.substr(0, Utf8Bom.size()) == Utf8Bom)
        csvText.remove_prefix(Utf8Bom.size());
    CountryTable table;
    CallTrie::Builder builder;
    std::string firstProblem;
    int lineNumber = 0;
    for (std::size_t start = 0; start < csvText.size();) {
        const std::size_t end = std::min(csvText.find('\n', start), csvText.size());
        std::string_view line = csvText.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (TrimBlanks(line).empty())
            continue;
        try {
            // Checked before Add because Add casts the entity index to std::uint16_t. Lines past
            // the cap fail here and are counted as skipped like any bad line.
            if (table.entities.size() == kMaxEntities)
                throw std::runtime_error("more than " + std::to_string(kMaxEntities) +
                                         " countries");
            table.Add(ReadCtyLine(line), builder);
        } catch (const std::runtime_error& problem) {
            // Every failure is counted, but only the first one's message is kept, to explain a
            // table with no readable lines.
            if (table.skippedLines++ == 0)
                firstProblem = "line " + std::to_string(lineNumber) + ": " + problem.what();
        }
    }
    if (table.entities.empty())
        throw std::runtime_error(firstProblem.empty()
                                     ? "no country lines"
                                     : "no country line can be read; " + firstProblem);
    // The trie is built once, after every line has set its values.
    table.calls = builder.Build();
    return table;
}

void CountryTable::Add(CtyLine&& line, CallTrie::Builder& builder) {
    // Parse's cap keeps this index within std::uint16_t.
    const auto index = static_cast<std::uint16_t>(entities.size());
    // In the table first: an entry listed twice on its line finds its entity there.
    entities.push_back(std::move(line.Entity));
    const bool awardOnly = entities.back().AwardOnly;
    const auto claimedByAwardOnly = [this](int entity) { return entities[entity].AwardOnly; };

    // emplace keeps the first entity for a number. It is replaced only when that one is award-only
    // and this one is not, so EntityOfDxcc prefers the entity without '*'.
    const auto [known, added] = entityOfDxcc.emplace(entities.back().Dxcc, index);
    if (!added && claimedByAwardOnly(known->second) && !awardOnly)
        known->second = index;

    for (const CtyEntry& entry : line.Entries) {
        std::int32_t& destination = builder.Value(entry.Key, entry.Exact);
        // An existing value stays unless it points at an award-only entity and this line is not
        // award-only. For example, a prefix listed under a '*' line and later under a plain one
        // moves to the plain one, while a second plain line leaves it with the first.
        if (destination >= 0 &&
            (awardOnly || !claimedByAwardOnly(destinations[destination].Entity)))
            continue;
        destination = static_cast<std::int32_t>(destinations.size());
        destinations.push_back({index, static_cast<std::uint8_t>(entry.CqZone),
                                static_cast<std::uint8_t>(entry.ItuZone), entry.Latitude,
                                entry.Longitude});
    }
}

CallLookup CountryTable::Found(std::int32_t destination) const {
    const Destination& to = destinations[destination];
    return {CallOutcome::Found, to.Entity, to.Latitude, to.Longitude, to.CqZone, to.ItuZone};
}

CallLookup CountryTable::Resolve(std::string_view call) const {
    call = TrimBlanks(call);
    if (call.empty())
        return {CallOutcome::NoCall};
    // A call longer than the buffers gets the default result, UnknownPrefix.
    if (call.size() > kMaxCallLength)
        return {};

    std::array<char, kMaxCallLength> upper;
    std::transform(call.begin(), call.end(), upper.begin(), AsciiUpper);
    const std::string_view whole(upper.data(), call.size());
    // One walk over the whole call gives both its exact entry and its longest prefix. The prefix
    // result is reused below when the key is the call itself.
    CallTrie::Match match = calls.Find(whole);
    if (match.Exact >= 0)
        return Found(match.Exact);

    std::array<char, kMaxCallLength> scratch;
    const CountryKey key = CountryKeyOf(whole, scratch.data());
    if (key.Text.empty())
        return {key.Outcome};
    // A call without '/' is its own key, and its walk is done.
    if (key.Text.data() != whole.data() || key.Text.size() != whole.size())
        match = calls.Find(key.Text);
    if (match.Exact >= 0)
        return Found(match.Exact);
    if (match.LongestPrefix >= 0)
        return Found(match.LongestPrefix);
    return {};
}

int CountryTable::EntityOfDxcc(int dxcc) const {
    const auto known = entityOfDxcc.find(dxcc);
    return known == entityOfDxcc.end() ? -1 : known->second;
}
