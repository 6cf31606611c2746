#pragma once

#include "geo/Maidenhead.h"

#include <string>

// Haversine distance in metres on a sphere of the equatorial radius.
double GreatCircleDistance(const LatLon& from, const LatLon& to);

// The initial great-circle course from `from` to `to`, in degrees clockwise from north, 0-360.
double InitialBearing(const LatLon& from, const LatLon& to);

// "587 km" or "365 mi", the fraction dropped.
std::string FormatDistance(double metres, bool miles);
