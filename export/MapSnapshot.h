#pragma once

#include "map/MapModel.h"

#include <QImage>
#include <QSize>

#include <chrono>
#include <string>

class MapView;

// The map as the view shows it, overlay and legend included, without the page's controls and
// notices (hidden for the moment of the picture), taken once the page has drawn everything the
// model holds. Throws std::runtime_error when the page has not finished loading, reports that it
// could not draw, or has not drawn everything within `timeout`; the view is left in the export
// mode it was in either way.
QImage GrabMapView(MapView& view, std::chrono::seconds timeout = std::chrono::seconds(5));

// The map drawn by a view of its own in a top-level window of `size` (offscreen when the
// program runs without a display), fitted to everything drawn and taken once the page reports
// every element drawn, without the page's controls and notices. Throws std::runtime_error when
// the page cannot be loaded, reports that it could not draw, or has not drawn everything within
// `timeout`.
QImage RenderMap(MapModel& map, const QSize& size, std::chrono::seconds timeout);

// Writes the image as PNG. Throws std::runtime_error naming the file and the reason.
void WritePng(const QImage& image, const std::string& path);
