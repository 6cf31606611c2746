/*
 * Reads an ADIF position as degrees, after checking the fixed layout, the hemisphere letter and
 * each digit group.
 */
#include "log/AdifLocation.h"

#include "log/DecimalDigits.h"
#include "text/AsciiCase.h"

bool ParseAdifLocation(std::string_view text, bool latitude, double& degrees) {
    if (text.size() != 11 || text[4] != ' ' || text[7] != '.')
        return false;
    const char hemisphere = AsciiUpper(text[0]);
    const char negative = latitude ? 'S' : 'W';
    if (hemisphere != (latitude ? 'N' : 'E') && hemisphere != negative)
        return false;
    const int whole = DigitsValue(text.substr(1, 3));
    const int minutes = DigitsValue(text.substr(5, 2));
    const int thousandths = DigitsValue(text.substr(8, 3));
    if (whole < 0 || minutes < 0 || minutes >= 60 || thousandths < 0)
        return false;
    const int limit = latitude ? 90 : 180;
    if (whole > limit || (whole == limit && (minutes > 0 || thousandths > 0)))
        return false;
    // Whole thousandths of a minute, divided once: one rounding, so 30.000 is exactly half a degree.
    const double value = whole + (minutes * 1000 + thousandths) / 60000.0;
    degrees = hemisphere == negative ? -value : value;
    return true;
}
