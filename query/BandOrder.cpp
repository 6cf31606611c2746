#include "query/BandOrder.h"

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// The wavelength in metres the name gives, or a negative number for a name that gives none.
double WavelengthMetres(std::string_view band) {
    if (band == "SUBMM")
        return 0;
    const std::size_t unit = band.find_first_not_of("0123456789.");
    if (unit == 0 || unit == std::string_view::npos)
        return -1;
    const std::string digits(band.substr(0, unit));
    char* end = nullptr;
    const double length = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size() || !(length > 0))
        return -1;
    const std::string_view suffix = band.substr(unit);
    if (suffix == "M")
        return length;
    if (suffix == "CM")
        return length / 100;
    return suffix == "MM" ? length / 1000 : -1;
}

} // namespace

bool BandBefore(std::string_view a, std::string_view b) {
    const double wa = WavelengthMetres(a), wb = WavelengthMetres(b);
    // Longer waves first; unknown names (negative) last.
    return std::make_tuple(wa < 0, -wa, a) < std::make_tuple(wb < 0, -wb, b);
}
