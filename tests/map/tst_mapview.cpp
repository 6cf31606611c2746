#include "export/GeoJsonWriter.h"
#include "export/KmlWriter.h"
#include "export/MapSnapshot.h"
#include "map/MapPage.h"
#include "map/MapView.h"
#include "map/RequestPolicy.h"
#include "plot/LogPlotting.h"
#include "services/KeyFilePath.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>
#include <stdexcept>

namespace {

constexpr int kPageTimeout = 30000;

// Runs a script in the page and waits for its result.
QVariant RunScript(MapView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.Page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < kPageTimeout)
        QTest::qWait(10);
    return result;
}

void AddContacts(MapModel& model, int count) {
    model.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        MapPolyline& line = model.AddPolyline({41.7, -72.7}, {-30.0 + i % 60, -170.0 + i % 340});
        line.StrokeColor = 0x808000;
        model.AddMarker(-30.0 + i % 60, -170.0 + i % 340,
                        "K" + std::to_string(i) + " | 20M | 1 km");
    }
    model.EndUpdate();
}

// A window that takes dropped files, as the program's main window does.
class DropTarget : public QWidget {
public:
    QList<QUrl> Dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        Dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

// Whether the page shows `selector`: present, and laid out.
bool Shows(MapView& view, const QString& selector) {
    return RunScript(view, QString("[...document.querySelectorAll('%1')]"
                                   ".some((e) => e.getClientRects().length > 0)")
                               .arg(selector))
        .toBool();
}

// Moves the pointer over `at` in the page until the marker's tooltip is up.
bool HoverUntilTooltip(MapView& view, QPoint at) {
    QWidget* target = view.WebView()->focusProxy();
    int step = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kPageTimeout) {
        QTest::mouseMove(target, at + QPoint(++step % 2, 0));
        if (Shows(view, ".tooltip"))
            return true;
    }
    return false;
}

// Makes every draw of the page fail from now on, until the page is loaded anew or Repair is run.
const char* const kBreakDrawing =
    "window.keptPutImageData ??= CanvasRenderingContext2D.prototype.putImageData;"
    "CanvasRenderingContext2D.prototype.putImageData = () => {"
    " throw new Error('the canvas is gone'); }; true";
const char* const kRepairDrawing =
    "CanvasRenderingContext2D.prototype.putImageData = window.keptPutImageData; true";

bool WaitDrawn(MapView& view) {
    QElapsedTimer timer;
    timer.start();
    while (!view.IsDrawn() && timer.elapsed() < kPageTimeout)
        QTest::qWait(20);
    return view.IsDrawn();
}

} // namespace

class TestMapView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void replayAfterServiceChangeAndReload();
    void everyLayerIsReplayedAndClearedOnItsOwn();
    void oneMessagePerTurn();
    void zoomAnswerHonoursHalfLevels_data() { engines(); }
    void zoomAnswerHonoursHalfLevels();
    void fitTakesTheShortWayAcrossTheMeridian_data() { engines(); }
    void fitTakesTheShortWayAcrossTheMeridian();
    void pointerAndDoubleClickFromRealMouseInput_data() { engines(); }
    void pointerAndDoubleClickFromRealMouseInput();
    void titlesAreTextNotMarkup();
    void hostileLogRunsNothingAndCallsNoOne();
    void keyReachesOnlyItsService();
    void recoversAfterTheRenderProcessDies();
    void dropOnTheMapGoesToTheWindow_data();
    void dropOnTheMapGoesToTheWindow();
    void drawingFailureIsReported();
    void failuresAreReportedOncePerSpell_data();
    void failuresAreReportedOncePerSpell();
    void pictureOnlyOfAFullyDrawnMap_data();
    void pictureOnlyOfAFullyDrawnMap();
    void tooltipGoesWithWhatItNamed_data();
    void tooltipGoesWithWhatItNamed();
    void exportModeLeavesOutTheControls_data();
    void exportModeLeavesOutTheControls();
    void missingKeyNoticeNamesTheKeyFile();
    void approximateContactsLookApart_data();
    void approximateContactsLookApart();
    void hiddenMarkersLeaveTheOverlay_data() { engines(); }
    void hiddenMarkersLeaveTheOverlay();
    void exportsHoldOnlyWhatIsShown();

