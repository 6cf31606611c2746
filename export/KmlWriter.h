#pragma once

#include "export/ContactProperties.h"
#include "map/MapModel.h"

#include <string>

// The map's lines and markers as KML 2.2 for Google Earth: a Document called `documentName`
// with one line style per colour and width, then a Placemark per line (LineString) and per
// marker (Point named after its title), in the order they were added. Given the log's
// contacts, a contact's Placemark that GeoJsonText would describe holds its properties as
// ExtendedData. The text is always well-formed XML 1.0 in UTF-8: bytes that are not UTF-8, and
// characters XML cannot hold, become U+FFFD.
std::string KmlText(const MapModel& map, const std::string& documentName,
                    const LoggedContacts& contacts = {});

// Writes KmlText to `path`. Throws std::runtime_error naming the file and the reason.
void WriteKml(const MapModel& map, const std::string& documentName, const std::string& path,
              const LoggedContacts& contacts = {});
