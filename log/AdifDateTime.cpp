/*
 * Turns ADIF date and time text into single numbers, YYYYMMDD and HHMMSS, after reading each part
 * with DigitsValue and checking its range.
 */
#include "log/AdifDateTime.h"

#include "log/DecimalDigits.h"

namespace {

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::uint32_t ParseAdifDate(std::string_view text) {
    if (text.size() != 8)
        return 0;
    const int year = DigitsValue(text.substr(0, 4));
    const int month = DigitsValue(text.substr(4, 2));
    const int day = DigitsValue(text.substr(6, 2));
    // The day is checked against the real month length, so "20240229" passes while "20230229"
    // gives 0.
    if (year < 1930 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return 0;
    // For example, 2024, 2 and 29 give 20240000 + 200 + 29 = 20240229.
    return static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
}

std::uint32_t ParseAdifTime(std::string_view text) {
    if (text.size() != 4 && text.size() != 6)
        return NoAdifTime;
    const int hours = DigitsValue(text.substr(0, 2));
    const int minutes = DigitsValue(text.substr(2, 2));
    const int seconds = text.size() == 6 ? DigitsValue(text.substr(4, 2)) : 0;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return NoAdifTime;
    return static_cast<std::uint32_t>(hours * 10000 + minutes * 100 + seconds);
}