private:
    // The rows for tests that must hold on both map engines.
    void engines() {
        QTest::addColumn<int>("service");
        QTest::newRow("OpenLayers") << int(MapService::OpenLayers);
        QTest::newRow("Leaflet") << int(MapService::Leaflet);
    }
    void UseEngineOfRow() {
        QFETCH(int, service);
        model->SetService(static_cast<MapService>(service));
    }

    MapModel* model = nullptr;
    MapView* view = nullptr;
};

void TestMapView::init() {
    model = new MapModel;
    model->SetService(MapService::OpenLayers);
    view = new MapView(model);
    view->resize(800, 600);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
}

void TestMapView::cleanup() {
    delete view;
    delete model;
}

void TestMapView::replayAfterServiceChangeAndReload() {
    AddContacts(*model, 300); // before the page is ready: it gets them in the replay
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 300);
    QCOMPARE(view->DrawnMarkers(), 300);

    model->SetService(MapService::Leaflet);
    QVERIFY(!view->IsPageReady());
    AddContacts(*model, 10);
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 310);

    view->Reload();
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnMarkers(), 310);

    model->BeginUpdate();
    model->ClearPolylines();
    model->ClearMarkers();
    model->EndUpdate();
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 0);
    QCOMPARE(view->DrawnMarkers(), 0);
}

void TestMapView::everyLayerIsReplayedAndClearedOnItsOwn() {
    AddContacts(*model, 20);
    model->AddPolyline({41.7, -72.7}, {42.5, -71.0}, MapLayer::Dx);
    model->AddMarker(42.5, -71.0, "165 km", MapLayer::Dx);
    model->AddMarker(41.7, -72.7, {}, MapLayer::Home);
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 21);
    QCOMPARE(view->DrawnMarkers(), 22);

    view->Reload();
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 21);
    QCOMPARE(view->DrawnMarkers(), 22);

    model->BeginUpdate();
    model->ClearPolylines(MapLayer::Contacts);
    model->ClearMarkers(MapLayer::Dx);
    model->EndUpdate();
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 1);
    QCOMPARE(view->DrawnMarkers(), 21);
}

void TestMapView::oneMessagePerTurn() {
    QVERIFY(WaitDrawn(*view));
    QSignalSpy sent(view, &MapView::messageSent);
    for (int i = 0; i < 50; ++i)
        AddContacts(*model, 100); // fifty batches in one turn of the event loop
    model->SetZoomLevel(4);
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(view->DrawnLines(), 5000);
}

void TestMapView::zoomAnswerHonoursHalfLevels() {
    UseEngineOfRow();
    QVERIFY(WaitDrawn(*view));
    QSignalSpy answered(model, &MapModel::zoomLevelAnswered);
    model->SetZoomLevel(6.5);
    model->GetZoomLevel();
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, kPageTimeout);
    QCOMPARE(answered[0][0].toDouble(), 6.5);
}

void TestMapView::fitTakesTheShortWayAcrossTheMeridian() {
    UseEngineOfRow();
    QVERIFY(WaitDrawn(*view));
    QSignalSpy answered(model, &MapModel::zoomLevelAnswered);
    model->ZoomToBounds(MapModel::BoundsOf({{-10, 170}, {10, -170}}));
    model->GetZoomLevel();
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, kPageTimeout);
    // A 20° box fills an 800-pixel view near zoom 5; the 340° one would be below 2.
    QVERIFY2(answered[0][0].toDouble() > 3.5, qPrintable(answered[0][0].toString()));
}

void TestMapView::pointerAndDoubleClickFromRealMouseInput() {
    UseEngineOfRow();
    model->SetCenterCoordinate(41.7, -72.7);
    model->SetZoomLevel(5);
    QVERIFY(WaitDrawn(*view));
    QSignalSpy moved(model, &MapModel::mouseMoved);
    QSignalSpy clicked(model, &MapModel::doubleClicked);
    QWidget* target = view->WebView()->focusProxy();
    QVERIFY(target);
    const QPoint centre = target->rect().center();
    int step = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseMove(target, centre + QPoint(++step % 2, 0));
            return moved.count() > 0;
        }(),
        kPageTimeout);
    const double lat = moved.last()[0].toDouble(), lon = moved.last()[1].toDouble();
    QVERIFY2(std::abs(lat - 41.7) < 0.5 && std::abs(lon - -72.7) < 0.5,
             qPrintable(QString("%1 %2").arg(lat).arg(lon)));

    QSignalSpy answered(model, &MapModel::zoomLevelAnswered);
    // Through the window system, as a hand's double-click comes.
    QWindow* window = view->window()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, target->mapTo(view->window(), centre));
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, kPageTimeout);
    QVERIFY(std::abs(clicked[0][0].toDouble() - 41.7) < 0.5);
    model->GetZoomLevel();
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, kPageTimeout);
    QCOMPARE(answered[0][0].toDouble(), 5.0); // the double-click did not zoom
}

