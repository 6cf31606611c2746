#pragma once

#include <cstdint>
#include <string>

// The line colour of a band ("20M", any case), 0x00BBGGRR. Unknown bands are black.
std::uint32_t BandToColor(const std::string& band);
