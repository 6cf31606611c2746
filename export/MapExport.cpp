/*
 * Picks the writer from the path's extension and hands the map to it. ExportFormatOf compares the
 * lower-cased suffix. ExportMap turns the path into its file-name bytes before passing it on, and
 * calls `picture` only for a PNG.
 */
#include "export/MapExport.h"

#include "export/GeoJsonWriter.h"
#include "export/KmlWriter.h"
#include "export/MapSnapshot.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

ExportFormat ExportFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("geojson") || suffix == QLatin1String("json"))
        return ExportFormat::GeoJson;
    if (suffix == QLatin1String("kml"))
        return ExportFormat::Kml;
    if (suffix == QLatin1String("png"))
        return ExportFormat::Png;
    // The message shows the suffix with a dot in its original case, or empty quotes when the path
    // has no suffix.
    const QString shown = suffix.isEmpty() ? QString() : "." + QFileInfo(path).suffix();
    throw std::runtime_error("Unknown export format \"" + shown.toStdString() + "\" for " +
                             path.toStdString() + " (use .geojson, .json, .kml or .png)");
}

void ExportMap(const MapModel& map, const QString& path, const std::string& documentName,
               const std::function<QImage()>& picture, const LoggedContacts& contacts) {
    // encodeName gives the bytes the file system uses for this name, which the std::string writers
    // need.
    const std::string file = QFile::encodeName(path).toStdString();
    switch (ExportFormatOf(path)) {
    case ExportFormat::GeoJson:
        WriteGeoJson(map, file, contacts);
        break;
    case ExportFormat::Kml:
        WriteKml(map, documentName, file, contacts);
        break;
    case ExportFormat::Png: {
        QImage image;
        // A failure while drawing is thrown again with the file's path before its message.
        // WritePng's own errors pass through unchanged.
        try {
            image = picture();
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot draw " + path.toStdString() + ": " + error.what());
        }
        WritePng(image, file);
        break;
    }
    }
}
