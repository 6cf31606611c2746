/*
 * Spherical geometry for the plot: the distance and initial bearing between two points given in
 * degrees, and the text of a distance in whole kilometres or miles.
 */
#include "plot/Distance.h"

#include <cmath>

namespace {
constexpr double kEarthRadius = 6378137.0;
constexpr double kRadiansPerDegree = M_PI / 180.0;
constexpr double kMetresPerMile = 1609.344;
} // namespace

double GreatCircleDistance(const LatLon& from, const LatLon& to) {
    const double phi1 = from.Lat * kRadiansPerDegree;
    const double phi2 = to.Lat * kRadiansPerDegree;
    const double dPhi = (to.Lat - from.Lat) * kRadiansPerDegree;
    const double dLambda = (to.Lon - from.Lon) * kRadiansPerDegree;
    const double sinPhi = std::sin(dPhi / 2);
    const double sinLambda = std::sin(dLambda / 2);
    // a is the haversine of the central angle; equal points give a = 0, so c = 0 and the distance
    // is 0.
    const double a = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return kEarthRadius * c;
}

double InitialBearing(const LatLon& from, const LatLon& to) {
    const double phi1 = from.Lat * kRadiansPerDegree, phi2 = to.Lat * kRadiansPerDegree;
    const double dLambda = (to.Lon - from.Lon) * kRadiansPerDegree;
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    // atan2 gives -180 to 180 degrees; adding 360 before fmod maps, for example, -90 to 270 and
    // keeps 90 at 90.
    return std::fmod(std::atan2(y, x) / kRadiansPerDegree + 360.0, 360.0);
}

std::string FormatDistance(double metres, bool miles) {
    // For example, 587,900 m gives 587.9 km, written "587 km", or about 365.3 mi, written "365
    // mi".
    const double units = miles ? metres / kMetresPerMile : metres / 1000.0;
    // Truncation toward zero, kept in the range of the integer it is written as.
    const double clamped =
        std::isnan(units) ? 0.0 : std::fmax(-2147483648.0, std::fmin(units, 2147483647.0));
    std::string text = std::to_string(static_cast<int>(clamped));
    text += miles ? " mi" : " km";
    return text;
}
