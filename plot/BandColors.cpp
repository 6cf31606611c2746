#include "plot/BandColors.h"

#include <string_view>

namespace {

// A band name of up to four characters and its length as one number, so that finding a band
// takes one comparison per entry; the caller lowers the case first.
constexpr std::uint64_t BandKey(std::string_view name) {
    std::uint64_t key = name.size();
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i + 1));
    return key;
}

struct BandColor {
    std::uint64_t key;
    std::uint32_t color;
    constexpr BandColor(std::string_view band, std::uint32_t bgr)
        : key(BandKey(band)), color(bgr) {}
};

// Colours in 0x00BBGGRR: the classic sixteen-colour palette, one per HF band.
constexpr BandColor kBandColors[] = {
    {"6m", 0x000080},  {"10m", 0x008000}, {"12m", 0x008080},  {"15m", 0x800000},
    {"17m", 0x800080}, {"20m", 0x808000}, {"30m", 0x808080},  {"40m", 0x0000FF},
    {"60m", 0x00FF00}, {"80m", 0xFF0000}, {"160m", 0xFF00FF},
};

} // namespace

std::uint32_t BandToColor(const std::string& band) {
    if (band.size() > 4)
        return 0;
    char lower[4] = {};
    for (std::size_t i = 0; i < band.size(); ++i) {
        const char c = band[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::uint64_t key = BandKey(std::string_view(lower, band.size()));
    for (const BandColor& entry : kBandColors)
        if (entry.key == key)
            return entry.color;
    return 0;
}
