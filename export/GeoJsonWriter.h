#pragma once

#include "export/ContactProperties.h"
#include "map/MapModel.h"

#include <string>

// The map's lines and markers as a GeoJSON FeatureCollection, one feature per line of text in
// the order they were added; lines carry "stroke" and "stroke-width", markers their "title".
// Given the log's contacts, each contact's properties (ContactProperties) follow those of its
// line, or of its marker when it has no line. The text is always UTF-8: a log's bytes that are
// not become U+FFFD.
std::string GeoJsonText(const MapModel& map, const LoggedContacts& contacts = {});

// Writes GeoJsonText to `path`. Throws std::runtime_error naming the file and the reason.
void WriteGeoJson(const MapModel& map, const std::string& path,
                  const LoggedContacts& contacts = {});