void TestMapView::titlesAreTextNotMarkup() {
    const std::string hostile = "<img src=x onerror=\"document.title='pwned'\"></script>";
    model->SetCenterCoordinate(20, 30);
    model->SetZoomLevel(4);
    model->AddMarker(20, 30, hostile);
    model->SetLegend({{"<b onmouseover=alert(1)>20M</b>", 0x808000, 1}});
    QVERIFY(WaitDrawn(*view));
    QWidget* target = view->WebView()->focusProxy();
    const QPoint centre = target->rect().center();
    const QString text = QString::fromStdString(hostile);
    int step = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseMove(target, centre + QPoint(++step % 2, 0));
            return RunScript(*view, "document.body.innerText").toString().contains(text);
        }(),
        kPageTimeout);
    QCOMPARE(RunScript(*view, "document.querySelectorAll('img[src=x]').length").toInt(), 0);
    QVERIFY(RunScript(*view, "document.title").toString() != "pwned");
    QVERIFY(RunScript(*view, "document.body.innerText").toString().contains("<b onmouseover"));
}

void TestMapView::hostileLogRunsNothingAndCallsNoOne() {
    QList<QUrl> requests;
    connect(view->Requests(), &RequestPolicy::requestSeen, this,
            [&](const QUrl& url, bool) { requests << url; });
    const auto field = [](const std::string& name, const std::string& value) {
        return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
    };
    const std::string script = "</script><script>document.title='pwned'</script>";
    const std::string log =
        field("MY_GRIDSQUARE", "FN31pr") + "<EOH>\n" +
        field("CALL", "<img src=x onerror=\"document.title='pwned'\">") + field("BAND", script) +
        field("GRIDSQUARE", "FN42") + "<EOR>\n" + field("CALL", "javascript:alert(1)") +
        field("BAND", "<a href='javascript:alert(2)'>20M</a>") + field("GRIDSQUARE", "JO62") +
        "<EOR>\n" + field("CALL", std::string(100000, 'W')) + field("BAND", "20M") +
        field("GRIDSQUARE", "QF56") + "<EOR>\n" + field("GRIDSQUARE", "<b>FN42") + "<EOR>\n";
    StationPlotter plotter(*model);
    PlotLog(plotter, *model, log);
    QCOMPARE(model->Markers().size(), std::size_t(4));
    QCOMPARE(model->Markers(MapLayer::Home).size(), std::size_t(1));
    QVERIFY(model->Markers(MapLayer::Contacts)[2].Title.size() > 100000);
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnMarkers(), 4);
    const QString text = RunScript(*view, "document.body.innerText").toString();
    QVERIFY2(text.contains(QString::fromStdString(script).toUpper()), qPrintable(text.left(500)));
    QCOMPARE(RunScript(*view, "document.querySelectorAll('img[src=x], a[href], b').length").toInt(),
             0);
    QVERIFY(RunScript(*view, "document.title").toString() != "pwned");
    for (const QUrl& url : requests)
        QVERIFY2(RequestPolicy::IsOwnResource(url) || url.host() == "tile.openstreetmap.org",
                 qPrintable(url.toString()));
}

void TestMapView::keyReachesOnlyItsService() {
    QList<QUrl> requests;
    connect(view->Requests(), &RequestPolicy::requestSeen, this,
            [&](const QUrl& url, bool) { requests << url; });
    model->SetAPIKey("SECRET-KEY");
    model->SetService(MapService::BingMaps);
    QVERIFY(WaitDrawn(*view));
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(requests.begin(), requests.end(),
                    [](const QUrl& u) { return u.toString().contains("SECRET-KEY"); }),
        kPageTimeout);
    for (const QUrl& url : requests) {
        if (url.toString().contains("SECRET-KEY"))
            QVERIFY2(url.host().endsWith("virtualearth.net"), qPrintable(url.toString()));
        QVERIFY2(RequestPolicy::IsOwnResource(url) || url.host().endsWith("virtualearth.net"),
                 qPrintable(url.toString()));
    }
}

