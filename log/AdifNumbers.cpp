#include "log/AdifNumbers.h"

#include "log/DecimalDigits.h"

#include <charconv>

bool ParseFrequency(std::string_view mhz, double& value) {
    // from_chars alone would also take a minus sign, "inf" and "nan".
    if (mhz.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    const char* end = mhz.data() + mhz.size();
    double parsed = 0;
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
