/*
 * Converts between Maidenhead squares and latitude/longitude. GridToLatLon checks the shape first,
 * then uses separate formulas for 4- and 6-character squares to reach a point near the centre.
 * LatLonToGrid rejects NaN and out-of-range input and builds a 6-character square from the
 * position shifted to 0..180 and 0..360.
 */
#include "geo/Maidenhead.h"

#include "text/AsciiCase.h"

#include <cmath>

namespace {

bool InRange(char c, char first, char last) {
    return c >= first && c <= last;
}

bool IsGridSquare(const std::string& g) {
    if (g.size() != 4 && g.size() != 6)
        return false;
    if (!InRange(AsciiUpper(g[0]), 'A', 'R') || !InRange(AsciiUpper(g[1]), 'A', 'R') ||
        !InRange(g[2], '0', '9') || !InRange(g[3], '0', '9'))
        return false;
    return g.size() == 4 ||
           (InRange(AsciiUpper(g[4]), 'A', 'X') && InRange(AsciiUpper(g[5]), 'A', 'X'));
}

// The arithmetic below keeps the short decimal constants and the order of operations on
// purpose: the positions it yields are what users have always seen for a square.
LatLon Grid4ToLatLon(const std::string& g) {
    const int c1 = AsciiUpper(g[0]), c2 = AsciiUpper(g[1]);
    const int d3 = g[2] - '0', d4 = g[3] - '0';
    // c2 is an ASCII code, so 10 * c2 - 650 is ten degrees per letter from A. For "FN31": lat =
    // 780 + 1 - 650 + 0.5 - 90 = 41.5, and lon = 1400 + 6 - 1479 = -73.
    double lat = static_cast<double>(10 * c2 + d4 - 650);
    lat = lat + 0.5;
    lat = lat + -90.0;
    const double lon = static_cast<double>(20 * c1 + 2 * d3 - 1479);
    return {lat, lon};
}

LatLon Grid6ToLatLon(const std::string& g) {
    const int c1 = AsciiUpper(g[0]), c2 = AsciiUpper(g[1]);
    const int d3 = g[2] - '0', d4 = g[3] - '0';
    const int s5 = AsciiUpper(g[4]) - 64, s6 = AsciiUpper(g[5]) - 64;
    // s5 and s6 count A as 1, and the constants are 1/24 degree, less half of it, so that the
    // result lands mid-subsquare. "FN31pr" gives about 41.729 and -72.708.
    double lat = s6 * 0.041666;
    lat = lat + static_cast<double>(10 * c2 + d4 - 650);
    lat = lat + -0.0208333;
    lat = lat + -90.0;
    double lon = s5 * 0.083333;
    lon = lon + static_cast<double>(20 * c1 + 2 * d3 - 1300);
    lon = lon + -0.041666;
    lon = lon + -180.0;
    return {lat, lon};
}

} // namespace

bool GridToLatLon(const std::string& grid, LatLon& point) {
    if (!IsGridSquare(grid))
        return false;
    point = grid.size() == 4 ? Grid4ToLatLon(grid) : Grid6ToLatLon(grid);
    return true;
}

std::string LatLonToGrid(double latitude, double longitude) {
    if (std::isnan(latitude) || std::isnan(longitude) || latitude > 90 || latitude < -90 ||
        longitude < -180 || longitude > 180)
        return "ERROR";
    static const char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
    static const char lower[] = "abcdefghijklmnopqrstuvwx";
    const double a = latitude + 90;
    const double b = longitude + 180;
    // The north pole and the antimeridian belong to the last square, not to a field S.
    const auto clamp = [](int v, int last) { return v > last ? last : v; };

    // Tracing 41.729, -72.708: a = 131.729 and b = 107.292 give fields 5 (F) and 13 (N), digits 3
    // and 1, and subsquares trunc(1.292 * 12) = 15 (p) and trunc(0.729 * 24) = 17 (r), so
    // "FN31pr".
    const int squareLon = static_cast<int>(std::trunc(b * 0.5));
    const int squareLat = static_cast<int>(std::trunc(a));
    const int fieldLon = clamp(static_cast<int>(std::trunc(b / 20)), 17);
    const int fieldLat = clamp(static_cast<int>(std::trunc(a / 10)), 17);
    int digitLon = squareLon % 10, digitLat = squareLat % 10;
    int subLon = static_cast<int>(std::trunc((b - 2 * squareLon) * 60 / 5));
    int subLat = static_cast<int>(std::trunc((a - squareLat) * 60 / 2.5));
    // At exactly 180 east, squareLon is 180, and its digit and subsquare would be 0; the override
    // keeps the point in the last square.
    if (b >= 360) {
        digitLon = 9;
        subLon = 23;
    }
    if (a >= 180) {
        digitLat = 9;
        subLat = 23;
    }
    std::string grid(6, ' ');
    grid[0] = upper[fieldLon];
    grid[1] = upper[fieldLat];
    grid[2] = static_cast<char>('0' + digitLon);
    grid[3] = static_cast<char>('0' + digitLat);
    grid[4] = lower[clamp(subLon, 23)];
    grid[5] = lower[clamp(subLat, 23)];
    return grid;
}
