// Grid square conversions: any bytes as a square, any pair of doubles as a point.
#include "FuzzCheck.h"
#include "geo/Maidenhead.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// How LatLonToGrid writes a square: field letters upper case, subsquare lower case.
std::string Canonical(const std::string& grid) {
    std::string out = grid;
    out[0] = Upper(out[0]);
    out[1] = Upper(out[1]);
    for (std::size_t i = 4; i < out.size(); ++i)
        out[i] = Lower(out[i]);
    return out;
}

std::string Describe(double lat, double lon) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", lat, lon);
    return text;
}

void CheckSquare(const std::string& grid) {
    LatLon point{};
    if (!GridToLatLon(grid, point))
        return;
    if (grid.size() != 4 && grid.size() != 6)
        Fail("GridToLatLon accepted \"" + grid + "\"");
    if (!(point.Lat > -90 && point.Lat < 90 && point.Lon > -180 && point.Lon < 180))
        Fail("\"" + grid + "\" lies at " + Describe(point.Lat, point.Lon));
    const std::string back = LatLonToGrid(point.Lat, point.Lon);
    if (back.compare(0, grid.size(), Canonical(grid)) != 0)
        Fail("\"" + grid + "\" comes back as \"" + back + "\"");
}

// Every valid 6-character square, in any letter case, from six bytes.
std::string SquareFrom(const std::uint8_t* b) {
    std::string grid(6, ' ');
    const auto letter = [](std::uint8_t byte, int count) {
        const char c = static_cast<char>('A' + (byte & 0x7F) % count);
        return (byte & 0x80) ? Lower(c) : c;
    };
    grid[0] = letter(b[0], 18);
    grid[1] = letter(b[1], 18);
    grid[2] = static_cast<char>('0' + b[2] % 10);
    grid[3] = static_cast<char>('0' + b[3] % 10);
    grid[4] = letter(b[4], 24);
    grid[5] = letter(b[5], 24);
    return grid;
}

void CheckPoint(double lat, double lon) {
    const std::string grid = LatLonToGrid(lat, lon);
    const bool inside = lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180; // false for NaN
    if (!inside) {
        if (grid != "ERROR")
            Fail(Describe(lat, lon) + " gives \"" + grid + "\"");
        return;
    }
    LatLon centre{};
    if (grid.size() != 6 || !GridToLatLon(grid, centre))
        Fail(Describe(lat, lon) + " gives \"" + grid + "\", which is not a square");
    // Half a subsquare, and the error of the short constants in GridToLatLon.
    const double slack = 1e-4;
    if (std::abs(lat - centre.Lat) > 2.5 / 120 + slack ||
        std::abs(lon - centre.Lon) > 5.0 / 120 + slack)
        Fail(Describe(lat, lon) + " is not in \"" + grid + "\" around " +
             Describe(centre.Lat, centre.Lon));
}

// Spreads a word over [first, last], both ends included.
double Spread(std::uint64_t word, double first, double last) {
    return first +
           (last - first) * (static_cast<double>(word) /
                             static_cast<double>(std::numeric_limits<std::uint64_t>::max()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckSquare(std::string(reinterpret_cast<const char*>(data), size));
    if (size >= 6)
        CheckSquare(SquareFrom(data));
    if (size >= 16) {
        // The bytes as they are (NaN, infinities, huge and tiny values), then spread over the
        // globe so that most points are real ones.
        double lat, lon;
        std::memcpy(&lat, data, 8);
        std::memcpy(&lon, data + 8, 8);
        CheckPoint(lat, lon);
        std::uint64_t a, b;
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, 8);
        CheckPoint(Spread(a, -90, 90), Spread(b, -180, 180));
    }
    return 0;
}