void TestMapView::recoversAfterTheRenderProcessDies() {
    AddContacts(*model, 200);
    QVERIFY(WaitDrawn(*view));
    const qint64 pid = view->Page()->renderProcessPid();
    QVERIFY(pid > 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!view->IsPageReady(), kPageTimeout);
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 200);
    QCOMPARE(view->DrawnMarkers(), 200);
}

void TestMapView::dropOnTheMapGoesToTheWindow_data() {
    QTest::addColumn<bool>("windowTakesDrops");
    QTest::newRow("window takes drops") << true;
    QTest::newRow("nothing takes drops") << false;
}

void TestMapView::dropOnTheMapGoesToTheWindow() {
    QFETCH(bool, windowTakesDrops);
    MapModel shown;
    DropTarget window;
    window.setAcceptDrops(windowTakesDrops);
    window.resize(600, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* map = new MapView(&shown, &window);
    layout->addWidget(map);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(WaitDrawn(*map));
    QWidget* target = map->WebView()->focusProxy();
    QVERIFY(target);

    QMimeData data;
    const QList<QUrl> urls = {QUrl::fromLocalFile("/tmp/log.adi")};
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), windowTakesDrops);
    QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QCOMPARE(drop.isAccepted(), windowTakesDrops);
    QCOMPARE(window.Dropped, windowTakesDrops ? urls : QList<QUrl>());
    // The map is still there.
    AddContacts(shown, 5);
    QVERIFY(WaitDrawn(*map));
}

void TestMapView::drawingFailureIsReported() {
    QVERIFY(WaitDrawn(*view));
    QSignalSpy failed(view, &MapView::failed);
    QSignalSpy drawn(view, &MapView::drawn);
    RunScript(*view, kBreakDrawing);
    AddContacts(*model, 3);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kPageTimeout);
    const QString message = failed[0][0].toString();
    QVERIFY2(message.startsWith("The map could not be drawn") &&
                 message.contains("the canvas is gone"),
             qPrintable(message));
    QCOMPARE(drawn.count(), 0);
    QVERIFY(!view->IsDrawn());
}

void TestMapView::failuresAreReportedOncePerSpell_data() {
    QTest::addColumn<bool>("reload");
    QTest::newRow("until the page draws again") << false;
    QTest::newRow("until the page is loaded anew") << true;
}

// A page that fails every message of a load would otherwise open an error box for each.
void TestMapView::failuresAreReportedOncePerSpell() {
    QFETCH(bool, reload);
    QVERIFY(WaitDrawn(*view));
    QSignalSpy failed(view, &MapView::failed);
    RunScript(*view, kBreakDrawing);
    for (int message = 1; message <= 3; ++message) {
        AddContacts(*model, 2);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count() + view->UnreportedFailures(), message,
                                  kPageTimeout);
    }
    QCOMPARE(failed.count(), 1);
    QCOMPARE(view->UnreportedFailures(), 2);
    QCOMPARE(view->Failure(), failed[0][0].toString());

    if (reload) {
        view->Reload();
        QVERIFY(view->Failure().isEmpty());
    } else {
        RunScript(*view, kRepairDrawing);
        AddContacts(*model, 2);
    }
    QVERIFY(WaitDrawn(*view));
    QVERIFY(view->Failure().isEmpty());
    QCOMPARE(view->UnreportedFailures(), 0);

    RunScript(*view, kBreakDrawing);
    AddContacts(*model, 2);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, kPageTimeout);
}

void TestMapView::pictureOnlyOfAFullyDrawnMap_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("failure");
    QTest::newRow("draws") << "draws" << false << "";
    QTest::newRow("draws, already without controls") << "draws" << true << "";
    QTest::newRow("cannot draw") << "cannot draw" << false << "The map could not be drawn: ";
    QTest::newRow("cannot draw, already without controls")
        << "cannot draw" << true << "The map could not be drawn: ";
    QTest::newRow("does not answer")
        << "does not answer" << false
        << "the map page did not finish drawing within 1 s: it had drawn 0 of 4 lines";
    QTest::newRow("still loading")
        << "still loading" << false << "the map page has not finished loading";
}

