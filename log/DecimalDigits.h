#pragma once

#include <climits>
#include <string_view>

// The value of a run of ASCII digits, or -1 when `digits` is empty, holds anything else or
// stands for more than an int holds. Leading zeros are allowed: ADIF fields have fixed widths.
inline int DigitsValue(std::string_view digits) {
    if (digits.empty())
        return -1;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || value > (INT_MAX - 9) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
