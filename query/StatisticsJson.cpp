/*
 * Writes a Statistics as one line of JSON by appending to a single string in a fixed key order.
 * AppendString quotes and escapes text, and AppendKey adds the separator before every key but an
 * object's first. AppendCounts writes a map as an object, turning each key into text with the
 * function it is given.
 */
#include "query/StatisticsJson.h"

#include "text/TextDecoding.h"

#include <charconv>
#include <cstdio>

namespace {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : ValidUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            // c is below 0x20 and not negative here, so the cast keeps its value; the six
            // characters of the escape and the terminator fit in 8 bytes.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// `first` must be true only for an object's first key, or the object would open with a comma.
void AppendKey(std::string& out, std::string_view key, bool first) {
    if (!first)
        out += ", ";
    AppendString(out, key);
    out += ": ";
}

template <typename Counts, typename KeyText>
void AppendCounts(std::string& out, const Counts& counts, KeyText keyText) {
    out += '{';
    bool first = true;
    for (const auto& [key, count] : counts) {
        AppendKey(out, keyText(key), first);
        out += std::to_string(count);
        first = false;
    }
    out += '}';
}

// Only ASCII letters change, so "20M" becomes "20m" and other bytes of a band name stay as they
// are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string StatisticsJson(const Statistics& statistics) {
    std::string out = "{\"contacts\": " + std::to_string(statistics.Contacts) +
                      ", \"placed\": " + std::to_string(statistics.Placed) + ", \"bands\": {";
    bool first = true;
    for (const BandStatistics& band : statistics.Bands) {
        AppendKey(out, Lower(band.Band), first);
        out += "{\"contacts\": " + std::to_string(band.Contacts) +
               ", \"squares\": " + std::to_string(band.Squares) +
               ", \"dxcc\": " + std::to_string(band.Dxcc) + "}";
        first = false;
    }
    out += "}, \"modes\": ";
    AppendCounts(out, statistics.Modes, [](const std::string& mode) { return mode; });
    out += ", \"squares\": " + std::to_string(statistics.Squares) +
           ", \"dxcc\": " + std::to_string(statistics.Dxcc) + ", \"continents\": ";
    AppendCounts(out, statistics.Continents, [](const std::string& name) { return name; });
    out += ", \"years\": ";
    // The map orders years numerically; they are written as quoted text because JSON keys are
    // strings.
    AppendCounts(out, statistics.Years, [](std::uint32_t year) { return std::to_string(year); });
    out += ", \"farthest\": ";
    if (statistics.Farthest) {
        // to_chars: a decimal point whatever the locale, which the window's Qt sets from the user's.
        char km[32];
        // Fixed notation with one decimal: 1234.56 is written 1234.6. to_chars writes no
        // terminator, so the text is appended up to written.ptr.
        const auto written = std::to_chars(km, km + sizeof km, statistics.Farthest->Km,
                                           std::chars_format::fixed, 1);
        out += "{\"call\": ";
        AppendString(out, statistics.Farthest->Call);
        out += ", \"km\": ";
        out.append(km, written.ptr);
        out += '}';
    } else {
        out += "null";
    }
    return out + '}';
}
