/*
 * Reduces a call sign to the text its country is looked up by. CountryKeyOf splits the call at
 * '/', drops empty parts and operating modifiers, and stops with no key at /MM or /AM. It keeps at
 * most the first two remaining parts. Then it either moves the call into the call area of a lone
 * digit, through InCallArea writing into the caller's scratch buffer, or takes the shorter part as
 * a prefix. The returned view points into the call or into scratch, so both must outlive it.
 */
#include "country/CountryKey.h"

#include <algorithm>
#include <array>

namespace {

// Portable, mobile, low power, lighthouse, repeater, Jamboree and the like: said of how
// the station operates, not where.
constexpr std::array<std::string_view, 9> IgnoredModifiers = {"P", "M",  "QRP", "QRPP", "A",
                                                              "B", "LH", "R",   "J"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSingleDigit(std::string_view part) {
    return part.size() == 1 && IsDigit(part[0]);
}

// `call` with its last run of digits replaced by `digit`, written to `scratch`; `call` as it
// is when it has no digit.
std::string_view InCallArea(std::string_view call, char digit, char* scratch) {
    const auto isDigit = [](char c) { return IsDigit(c); };
    // runEnd is the last digit, found from the end, and runStart is the first non-digit before it.
    // For "UA1ABC" and '9': "UA" is copied, '9' is written, then "ABC" follows, giving "UA9ABC".
    // The whole run becomes one digit, so the output is never longer than the call.
    const auto runEnd = std::find_if(call.rbegin(), call.rend(), isDigit);
    if (runEnd == call.rend())
        return call;
    const auto runStart = std::find_if_not(runEnd, call.rend(), isDigit);
    char* out = std::copy(call.begin(), runStart.base(), scratch);
    *out++ = digit;
    out = std::copy(runEnd.base(), call.end(), out);
    return {scratch, static_cast<std::size_t>(out - scratch)};
}

} // namespace

CountryKey CountryKeyOf(std::string_view call, char* scratch) {
    std::array<std::string_view, 2> kept;
    std::size_t keptCount = 0;
    // `<=` lets the part after the last '/' be read, including an empty one when the call ends in
    // '/'; empty parts are dropped below.
    for (std::size_t start = 0; start <= call.size();) {
        const std::size_t end = std::min(call.find('/', start), call.size());
        const std::string_view part = call.substr(start, end - start);
        const bool modifierPlace = start > 0;
        start = end + 1;
        if (modifierPlace && part == "MM")
            return {{}, CallOutcome::MaritimeMobile};
        if (modifierPlace && part == "AM")
            return {{}, CallOutcome::AeronauticalMobile};
        const bool ignored =
            part.empty() ||
            (modifierPlace && std::find(IgnoredModifiers.begin(), IgnoredModifiers.end(), part) !=
                                  IgnoredModifiers.end());
        // Only the first two kept parts count; a third or later one is passed over.
        if (!ignored && keptCount < kept.size())
            kept[keptCount++] = part;
    }
    if (keptCount == 0)
        return {{}, CallOutcome::UnknownPrefix};
    if (keptCount == 1)
        return {kept[0]};
    // The digit after the call is tried first: "UA1ABC/9" is looked up as "UA9ABC".
    if (IsSingleDigit(kept[1]))
        return {InCallArea(kept[0], kept[1][0], scratch)};
    if (IsSingleDigit(kept[0]))
        return {InCallArea(kept[1], kept[0][0], scratch)};
    // The shorter part is the prefix, and on a tie the first part wins: "KH6/W1AW" and "W1AW/KH6"
    // both give "KH6".
    return {kept[1].size() < kept[0].size() ? kept[1] : kept[0]};
}
