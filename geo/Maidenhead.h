#pragma once

#include <string>

// A position in decimal degrees, north and east positive.
struct LatLon {
    double Lat;
    double Lon;
};

// Converts a 4- or 6-character Maidenhead square (any letter case) to a point near its
// centre. Answers false and leaves `point` alone for anything that is not such a square.
bool GridToLatLon(const std::string& grid, LatLon& point);

// The 6-character square holding the point (field letters upper case, subsquare lower
// case), or "ERROR" outside -90..90 / -180..180 or for a value that is not a number.
std::string LatLonToGrid(double latitude, double longitude);
