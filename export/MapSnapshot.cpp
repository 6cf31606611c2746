#include "export/MapSnapshot.h"

#include "export/OutputFile.h"
#include "map/MapPage.h"
#include "map/MapView.h"

#include <QBuffer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

#include <stdexcept>

QImage GrabMapView(MapView& view) {
    return view.grab().toImage();
}

QImage RenderMap(MapModel& map, const QSize& size, std::chrono::seconds timeout) {
    MapBounds bounds{};
    if (map.DrawnBounds(bounds))
        map.ZoomToBounds(bounds);

    MapView view(&map);
    view.resize(size);
    view.show();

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
    QObject::connect(view.WebView(), &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        if (!ok)
            fail("the map page " + MapPage::HomeUrl().toString().toStdString() +
                 " could not be loaded");
    });
    QTimer::singleShot(timeout, &loop, [&] {
        fail("the map page had drawn " + std::to_string(view.DrawnLines()) + " of " +
             std::to_string(map.Polylines().size()) + " lines and " +
             std::to_string(view.DrawnMarkers()) + " of " + std::to_string(map.Markers().size()) +
             " markers after " + std::to_string(timeout.count()) + " seconds");
    });
    if (!view.IsDrawn())
        loop.exec();
    if (!failure.empty())
        throw std::runtime_error(failure);
    return GrabMapView(view);
}

void WritePng(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw std::runtime_error("Cannot write " + path + ": the picture could not be made");
    WriteOutputFile(path, bytes.toStdString());
}
