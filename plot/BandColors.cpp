#include "plot/BandColors.h"

#include <cstring>

namespace {

struct BandColor {
    const char* band;
    std::uint32_t color;
};

// Colours in 0x00BBGGRR: the classic sixteen-colour palette, one per HF band.
constexpr BandColor kBandColors[] = {
    {"6m", 0x000080},    {"10m", 0x008000},   {"12m", 0x008080},  {"15m", 0x800000},
    {"17m", 0x800080},   {"20m", 0x808000},   {"30m", 0x808080},  {"40m", 0x0000FF},
    {"60m", 0x00FF00},   {"80m", 0xFF0000},   {"160m", 0xFF00FF},
};

} // namespace

std::uint32_t BandToColor(const std::string& band) {
    if (band.size() > 4)
        return 0;
    char lower[5] = {};
    for (std::size_t i = 0; i < band.size(); ++i) {
        const char c = band[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const BandColor& entry : kBandColors) {
        if (std::strlen(entry.band) == band.size() &&
            std::memcmp(entry.band, lower, band.size()) == 0)
            return entry.color;
    }
    return 0;
}
