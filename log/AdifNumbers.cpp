#include "log/AdifNumbers.h"

#include "log/DecimalDigits.h"

#include <charconv>
#include <cstdint>

namespace {

// Most frequencies have a few digits, such as "14.074": their digits as a whole number, divided
// by a power of ten, both exact in a double, give the correctly rounded value at once. Answers
// false for anything longer, which from_chars reads.
bool ShortDecimal(std::string_view text, double& value) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (const char c : text) {
        if (c == '.') {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15)
            return false;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += decimals >= 0;
    }
    if (count == 0)
        return false;
    value = static_cast<double>(digits) / kPowersOfTen[decimals < 0 ? 0 : decimals];
    return true;
}

} // namespace

bool ParseFrequency(std::string_view mhz, double& value) {
    double parsed = 0;
    if (ShortDecimal(mhz, parsed)) {
        if (!(parsed > 0))
            return false;
        value = parsed;
        return true;
    }
    // from_chars alone would also take a minus sign, "inf" and "nan".
    if (mhz.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    const char* end = mhz.data() + mhz.size();
    const auto result = std::from_chars(mhz.data(), end, parsed, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != end || !(parsed > 0))
        return false;
    value = parsed;
    return true;
}

int ParseAdifInteger(std::string_view text, int min, int max) {
    const int value = DigitsValue(text);
    return value >= min && value <= max ? value : -1;
}