void TestMapView::pictureOnlyOfAFullyDrawnMap() {
    QFETCH(QString, page);
    QFETCH(bool, exporting);
    QFETCH(QString, failure);
    view->SetExportMode(exporting);
    QVERIFY(WaitDrawn(*view));
    if (page == "cannot draw")
        RunScript(*view, kBreakDrawing);
    else if (page == "does not answer")
        RunScript(*view, "window.requestAnimationFrame = () => 0; true");
    else if (page == "still loading")
        view->Reload();
    AddContacts(*model, 4);

    QString message;
    QImage picture;
    try {
        picture = GrabMapView(*view, std::chrono::seconds(1));
    } catch (const std::runtime_error& error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(view->ExportMode(), exporting);
    if (failure.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(view->DrawnLines(), 4);
        QCOMPARE(picture.size(), view->size() * view->devicePixelRatio());
    } else {
        QVERIFY2(message.startsWith(failure), qPrintable(message));
        QVERIFY(picture.isNull());
    }
}

void TestMapView::tooltipGoesWithWhatItNamed_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("the map moves") << false;
    QTest::newRow("Clear Plots") << true;
}

void TestMapView::tooltipGoesWithWhatItNamed() {
    QFETCH(bool, clear);
    model->SetCenterCoordinate(20, 30);
    model->SetZoomLevel(4);
    model->AddMarker(20, 30, "K1ABC | 20M | 1 km");
    QVERIFY(WaitDrawn(*view));
    QVERIFY(HoverUntilTooltip(*view, view->WebView()->focusProxy()->rect().center()));
    if (clear) {
        model->BeginUpdate();
        model->ClearPolylines();
        model->ClearMarkers();
        model->EndUpdate();
    } else {
        model->SetCenterCoordinate(-20, -60);
    }
    QVERIFY(WaitDrawn(*view));
    QTRY_VERIFY_WITH_TIMEOUT(!Shows(*view, ".tooltip"), kPageTimeout);
}

void TestMapView::exportModeLeavesOutTheControls_data() {
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("controls");
    QTest::newRow("OpenLayers") << int(MapService::OpenLayers) << ".ol-zoom, .legend-toggle";
    QTest::newRow("Bing without a key")
        << int(MapService::BingMaps) << ".leaflet-control-zoom, .legend-toggle, .notice";
}

void TestMapView::exportModeLeavesOutTheControls() {
    QFETCH(int, service);
    QFETCH(QString, controls);
    model->SetService(static_cast<MapService>(service));
    model->SetLegend({{"20M", 0x808000, 1}});
    QVERIFY(WaitDrawn(*view));
    for (const QString& control : controls.split(", "))
        QTRY_VERIFY2_WITH_TIMEOUT(Shows(*view, control), qPrintable(control), kPageTimeout);

    view->SetExportMode(true);
    QVERIFY(WaitDrawn(*view));
    for (const QString& control : controls.split(", "))
        QVERIFY2(!Shows(*view, control), qPrintable(control));
    QVERIFY(Shows(*view, ".legend-list"));

    // A page that starts afresh starts in the same mode.
    view->Reload();
    QVERIFY(WaitDrawn(*view));
    QVERIFY(!Shows(*view, ".legend-toggle"));

    view->SetExportMode(false);
    QVERIFY(WaitDrawn(*view));
    for (const QString& control : controls.split(", "))
        QVERIFY2(Shows(*view, control), qPrintable(control));
}

void TestMapView::missingKeyNoticeNamesTheKeyFile() {
    model->SetService(MapService::TomTom);
    QVERIFY(WaitDrawn(*view));
    const QString path = QString::fromStdString(UserKeyFilePath());
    QVERIFY(!path.isEmpty());
    QTRY_VERIFY2_WITH_TIMEOUT(view->Notice().contains(path), qPrintable(view->Notice()),
                              kPageTimeout);
    QVERIFY(view->Notice().startsWith("TomTom needs an API key"));
}

void TestMapView::approximateContactsLookApart_data() {
    QTest::addColumn<bool>("approximate");
    QTest::newRow("exact") << false;
    QTest::newRow("approximate") << true;
}

