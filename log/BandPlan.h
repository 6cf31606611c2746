#pragma once

#include <string_view>

// The ADIF band holding a frequency in MHz, named as the scanner stores BAND ("20M", "70CM",
// "1.25M"), or "" outside every band. Both edges belong to the band.
std::string_view BandOfFrequency(double mhz);
