#pragma once

#include "export/ContactProperties.h"
#include "map/MapModel.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>

enum class ExportFormat { GeoJson, Kml, Png };

// The format a file name asks for by its extension, in any case: .geojson or .json, .kml, .png.
// Throws std::runtime_error naming the file for any other.
ExportFormat ExportFormatOf(const QString& path);

// Writes the map to `path` in the format its extension asks for. `documentName` names the KML
// document; `picture` is called for a PNG only. GeoJSON and KML describe the contacts of
// `contacts` (see GeoJsonText). Throws std::runtime_error naming the file and the problem.
void ExportMap(const MapModel& map, const QString& path, const std::string& documentName,
               const std::function<QImage()>& picture, const LoggedContacts& contacts = {});
