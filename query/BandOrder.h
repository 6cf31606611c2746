#pragma once

#include <string_view>

// Whether band `a` lies below band `b` in frequency. ADIF band names give their wavelength
// ("160M", "70CM", "1.25CM", "SUBMM"), which orders them without a table of frequencies; a name
// that is not a wavelength comes after every band, by name.
bool BandBefore(std::string_view a, std::string_view b);
