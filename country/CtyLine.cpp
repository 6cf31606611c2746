/*
 * Parses one cty.csv line into an entity and its entries. ReadCtyLine splits the line at commas
 * into exactly ten trimmed fields and checks each one, numbers through NumberIn with a range per
 * field. It then splits the last field at blanks into tokens. ReadEntry separates each token into
 * its '=' mark, key and annotations. Each entry starts from the entity's zones and position, so
 * annotations only override them. Every problem is thrown as std::runtime_error quoting a short
 * piece of the text. Entry keys are views into `line`, so the line's text must outlive the result.
 */
#include "country/CtyLine.h"

#include "country/CallTrie.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t FieldCount = 10;
constexpr std::array<std::string_view, 7> Continents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

// A piece of the line for a message, cut short: the line may be anything.
std::string Quoted(std::string_view text) {
    constexpr std::size_t Longest = 40;
    // At most 40 characters are quoted: a 50-character field shows its first 40 followed by
    // "...'".
    return "'" + std::string(text.substr(0, Longest)) + (text.size() > Longest ? "...'" : "'");
}

[[noreturn]] void Fail(const char* what, std::string_view text) {
    throw std::runtime_error(std::string("bad ") + what + " " + Quoted(text));
}

template <typename Number>
Number NumberIn(std::string_view text, const char* what, Number low, Number high) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Rejects empty text, text with anything after the number such as "12a", and values outside
    // [low, high]. from_chars takes no leading '+' or blank, so such text fails too. For doubles,
    // the negated range test also rejects a parsed NaN.
    if (text.empty() || error != std::errc() || stop != end || !(value >= low && value <= high))
        Fail(what, text);
    return value;
}

int CqZone(std::string_view text) {
    return NumberIn(text, "CQ zone", 1, 40);
}

int ItuZone(std::string_view text) {
    return NumberIn(text, "ITU zone", 1, 90);
}

double Latitude(std::string_view text) {
    return NumberIn(text, "latitude", -90.0, 90.0);
}

// The file counts longitude west positive. (Subtracting from 0 keeps the prime meridian +0.)
double EastLongitude(std::string_view westText) {
    // "75" (west) gives -75 east. Writing -x would turn "0" into -0.
    return 0.0 - NumberIn(westText, "longitude", -180.0, 180.0);
}

void CheckUtcOffset(std::string_view text) {
    // The offset is only validated; its value is not kept.
    NumberIn(text, "UTC offset", -14.0, 14.0);
}

std::string_view Continent(std::string_view text) {
    if (std::find(Continents.begin(), Continents.end(), text) == Continents.end())
        Fail("continent", text);
    return text;
}

// Reads the annotations that follow an entry's key, such as "(23)[42]".
void ReadAnnotations(std::string_view text, CtyEntry& entry) {
    while (!text.empty()) {
        constexpr std::string_view Openers = "([<{~", Closers = ")]>}~";
        const char open = text[0];
        const std::size_t kind = Openers.find(open);
        // For a character that is no opener, kind is npos and so is end, and the annotation fails.
        // '~' closes with itself, so the search starts after the opener. For "(23)[42]": end is 3,
        // inside is "23", and four characters are removed, leaving "[42]".
        const std::size_t end = kind == std::string_view::npos ? kind : text.find(Closers[kind], 1);
        if (end == std::string_view::npos)
            Fail("annotation", text);
        const std::string_view inside = text.substr(1, end - 1);
        switch (open) {
        case '(':
            entry.CqZone = CqZone(inside);
            break;
        case '[':
            entry.ItuZone = ItuZone(inside);
            break;
        case '<': {
            const std::size_t slash = inside.find('/');
            if (slash == std::string_view::npos)
                Fail("position", inside);
            entry.Latitude = Latitude(inside.substr(0, slash));
            entry.Longitude = EastLongitude(inside.substr(slash + 1));
            break;
        }
        case '{':
            Continent(inside);
            break;
        // Only '~' reaches here, since any other opener has already failed.
        default:
            CheckUtcOffset(inside);
        }
        text.remove_prefix(end + 1);
    }
}

CtyEntry ReadEntry(std::string_view token, const CountryEntity& entity) {
    // The entity's zones and position are the defaults, overridden only by annotations.
    CtyEntry entry{{}, false, entity.CqZone, entity.ItuZone, entity.Latitude, entity.Longitude};
    std::string_view key = token;
    if (!key.empty() && key[0] == '=') {
        entry.Exact = true;
        key.remove_prefix(1);
    }
    // The key ends at the first character without a code, and the rest is annotations. For
    // "=K1ABC(5)", Exact is set, the key is "K1ABC" and the annotation is "(5)".
    const std::size_t keyEnd =
        std::find_if(key.begin(), key.end(), [](char c) { return CallTrie::CodeOf(c) < 0; }) -
        key.begin();
    // A token that is only "=", or that starts with an annotation, has no key.
    if (keyEnd == 0)
        Fail("prefix or call", token);
    ReadAnnotations(key.substr(keyEnd), entry);
    entry.Key = key.substr(0, keyEnd);
    return entry;
}

} // namespace

CtyLine ReadCtyLine(std::string_view line) {
    std::array<std::string_view, FieldCount> fields;
    std::size_t count = 0;
    // count grows once per field. `<=` counts an empty field after a trailing comma. An eleventh
    // field throws before it is stored, so fields is never overrun.
    for (std::size_t start = 0; start <= line.size(); ++count) {
        const std::size_t end = std::min(line.find(',', start), line.size());
        if (count == FieldCount)
            throw std::runtime_error("more than " + std::to_string(FieldCount) + " fields");
        fields[count] = TrimBlanks(line.substr(start, end - start));
        start = end + 1;
    }
    if (count < FieldCount)
        throw std::runtime_error(std::to_string(count) + " fields instead of " +
                                 std::to_string(FieldCount));

    CtyLine result;
    CountryEntity& entity = result.Entity;
    std::string_view primary = fields[0];
    // A leading '*' marks an award-only part and is not part of the prefix.
    entity.AwardOnly = !primary.empty() && primary[0] == '*';
    if (entity.AwardOnly)
        primary.remove_prefix(1);
    if (primary.empty())
        Fail("primary prefix", fields[0]);
    if (fields[1].empty())
        Fail("name", fields[1]);
    entity.PrimaryPrefix = primary;
    entity.Name = fields[1];
    entity.Dxcc = NumberIn(fields[2], "DXCC number", 0, 9999);
    entity.Continent = Continent(fields[3]);
    entity.CqZone = CqZone(fields[4]);
    entity.ItuZone = ItuZone(fields[5]);
    entity.Latitude = Latitude(fields[6]);
    entity.Longitude = EastLongitude(fields[7]);
    CheckUtcOffset(fields[8]);

    std::string_view entries = fields[9];
    // After trimming, the last field must end in ';'. The ';' is removed before the entries are
    // split.
    if (entries.empty() || entries.back() != ';')
        throw std::runtime_error("no ';' at the end of the line");
    entries.remove_suffix(1);
    for (std::size_t start = 0; start < entries.size();) {
        const std::size_t end = std::min(entries.find_first_of(" \t", start), entries.size());
        // Runs of blanks give empty tokens, which are skipped.
        if (end > start)
            result.Entries.push_back(ReadEntry(entries.substr(start, end - start), entity));
        start = end + 1;
    }
    return result;
}
