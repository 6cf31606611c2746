#pragma once

#include <QString>

class QWidget;

// Asks where to export the map, offering GeoJSON, KML and PNG. A name typed without an
// extension gets the one of the chosen file type. Empty when cancelled.
QString AskExportPath(QWidget* parent, const QString& suggestion);
