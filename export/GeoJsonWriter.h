#pragma once

#include "map/MapModel.h"

#include <string>

// The map's lines and markers as a GeoJSON FeatureCollection, one feature per line of text in
// the order they were added; lines carry "stroke" and "stroke-width", markers their "title".
// The text is always UTF-8: a title's bytes that are not become U+FFFD.
std::string GeoJsonText(const MapModel& map);

// Writes GeoJsonText to `path`. Throws std::runtime_error naming the file and the reason.
void WriteGeoJson(const MapModel& map, const std::string& path);
