#pragma once

#include "query/WorkedSquares.h"

#include <string>
#include <vector>

// The worked squares as a GeoJSON FeatureCollection: a Polygon per square (its corners,
// counter-clockwise, the ring closed) with the properties `square`, `contacts`, `confirmed` and
// `bands` (lower case, by frequency).
std::string SquaresGeoJsonText(const std::vector<WorkedSquare>& squares);