// What the page paints: a marker at the middle of the view and, below it, a line across it.
void TestMapView::approximateContactsLookApart() {
    QFETCH(bool, approximate);
    model->SetCenterCoordinate(20, 30);
    model->SetZoomLevel(4);
    MapPolyline& line = model->AddPolyline({10, 20}, {10, 40});
    line.StrokeColor = 0x808080;
    line.Dashed = approximate;
    model->AddMarker(20, 30, "K1ABC | 20M").Hollow = approximate;
    model->SetLegend({{"Approximate (by country)", 0x808080, 1, approximate}});
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(view->DrawnLines(), 1);
    QCOMPARE(view->DrawnMarkers(), 1);

    // The alpha at the marker's centre, and the most pixels painted in any row of a stretch of
    // 140 columns in the middle of the lower half, where the line runs.
    const QVariantList found =
        RunScript(*view, R"((() => {
            const canvas = document.querySelector('canvas.overlay');
            const { width: w, height: h } = canvas;
            const data = canvas.getContext('2d').getImageData(0, 0, w, h).data;
            const alpha = (x, y) => data[(y * w + x) * 4 + 3];
            let most = 0;
            for (let y = (h >> 1) + 8; y < h; y++) {
                let painted = 0;
                for (let x = (w >> 1) - 70; x < (w >> 1) + 70; x++) painted += alpha(x, y) ? 1 : 0;
                most = Math.max(most, painted);
            }
            return [alpha(w >> 1, h >> 1), most];
        })())")
            .toList();
    QCOMPARE(found.size(), 2);
    const int centre = found[0].toInt(), painted = found[1].toInt();
    if (approximate) {
        QCOMPARE(centre, 0);
        // Four pixels in every seven, wherever the dashes start: 140 columns are twenty sevens.
        QCOMPARE(painted, 80);
    } else {
        QCOMPARE(centre, 255);
        QCOMPARE(painted, 140);
    }
    QCOMPARE(RunScript(*view, "document.querySelectorAll('.legend-swatch.dashed').length").toInt(),
             approximate ? 1 : 0);
    // A hollow marker names its contact as a filled one does.
    QVERIFY(HoverUntilTooltip(*view, view->WebView()->focusProxy()->rect().center()));
}

// Nine markers in a row through the middle of the view, 2° apart, the marker of row k at
// 30 + 2 (k - 4)° east; every other row hidden, then shown again, and after a reload.
void TestMapView::hiddenMarkersLeaveTheOverlay() {
    UseEngineOfRow();
    model->SetCenterCoordinate(20, 30);
    model->SetZoomLevel(4);
    for (int k = 0; k < 9; ++k)
        model->AddMarker(20, 30 + 2 * (k - 4), "K" + std::to_string(k)).Row = k;
    QVERIFY(WaitDrawn(*view));
    // The alpha at each marker's centre: a degree of longitude is 4096 / 360 pixels at zoom 4.
    const auto painted = [&] {
        QString shown;
        for (const QVariant& alpha : RunScript(*view, R"((() => {
                const canvas = document.querySelector('canvas.overlay');
                const { width: w, height: h } = canvas;
                const data = canvas.getContext('2d').getImageData(0, 0, w, h).data;
                const found = [];
                for (let k = 0; k < 9; k++) {
                    const x = Math.round((w >> 1) + (2 * (k - 4) * 4096) / 360);
                    found.push(data[((h >> 1) * w + x) * 4 + 3]);
                }
                return found;
            })())")
                                         .toList())
            shown += alpha.toInt() ? 'o' : '.';
        return shown;
    };
    QCOMPARE(painted(), QString("ooooooooo"));

    model->ShowRows(MapLayer::Contacts, [](std::uint32_t row) { return row % 2 == 0; });
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(painted(), QString("o.o.o.o.o"));
    // The page keeps the hidden markers: its counts are what it holds.
    QCOMPARE(view->DrawnMarkers(), 9);

    view->Reload();
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(painted(), QString("o.o.o.o.o"));

    model->ShowRows(MapLayer::Contacts, [](std::uint32_t) { return true; });
    QVERIFY(WaitDrawn(*view));
    QCOMPARE(painted(), QString("ooooooooo"));
}

// The files, as the picture, hold what the map shows (tested here, where the exports are linked).
void TestMapView::exportsHoldOnlyWhatIsShown() {
    for (int k = 0; k < 4; ++k) {
        model->AddPolyline({41.7, -72.7}, {20, 10.0 * k}).Row = k;
        model->AddMarker(20, 10.0 * k, "CALL" + std::to_string(k)).Row = k;
    }
    model->AddMarker(41.7, -72.7, "HOME", MapLayer::Home);
    model->ShowRows(MapLayer::Contacts, [](std::uint32_t row) { return row != 2; });
    for (const std::string& text : {GeoJsonText(*model), KmlText(*model, "log")}) {
        const QString file = QString::fromStdString(text);
        QVERIFY(file.contains("CALL1") && file.contains("CALL3") && file.contains("HOME"));
        QVERIFY2(!file.contains("CALL2"), qPrintable(file.left(400)));
    }
    QCOMPARE(QString::fromStdString(GeoJsonText(*model)).count("LineString"), 3);
}

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMapView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapview.moc"
