/*
 * Shows a save dialog with three file types and, when the typed name lacks an extension, adds the
 * one the chosen type names.
 */
#include "export/ExportDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString AskExportPath(QWidget* parent, const QString& suggestion) {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        parent, QFileDialog::tr("Export map"), suggestion,
        QFileDialog::tr("GeoJSON (*.geojson);;KML (*.kml);;PNG image (*.png)"), &filter);
    // A cancel gives an empty path, and a name that already has a suffix is returned as typed.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // Takes the first "*.ext" in the filter text: "KML (*.kml)" gives ".kml". With no match, the
    // path stays as typed.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? path + match.captured(1) : path;
}
