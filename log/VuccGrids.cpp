#include "log/VuccGrids.h"

#include "text/Blanks.h"

#include <cmath>
#include <string>

namespace {

constexpr std::size_t MostSquares = 4;

double WrapLongitude(double lon) {
    return lon - 360.0 * std::floor((lon + 180.0) / 360.0);
}

// Squares share an edge or a corner when their centres are at most one square apart on each axis.
bool AreNeighbours(const LatLon& a, double aLonOffset, const LatLon& b, double bLonOffset) {
    const double dLat = std::abs(a.Lat - b.Lat), dLon = std::abs(aLonOffset - bLonOffset);
    return dLat <= 1 && dLon <= 2 && (dLat > 0 || dLon > 0);
}

} // namespace

bool VuccPosition(std::string_view vuccGrids, LatLon& centre) {
    LatLon squares[MostSquares];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t comma = vuccGrids.find(',', start);
        const std::string_view square = TrimBlanks(vuccGrids.substr(start, comma - start));
        if (count == MostSquares || square.size() != 4 ||
            !GridToLatLon(std::string(square), squares[count]))
            return false;
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != 2 && count != 4)
        return false;

    // Longitudes are measured from the first square, so that squares on both sides of the 180°
    // meridian are neighbours and average where they meet instead of across the world.
    double lonOffsets[MostSquares];
    double latSum = 0, lonOffsetSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lonOffsets[i] = WrapLongitude(squares[i].Lon - squares[0].Lon);
        for (std::size_t j = 0; j < i; ++j)
            if (!AreNeighbours(squares[i], lonOffsets[i], squares[j], lonOffsets[j]))
                return false;
        latSum += squares[i].Lat;
        lonOffsetSum += lonOffsets[i];
    }
    centre = {latSum / count, WrapLongitude(squares[0].Lon + lonOffsetSum / count)};
    return true;
}
