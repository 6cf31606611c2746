#include "export/MapSnapshot.h"

#include "export/OutputFile.h"
#include "map/MapPage.h"
#include "map/MapView.h"

#include <QBuffer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

class PaintWatcher : public QObject {
public:
    std::function<void()> OnPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            OnPaint();
        return QObject::eventFilter(watched, event);
    }
};

// The page's frame reaches the view a little after the page has reported it drawn: this waits
// for the view to repaint and then to stay quiet for a moment, or gives up waiting on a view
// that has nothing new to show.
void WaitForTheFrame(QWidget* renderer) {
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    PaintWatcher watcher;
    watcher.OnPaint = [&] { quiet.start(100); };
    renderer->installEventFilter(&watcher);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    renderer->removeEventFilter(&watcher);
}

// The box with a margin all round, so that markers on its edge are drawn whole. Latitudes are
// widened on the map's Mercator scale, where the page fits them.
MapBounds WithMargin(const MapBounds& box) {
    constexpr double kShare = 0.05, kPi = 3.14159265358979323846, kLatLimit = 85.0;
    const auto toY = [&](double lat) { return std::log(std::tan(kPi / 4 + lat * kPi / 360)); };
    const auto toLat = [&](double y) { return (std::atan(std::exp(y)) - kPi / 4) * 360 / kPi; };
    const double north = toY(std::min(box.NorthEast.Lat, kLatLimit));
    const double south = toY(std::max(box.SouthWest.Lat, -kLatLimit));
    const double yMargin = std::max((north - south) * kShare, 0.01);
    double width = box.NorthEast.Lon - box.SouthWest.Lon;
    if (width < 0)
        width += 360; // across the 180° meridian
    const double lonMargin = std::max(width * kShare, 0.5);
    MapBounds wide = box;
    wide.NorthEast.Lat = std::min(toLat(north + yMargin), kLatLimit);
    wide.SouthWest.Lat = std::max(toLat(south - yMargin), -kLatLimit);
    if (width + 2 * lonMargin >= 360) {
        wide.SouthWest.Lon = -180;
        wide.NorthEast.Lon = 180;
    } else {
        wide.SouthWest.Lon = std::remainder(box.SouthWest.Lon - lonMargin, 360.0);
        wide.NorthEast.Lon = std::remainder(box.NorthEast.Lon + lonMargin, 360.0);
    }
    return wide;
}

// Waits until the view shows everything its model holds. Throws std::runtime_error when the page
// cannot be loaded, reports that it could not draw, or has not drawn everything within `limit`.
void WaitUntilDrawn(MapView& view, std::chrono::seconds limit) {
    QEventLoop loop;
    std::string failure;
    const auto fail = [&](const std::string& why) {
        if (failure.empty())
            failure = why;
        loop.quit();
    };
    QObject::connect(&view, &MapView::drawn, &loop, [&] {
        if (view.IsDrawn())
            loop.quit();
    });
    QObject::connect(&view, &MapView::failed, &loop,
                     [&](const QString& message) { fail(message.toStdString()); });
    QObject::connect(view.WebView(), &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        if (!ok)
            fail("the map page " + MapPage::HomeUrl().toString().toStdString() +
                 " could not be loaded");
    });
    QTimer::singleShot(limit, &loop, [&] {
        // A view that has already reported a failure reports no more: that one is the reason.
        if (!view.Failure().isEmpty()) {
            fail(view.Failure().toStdString());
            return;
        }
        fail("the map page did not finish drawing within " + std::to_string(limit.count()) +
             " s: it had " + view.DrawnSoFar());
    });
    if (!view.IsDrawn())
        loop.exec();
    if (!failure.empty())
        throw std::runtime_error(failure);
}

// The view without its page's controls and notices for as long as this lives, then in the mode
// it was in, however the picture ends.
class ExportModeScope {
public:
    explicit ExportModeScope(MapView& view) : view(view), before(view.ExportMode()) {
        view.SetExportMode(true);
    }
    ~ExportModeScope() { view.SetExportMode(before); }
    ExportModeScope(const ExportModeScope&) = delete;
    ExportModeScope& operator=(const ExportModeScope&) = delete;

private:
    MapView& view;
    const bool before;
};

QImage GrabFrame(MapView& view) {
    if (QWidget* renderer = view.WebView()->focusProxy())
        WaitForTheFrame(renderer);
    return view.grab().toImage();
}

} // namespace

QImage GrabMapView(MapView& view, std::chrono::seconds timeout) {
    // A page still loading would give a blank picture.
    if (!view.IsPageReady())
        throw std::runtime_error("the map page has not finished loading");
    const ExportModeScope exporting(view);
    WaitUntilDrawn(view, timeout);
    return GrabFrame(view);
}

QImage RenderMap(MapModel& map, const QSize& size, std::chrono::seconds timeout) {
    MapBounds bounds{};
    if (map.DrawnBounds(bounds))
        map.ZoomToBounds(WithMargin(bounds));

    MapView view(&map);
    view.SetExportMode(true);
    view.resize(size);
    view.show();
    WaitUntilDrawn(view, timeout);
    return GrabFrame(view);
}

void WritePng(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw std::runtime_error("Cannot write " + path + ": the picture could not be made");
    WriteOutputFile(path, bytes.toStdString());
}
