/*
 * Drives the main map window end to end through its form, its map and its loader. initTestCase
 * writes a key CSV and a country table into a temporary data folder and points XDG_DATA_HOME at
 * it. init builds and shows a fresh TMapMain for every test, and cleanup deletes it. Log loads
 * return at once and continue on the event loop, so the tests wait on IsLoading with QTRY macros
 * before they read the map, status and counts. ModalCloser lets a test read the text of a message
 * box that the window opens along the way.
 */
#include "log/PlacementCounts.h"
#include "map/MapView.h"
#include "plot/StationPlotter.h"
#include "ui/ContactsModel.h"
#include "ui/ContactsView.h"
#include "ui/FilterBar.h"
#include "ui/LogLoader.h"
#include "ui/Main.h"
#include "ui/SplashScreen.h"
#include "ui/StatisticsWindow.h"

#include "ui_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Writes the bytes to a file of the given name in dir and returns its path. A failed open or a
// short write stops the run with qFatal.
QString WriteLog(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Many contacts of two bands: long enough to load that it can be watched and cancelled.
QByteArray BigLog(int contacts) {
    // After this header, the records alternate: 40M for even i and 20M for odd i.
    QByteArray log = "<MY_GRIDSQUARE:6>FN31pr <STATION_CALLSIGN:4>W1AW <EOH>\n";
    // Each record below is 52 bytes, so 56 per contact is a size hint. It also covers the 55-byte
    // header from 14 contacts up.
    log.reserve(contacts * 56);
    for (int i = 0; i < contacts; ++i) {
        // Squares run through the letters A to R and the digits; for example, i = 19 gives BB91.
        const char square[] = {char('A' + i % 18), char('A' + i / 18 % 18), char('0' + i % 10),
                               char('0' + i / 10 % 10)};
        log += "<CALL:5>K1ABC <BAND:3>";
        log += i % 2 ? "20M" : "40M";
        log += " <GRIDSQUARE:4>";
        log += QByteArray(square, 4);
        log += " <EOR>\n";
    }
    return log;
}

// Closes the next modal box and hands back its text, so a handler's error box can be read.
class ModalCloser : public QObject {
public:
    // Polls every 20 ms from construction, so it must exist before the code that opens the box
    // runs. It ignores modal widgets that are not message boxes and stops after the first box it
    // closes.
    ModalCloser() {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Text = box->text();
                box->close();
                timer.stop();
            }
        });
        timer.start(20);
    }
    // Stays empty until a box has been closed, so tests wait on it with QTRY when the box comes
    // later.
    QString Text;

private:
    QTimer timer;
};

} // namespace

// Every test gets a fresh window whose key file lives in a folder of the test's own.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUpState();
    void aboutWindow();
    void serviceChange_data();
    void serviceChange();
    void pointerReadouts_data();
    void pointerReadouts();
    void doubleClickFillsTheDxEntry();
    void zoomAnswer_data();
    void zoomAnswer();
    void loadReloadAndUnreadableFile();
    void clearPlotsAndPlotToDx();
    void startsWithoutAnyKeyFile();
    void cancellingTheChooserChangesNothing();
    void milesAndAutoZoomBoxesAffectLaterPlots();
    void loadAnswersInputAndEscCancels();
    void silentPageIsAFailure();
    void failingPageEndsTheLoadWithOneMessage();
    void noExportWhileLoading();
    void loadDuringALoadReplacesIt();
    void fileWithoutAdifChangesNothing_data();
    void fileWithoutAdifChangesNothing();
    void headerWithoutRecordsLoadsNothing();
    void dropOnTheMapLoadsTheLog();
    void clearPlotsClearsLegendAndStatus();
    void dxEntryEnterAndClickedPosition();
    void stationHomeForLogsWithoutOne();
    void stationHomeBeforeAnyLog();
    void everyContactBoxAndMenu();
    void adxLogLoadsLikeItsAdiTwin();
    void filterBarHidesWithoutRedrawing();

private:
    // Holds the key file and the country table, and lives as long as the test object, across all
    // slots.
    QTemporaryDir home;
    // Owned here: created in init and deleted in cleanup for each test.
    TMapMain* window = nullptr;
};

void TestMainWindow::initTestCase() {
    QVERIFY(home.isValid());
    QDir(home.path()).mkpath("DAXO");
    QFile keys(home.filePath("DAXO/API_Key"));
    QVERIFY(keys.open(QIODevice::WriteOnly));
    // A header row, then one row per service in combo order. Bing's key is quoted so its comma and
    // doubled quote survive, and it is read back as b,key"x.
    keys.write("Service,Api Key\nGoogle,g-key\nHere,h-key\nAzure,a-key\nBing,\"b,key\"\"x\"\n"
               "TomTom,t-key\nMap Box,m-key\nOpenLayers,o-key\nMap Kit,k-key\nLeaflet,l-key\n");
    keys.close();
    // The user's own country table wins over the system's: the tests know this one.
    QVERIFY(QFile::copy(TESSERIN_TEST_DATA "/cty_small.csv", home.filePath("DAXO/cty.csv")));
    // Set after the files exist and before any window is built.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
}

void TestMainWindow::init() {
    window = new TMapMain;
    window->show();
}

void TestMainWindow::cleanup() {
    delete window;
    window = nullptr;
}

void TestMainWindow::startUpState() {
    Ui::TMapMain* ui = window->Form();
    QCOMPARE(window->windowTitle(), "Plot Tesserin");
    QStringList items;
    for (int i = 0; i < ui->MapServiceCombo->count(); ++i)
        items << ui->MapServiceCombo->itemText(i);
    QCOMPARE(items, QStringList({"Google", "Here", "Azure", "Bing", "TomTom", "Map Box",
                                 "OpenLayers", "Map Kit", "Leaflet"}));
    // The combo starts on OpenLayers, but the map has no API key until a service change applies
    // one.
    QCOMPARE(ui->MapServiceCombo->currentText(), "OpenLayers");
    QCOMPARE(window->Map()->Service(), MapService::OpenLayers);
    QVERIFY(window->Map()->APIKey().isEmpty());
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "AA00aa");
    // The start-up centre equals the default position; the coordinates are compared with
    // tolerances rather than exactly.
    QCOMPARE(window->Map()->DefaultLatitude(), window->Map()->CenterCoordinate().Lat);
    QVERIFY(std::abs(window->Map()->DefaultLatitude() - -89.9791673) < 1e-7);
    QVERIFY(std::abs(window->Map()->DefaultLongitude() - -179.958333) < 1e-6);
    QCOMPARE(window->Map()->ZoomLevel(), 12.0);
    QVERIFY(window->Map()->Polylines().empty() && window->Map()->Markers().empty());
    QCOMPARE(ui->PageControl1->currentWidget(), ui->TabSheet1);
    QCOMPARE(ui->TabSheet2->windowTitle(), QString());
    QCOMPARE(ui->PageControl1->tabText(1), "Import ADIF File");
    QCOMPARE(ui->Memo1->toPlainText(), "Memo1");
    // Cell takes the column first: Cell(1, 7) is the key of the seventh data row, OpenLayers, and
    // row 0 is the header.
    QCOMPARE(window->Keys().Cell(1, 7), "o-key");
}

void TestMainWindow::aboutWindow() {
    // The about box is modeless and fixed in size, and Return closes it while the main window
    // stays up.
    window->ShowAbout();
    auto* about = window->findChild<TSplashScreenDlg*>();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), "About Velmora Tesserin");
    QCOMPARE(about->findChild<QLabel*>("Label1")->text(), "Tesserin - v" TESSERIN_VERSION);
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QTest::keyClick(about, Qt::Key_Return);
    QVERIFY(!about->isVisible());
    QVERIFY(window->isVisible());
}

void TestMainWindow::serviceChange_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("key");
    // Combo index i reads its key from data row i + 1, the row after the header.
    QTest::newRow("Bing takes row 4's key") << 3 << int(MapService::BingMaps) << "b,key\"x";
    QTest::newRow("Google takes row 1's") << 0 << int(MapService::GoogleMaps) << "g-key";
    QTest::newRow("Leaflet takes row 9's") << 8 << int(MapService::Leaflet) << "l-key";
    QTest::newRow("OpenLayers again re-applies its key")
        << 6 << int(MapService::OpenLayers) << "o-key";
}

void TestMainWindow::serviceChange() {
    QFETCH(int, index);
    QFETCH(int, service);
    QFETCH(QString, key);
    window->Form()->MapServiceCombo->setCurrentIndex(index);
    window->MapServiceComboChange(index);
    QCOMPARE(int(window->Map()->Service()), service);
    QCOMPARE(window->Map()->APIKey(), key);
    // A switch sets the zoom to 3, even when the chosen service is the one already in use.
    QCOMPARE(window->Map()->ZoomLevel(), 3.0);
    // The zoom request made before the switch is dropped with the old page.
    QVERIFY(window->Map()->PendingZoomRequests().empty());
}

void TestMainWindow::pointerReadouts_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("latText");
    QTest::addColumn<QString>("lonText");
    QTest::newRow("Berlin") << 52.5208333 << 13.375 << "JO62qm"
                            << "52.520833"
                            << "13.375000";
    QTest::newRow("Sydney") << -33.8688 << 151.2093 << "QF56od"
                            << "-33.868800"
                            << "151.209300";
    QTest::newRow("Greenwich") << 51.4779 << -0.0015 << "IO91xl"
                               << "51.477900"
                               << "-0.001500";
    // A longitude past 180 shows ERROR as its square, while the raw numbers are still printed with
    // six decimals. Exactly 90, 180 stays in the last square, RR99xx.
    QTest::newRow("off the map") << 0.5 << 200.0 << "ERROR"
                                 << "0.500000"
                                 << "200.000000";
    QTest::newRow("pole") << 90.0 << 180.0 << "RR99xx"
                          << "90.000000"
                          << "180.000000";
}

void TestMainWindow::pointerReadouts() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, grid);
    QFETCH(QString, latText);
    QFETCH(QString, lonText);
    window->Map()->ReportMouseMove(lat, lon);
    QCOMPARE(window->Form()->MouseGridSquareEdit->text(), grid);
    QCOMPARE(window->Form()->LatEdit->text(), latText);
    QCOMPARE(window->Form()->LonEdit->text(), lonText);
}

void TestMainWindow::doubleClickFillsTheDxEntry() {
    // A move fills the pointer square first, so the test can show that the double click leaves it
    // as it was.
    window->Map()->ReportMouseMove(1, 1);
    const QString mouse = window->Form()->MouseGridSquareEdit->text();
    window->Map()->ReportDblClick(51.4779, -0.0015);
    QCOMPARE(window->Form()->MapDxGridEdit->text(), "IO91xl");
    QCOMPARE(window->Form()->MouseGridSquareEdit->text(), mouse);
    // A double click only fills the DX entry and plots nothing.
    QVERIFY(window->Map()->Polylines().empty());
}

void TestMainWindow::zoomAnswer_data() {
    QTest::addColumn<double>("answer");
    QTest::addColumn<double>("zoom");
    QTest::newRow("7") << 7.0 << 6.5;
    QTest::newRow("12.25") << 12.25 << 11.75;
    // The window takes half a level off the page's answer: 7 gives 6.5, and 0 gives -0.5 with no
    // floor at zero.
    QTest::newRow("0") << 0.0 << -0.5;
}

void TestMainWindow::zoomAnswer() {
    QFETCH(double, answer);
    QFETCH(double, zoom);
    // The answer is given back under the id that GetZoomLevel returned.
    const int id = window->Map()->GetZoomLevel();
    window->Map()->AnswerZoomLevel(id, answer);
    QCOMPARE(window->Map()->ZoomLevel(), zoom);
}

void TestMainWindow::loadReloadAndUnreadableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.adi");
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    // NAME holds a single byte that is not UTF-8, counted as one in its length of 4. The memo
    // still shows José.
    log.write("<MY_GRIDSQUARE:6>FN31pr <STATION_CALLSIGN:4>W1AW <EOH>\n"
              "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <NAME:4>Jos\xe9 <EOR>\n");
    log.close();
    // The same file is loaded twice in a row, and the second load replaces the first: one contact,
    // not two.
    window->LoadLog(path);
    window->LoadLog(path);
    QTRY_VERIFY(!window->IsLoading());
    Ui::TMapMain* ui = window->Form();
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(1));
    QCOMPARE(window->Map()->Markers().size(), std::size_t(2));
    QCOMPARE(ui->QsoCountEdit->text(), "1");
    QVERIFY(ui->Memo1->toPlainText().contains(QString::fromUtf8("José")));
    QCOMPARE(window->StatusText(), "W1AW at FN31PR: 1 contact: 1 by grid square");

    // A missing file throws at once from the call itself, and whatever the earlier load drew and
    // set stays in place.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window->LoadLog(dir.filePath("missing.adi")));
    QCOMPARE(window->Map()->Markers().size(), std::size_t(2));
    QVERIFY(ui->Memo1->toPlainText().contains("K1ABC"));
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "FN31PR");
}

void TestMainWindow::clearPlotsAndPlotToDx() {
    Ui::TMapMain* ui = window->Form();
    QTest::keyClicks(ui->MapDxGridEdit, "FN42a");
    ui->PlotDxButton->click();
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(1));
    // Point 1 is the line's far end, 42.5, -71.0, which is the centre of FN42: longitude -80 + 4 ×
    // 2 + 1, latitude 40 + 2 + 0.5.
    QCOMPARE(window->Map()->Polylines()[0].StrokeColor, 0u);
    const LatLon dx = window->Map()->PolylinePoint(window->Map()->Polylines()[0], 1);
    QCOMPARE(dx.Lat, 42.5);
    QCOMPARE(dx.Lon, -71.0);
    ui->ClrPlotsButton->click();
    QVERIFY(window->Map()->Polylines().empty() && window->Map()->Markers().empty());
}

void TestMainWindow::startsWithoutAnyKeyFile() {
    QTemporaryDir empty;
    // The data folder and the working folder both point at an empty folder only while the window
    // is built. They are then restored so later tests find the key file again.
    const QByteArray keys = qgetenv("XDG_DATA_HOME");
    const QString cwd = QDir::currentPath();
    qputenv("XDG_DATA_HOME", empty.path().toUtf8());
    QDir::setCurrent(empty.path());
    TMapMain bare;
    qputenv("XDG_DATA_HOME", keys);
    QDir::setCurrent(cwd);
    QVERIFY2(bare.StatusText().startsWith("No API key file could be read"),
             qPrintable(bare.StatusText()));
    // With no file the key column is empty, but column 0 still names the services, so Bing can be
    // chosen and gets an empty key.
    QVERIFY(bare.Keys().Cell(1, 4).empty());
    QCOMPARE(bare.Keys().Cell(0, 4), "Bing");
    bare.Form()->MapServiceCombo->setCurrentIndex(3);
    bare.MapServiceComboChange(3);
    QCOMPARE(bare.Map()->Service(), MapService::BingMaps);
    QVERIFY(bare.Map()->APIKey().isEmpty());
}

void TestMainWindow::cancellingTheChooserChangesNothing() {
    window->Map()->AddMarker(1, 2, "kept");
    const QString memo = window->Form()->Memo1->toPlainText();
    // click() blocks in the chooser's modal loop, so this timer is started first. It closes
    // whatever modal widget shows up and then stops.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&closer] {
        if (QWidget* chooser = QApplication::activeModalWidget()) {
            chooser->close();
            closer.stop();
        }
    });
    closer.start(50);
    window->Form()->FetchADIF_Button->click();
    QCOMPARE(window->Map()->Markers().size(), std::size_t(1));
    QCOMPARE(window->Form()->Memo1->toPlainText(), memo);
    // Dismissing the chooser leaves even the home square at its start-up value.
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "AA00aa");
}

void TestMainWindow::milesAndAutoZoomBoxesAffectLaterPlots() {
    Ui::TMapMain* ui = window->Form();
    ui->MapDxGridEdit->setText("JJ00aa");
    ui->PlotDxButton->click();
    // The first plot ran with both boxes clear. The second, with them checked, shows miles and
    // fits the map to its bounds, while the first marker keeps km.
    ui->DistanceCheckBox->setChecked(true);
    ui->AutoZoomCkBox->setChecked(true);
    ui->PlotDxButton->click();
    const auto& markers = window->Map()->Markers();
    QCOMPARE(markers.size(), std::size_t(2));
    QVERIFY2(QString::fromStdString(markers[0].Title).endsWith(" km"), markers[0].Title.c_str());
    QVERIFY2(QString::fromStdString(markers[1].Title).endsWith(" mi"), markers[1].Title.c_str());
    QVERIFY(window->Map()->HasFitBounds());
}

void TestMainWindow::loadAnswersInputAndEscCancels() {
    QTemporaryDir dir;
    constexpr int kContacts = 400000;
    const QString path = WriteLog(dir, "big.adi", BigLog(kContacts));

    // The call returns at once and the event loop draws the log a slice at a time; Esc after
    // the first slice stops it with what has been drawn so far.
    window->LoadLog(path);
    QVERIFY(window->IsLoading());
    QCoreApplication::processEvents();
    const int scanned = window->QsoCount();
    // One slice must draw some contacts but not all of them, which needs a log this big.
    QVERIFY2(scanned > 0 && scanned < kContacts, qPrintable(QString::number(scanned)));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->IsLoading());
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(scanned));
    QVERIFY2(window->StatusText().startsWith(
                 QString("Loading cancelled: W1AW at FN31PR: %1 contacts").arg(WithThousands(scanned).c_str())),
             qPrintable(window->StatusText()));
    QVERIFY(!window->Map()->Legend().empty());
    QVERIFY(window->Form()->Memo1->toPlainText().startsWith("<MY_GRIDSQUARE:6>"));
    // Esc is no longer taken once nothing is loading.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(scanned));

    // A load over half a second shows its progress, and the window answers meanwhile.
    window->LoadLog(path);
    // QTRY keeps the event loop running, so the status updates while the load goes on.
    QTRY_VERIFY_WITH_TIMEOUT(window->StatusText().contains("% ("), 20000);
    QVERIFY2(window->StatusText().startsWith("Loading big.adi… "),
             qPrintable(window->StatusText()));
    window->Form()->DistanceCheckBox->click();
    QVERIFY(window->Form()->DistanceCheckBox->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsLoading(), 60000);
    QCOMPARE(window->StatusText(), "W1AW at FN31PR: 400,000 contacts: 400,000 by grid square");
}

void TestMainWindow::loadDuringALoadReplacesIt() {
    QTemporaryDir dir;
    window->LoadLog(WriteLog(dir, "big.adi", BigLog(200000)));
    QCoreApplication::processEvents();
    // Starting a load while another runs replaces it: the status, count, lines and memo all come
    // from the second file.
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/one_record_per_line.adi"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsLoading(), 30000);
    QCOMPARE(window->QsoCount(), 4);
    QCOMPARE(window->Map()->Polylines(MapLayer::Contacts).size(), std::size_t(4));
    QCOMPARE(window->StatusText(), "W1AW at FN31PR: 4 contacts: 4 by grid square");
    QVERIFY(window->Form()->Memo1->toPlainText().startsWith("Plot Tesserin test log"));
}

void TestMainWindow::failingPageEndsTheLoadWithOneMessage() {
    // The page must be ready before the JavaScript below is run in it.
    QTRY_VERIFY_WITH_TIMEOUT(window->MapWidget()->IsPageReady(), 30000);
    // Makes every canvas putImageData call throw, so drawing the log fails inside the page with
    // this message.
    window->MapWidget()->WebView()->page()->runJavaScript(
        QStringLiteral("CanvasRenderingContext2D.prototype.putImageData = () => {"
                       " throw new Error('the canvas is gone'); }; true"));
    // A 20 s page timeout sits above the 15 s bound checked below, so the load can only end early
    // through the page's own error.
    window->Loader()->PageTimeoutMs = 20000;
    QTemporaryDir dir;
    ModalCloser closer;
    QElapsedTimer took;
    took.start();
    window->LoadLog(WriteLog(dir, "one.adi", BigLog(1)));
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsLoading(), 30000);
    // The page's own failure is shown; the load does not wait for the page to answer too.
    QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
    QTRY_VERIFY2(closer.Text.contains("the canvas is gone"), qPrintable(closer.Text));
    // The contact was still read from the file, even though drawing it failed.
    QCOMPARE(window->QsoCount(), 1);
}

void TestMainWindow::noExportWhileLoading() {
    QTemporaryDir dir;
    window->LoadLog(WriteLog(dir, "big.adi", BigLog(200000)));
    QVERIFY(window->IsLoading());
    // Export refuses with an exception during a load. The test then waits for the load to end
    // before cleanup deletes the window.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window->ExportMapClick());
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsLoading(), 60000);
}

void TestMainWindow::silentPageIsAFailure() {
    QTRY_VERIFY_WITH_TIMEOUT(window->MapWidget()->IsPageReady(), 30000);
    // An endless loop leaves the page unable to answer, and the 1 s timeout then ends the load
    // with a message that names the wait and the file.
    window->MapWidget()->WebView()->page()->runJavaScript(QStringLiteral("for (;;) {}"));
    window->Loader()->PageTimeoutMs = 1000;
    QTemporaryDir dir;
    ModalCloser closer;
    window->LoadLog(WriteLog(dir, "one.adi", BigLog(1)));
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsLoading(), 10000);
    QVERIFY2(closer.Text.startsWith("The map page did not answer for 1 s"),
             qPrintable(closer.Text));
    QVERIFY(closer.Text.endsWith("one.adi."));
    // The message box and the status bar show the same text.
    QCOMPARE(window->StatusText(), closer.Text);
}

void TestMainWindow::fileWithoutAdifChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The literal is split after 0x7f so the letters that follow are not read as more hex digits.
    // The explicit size keeps the zero bytes.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0<\x03>\xff\xfe",
                                          16);
    QTest::newRow("text without tags") << QByteArray("Dear diary,\nworked K1ABC on 20m <3\n");
}

void TestMainWindow::fileWithoutAdifChangesNothing() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // A good log is loaded first, so the test can show that the failed load leaves its count,
    // markers, status and station call in place.
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/one_record_per_line.adi"));
    QTRY_VERIFY(!window->IsLoading());
    const QString status = window->StatusText();
    const std::size_t markers = window->Map()->Markers().size();
    const QString path = WriteLog(dir, "notes.adi", bytes);
    try {
        window->LoadLog(path);
        QFAIL("a file without ADIF loaded");
    } catch (const std::runtime_error& error) {
        // The error comes synchronously from LoadLog and names the path, and no load is left
        // running.
        QCOMPARE(QString::fromUtf8(error.what()), path + " holds no ADIF records");
    }
    QVERIFY(!window->IsLoading());
    QCOMPARE(window->StatusText(), status);
    QCOMPARE(window->Map()->Markers().size(), markers);
    QCOMPARE(window->QsoCount(), 4);
    QCOMPARE(window->StationCallsign(), "W1AW");
}

void TestMainWindow::headerWithoutRecordsLoadsNothing() {
    QTemporaryDir dir;
    // A header with no records is not an error: it loads and reports 0 contacts, unlike the files
    // above that hold no ADIF at all.
    window->LoadLog(WriteLog(dir, "empty.adi", "ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n"));
    QTRY_VERIFY(!window->IsLoading());
    QVERIFY2(window->StatusText().contains(": 0 contacts"), qPrintable(window->StatusText()));
}

void TestMainWindow::dropOnTheMapLoadsTheLog() {
    QTRY_VERIFY_WITH_TIMEOUT(window->MapWidget()->IsPageReady(), 30000);
    // Drag events go to the web view's focus proxy, and the enter event must be accepted before
    // the drop is sent.
    QWidget* target = window->MapWidget()->WebView()->focusProxy();
    QVERIFY(target);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(TESSERIN_TEST_DATA "/one_record_per_line.adi")});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QTRY_VERIFY(!window->IsLoading());
    QCOMPARE(window->QsoCount(), 4);
}

void TestMainWindow::clearPlotsClearsLegendAndStatus() {
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/one_record_per_line.adi"));
    QTRY_VERIFY(!window->IsLoading());
    QVERIFY(!window->Map()->Legend().empty());
    window->Form()->ClrPlotsButton->click();
    // Clearing the plots empties the legend, the status and the markers, not just the lines.
    QVERIFY(window->Map()->Legend().empty());
    QVERIFY(window->StatusText().isEmpty());
    QVERIFY(window->Map()->Markers().empty());
}

void TestMainWindow::dxEntryEnterAndClickedPosition() {
    QLineEdit* entry = window->Form()->MapDxGridEdit;
    entry->setFocus();
    QTest::keyClicks(entry, "FN42");
    // Return in the DX entry plots, just as the button does.
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(1));

    // A click past the letters typed so far puts the cursor at the first empty place.
    entry->clear();
    QTest::keyClicks(entry, "J");
    // An x of width - 4 lands well past the single J, in the empty part of the field.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() - 4, entry->height() / 2));
    QTest::keyClicks(entry, "O62qm");
    QCOMPARE(entry->text(), "JO62qm");
}

void TestMainWindow::stationHomeForLogsWithoutOne() {
    const QString noHome = QStringLiteral(TESSERIN_TEST_DATA "/no_my_gridsquare.adi");
    window->LoadLog(noHome);
    QTRY_VERIFY(!window->IsLoading());
    // With no MY_GRIDSQUARE and no home typed, the log draws no lines.
    QVERIFY(window->Map()->Polylines().empty());

    // Typing a home draws the log again from it.
    QLineEdit* home = window->Form()->HomeGridEdit;
    home->setFocus();
    QTest::keyClicks(home, "fn31pr");
    QTest::keyClick(home, Qt::Key_Return);
    QTRY_VERIFY(!window->IsLoading());
    // Lower-case input is stored upper case, and Return redraws the log from the new home.
    QCOMPARE(home->text(), "FN31PR");
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(2));
    const LatLon from = window->Map()->PolylinePoint(window->Map()->Polylines()[0], 0);
    // 41.72915 is the latitude of the centre of FN31pr: 41 + 17/24 + 1/48 ≈ 41.72917.
    QVERIFY2(std::abs(from.Lat - 41.72915) < 1e-4, qPrintable(QString::number(from.Lat, 'f', 7)));

    // The log's own home wins.
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/several_my_gridsquares.adi"));
    QTRY_VERIFY(!window->IsLoading());
    // The log's own home, EM12KX, replaces the typed FN31PR.
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "EM12KX");
}

void TestMainWindow::stationHomeBeforeAnyLog() {
    QLineEdit* home = window->Form()->HomeGridEdit;
    home->setFocus();
    QTest::keyClicks(home, "FN");
    // Two letters alone are not acceptable input for the home entry.
    QVERIFY(!home->hasAcceptableInput());
    QTest::keyClicks(home, "31pr");
    QTest::keyClick(home, Qt::Key_Return);
    // Without a log the station's square is home: the map goes there and Plot to DX starts there.
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "FN31PR");
    // Entering a home with no log loaded puts one marker on the Home layer.
    QCOMPARE(window->Map()->Markers(MapLayer::Home).size(), std::size_t(1));
    window->Form()->MapDxGridEdit->setText("FN42");
    window->Form()->PlotDxButton->click();
    const LatLon from =
        window->Map()->PolylinePoint(window->Map()->Polylines(MapLayer::Dx).at(0), 0);
    QVERIFY2(std::abs(from.Lat - 41.72915) < 1e-4, qPrintable(QString::number(from.Lat)));

    // A cleared log stays cleared when the home changes.
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/no_my_gridsquare.adi"));
    QTRY_VERIFY(!window->IsLoading());
    window->Form()->ClrPlotsButton->click();
    home->selectAll();
    QTest::keyClicks(home, "JO62qm");
    QTest::keyClick(home, Qt::Key_Return);
    // Changing the home after Clear Plots starts no load, so the contacts layer stays empty.
    QVERIFY(!window->IsLoading());
    QVERIFY(window->Map()->Polylines(MapLayer::Contacts).empty());
}

void TestMainWindow::everyContactBoxAndMenu() {
    Ui::TMapMain* ui = window->Form();
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/every_contact.adi"));
    QTRY_VERIFY(!window->IsLoading());
    // A reference to the map's own list, so later checks on it see each redraw.
    const auto& lines = window->Map()->Polylines(MapLayer::Contacts);
    QCOMPARE(lines.size(), std::size_t(4));
    // By default only grid squares place contacts: 4 of the 25 are drawn and 21 lack a square.
    QVERIFY2(window->StatusText().endsWith(": 25 contacts: 4 by grid square, 21 not placed (21 "
                                           "without a grid square)"),
             qPrintable(window->StatusText()));

    // The box and the menu item are one option, and it applies to the log on the map at once.
    ui->EveryContactCheckBox->click();
    // The counts now add up to 25: 4 + 2 + 1 + 5 placed and 13 not, the 13 being 1 + 12.
    QVERIFY(ui->actionEveryContact->isChecked());
    QVERIFY2(window->StatusText().endsWith(
                 ": 25 contacts: 4 by grid square, 2 by VUCC grid squares, 1 by location, 5 by "
                 "country prefix, 13 not placed (1 maritime mobile, 12 unknown prefix); 1 "
                 "malformed location ignored"),
             qPrintable(window->StatusText()));
    const std::size_t placed = lines.size();
    QVERIFY2(placed > 8, qPrintable(QString::number(placed)));
    // Some lines are dashed once every contact is placed, and so is the last legend entry.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const MapPolyline& l) { return l.Dashed; }));
    QVERIFY(window->Map()->Legend().back().Dashed);
    QCOMPARE(window->QsoCount(), 25);

    ModalCloser closer;
    // The summary opens in a message box that the closer reads; its text starts with the file name
    // and repeats the malformed-location note.
    ui->actionLoadSummary->trigger();
    QVERIFY2(closer.Text.startsWith("every_contact.adi") &&
                 closer.Text.contains("1 malformed location ignored"),
             qPrintable(closer.Text));

    // Triggering the menu item unchecks the box and redraws back to the 4 grid-square lines.
    ui->actionEveryContact->trigger();
    QVERIFY(!ui->EveryContactCheckBox->isChecked());
    QCOMPARE(lines.size(), std::size_t(4));
}

void TestMainWindow::adxLogLoadsLikeItsAdiTwin() {
    // Loads a file and waits up to 10 s. It returns each contact marker's title followed by the
    // status, or "still loading" if the wait ran out, so equal lists mean both logs drew the same.
    const auto drawn = [this](const char* file) {
        window->LoadLog(QString(TESSERIN_TEST_DATA "/") + file);
        if (!QTest::qWaitFor([this] { return !window->IsLoading(); }, 10000))
            return QStringList{"still loading"};
        QStringList titles;
        for (const MapMarker& marker : window->Map()->Markers(MapLayer::Contacts))
            titles << QString::fromStdString(marker.Title);
        return titles << window->StatusText();
    };
    const QStringList adi = drawn("twin.adi");
    QVERIFY(adi.size() > 1);
    QCOMPARE(drawn("twin.adx"), adi);

    // A broken ADX keeps what came before the fault and says where it is.
    QTemporaryDir dir;
    QFile twin(TESSERIN_TEST_DATA "/twin.adx");
    QVERIFY(twin.open(QIODevice::ReadOnly));
    QByteArray bytes = twin.readAll();
    // Cut just before the first JA1ZZZ: the two contacts before the cut stay drawn, and the
    // message gives a line number.
    bytes.truncate(bytes.indexOf("JA1ZZZ"));
    ModalCloser closer;
    window->LoadLog(WriteLog(dir, "broken.adx", bytes));
    QTRY_VERIFY(!window->IsLoading());
    QTRY_VERIFY(!closer.Text.isEmpty());
    QVERIFY2(closer.Text.contains("broken.adx: line "), qPrintable(closer.Text));
    QCOMPARE(window->Map()->Markers(MapLayer::Contacts).size(), std::size_t(2));
    // The last marker kept is the second contact of the full log, adi[1].
    QCOMPARE(window->Map()->Markers(MapLayer::Contacts).back().Title, adi[1].toStdString());
    QCOMPARE(window->Form()->QsoCountEdit->text(), "2");
}

void TestMainWindow::filterBarHidesWithoutRedrawing() {
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/every_contact.adi"));
    QTRY_VERIFY(!window->IsLoading());
    FilterBar* filters = window->Filters();
    // The every_contact log places 4 of its 25 contacts by default, so the bar counts 4 shown.
    QCOMPARE(filters->CountsText(), "showing 4 of 25 contacts");
    const auto& lines = window->Map()->Polylines(MapLayer::Contacts);
    const auto hidden = [&] {
        return std::count_if(lines.begin(), lines.end(),
                             [](const MapPolyline& line) { return line.Hidden; });
    };
    // Finds a choice by its text alone among all of the bar's actions; a missing choice ends the
    // run.
    const auto choice = [&](const QString& text) {
        for (QAction* action : filters->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        qFatal("no choice %s", qPrintable(text));
    };

    ContactsModel& listed = window->ContactList()->Model();
    QCOMPARE(listed.rowCount(), 25);
    choice("20M")->setChecked(false);
    QCOMPARE(listed.rowCount(), 15); // the Contacts tab follows the filter
    QCOMPARE(lines.size(), std::size_t(4)); // the lines stay; one is hidden
    QCOMPARE(hidden(), 1);
    // Filtering flags lines as Hidden instead of removing them, so the shown count falls from 4 to
    // 3.
    QCOMPARE(filters->CountsText(), "showing 3 of 25 contacts");

    // Drawn anew with every contact, the log keeps the filter.
    window->Form()->EveryContactCheckBox->click();
    QVERIFY(lines.size() > 4);
    // section(' ', 1, 1) is the second word of "showing N of M contacts", that is N. Hidden plus
    // shown must therefore equal every drawn line.
    QCOMPARE(std::size_t(hidden()) + filters->CountsText().section(' ', 1, 1).toUInt(),
             lines.size());
    filters->Clear();
    // Clear restores every choice, 20M included.
    QCOMPARE(hidden(), 0);

    // A contact chosen on the Contacts tab is where the map now looks.
    window->ShowContactOnMap(0); // K1ABC in FN42
    // Table row 0 is K1ABC in FN42, whose centre is 42.5, -71.0.
    QCOMPARE(window->Map()->CenterCoordinate().Lat, 42.5);
    QCOMPARE(window->Map()->CenterCoordinate().Lon, -71.0);

    // The statistics count what the filters pass, and follow them while open.
    window->Form()->actionStatistics->trigger();
    auto* statistics = window->findChild<StatisticsWindow*>();
    QVERIFY(statistics && statistics->isVisible());
    const QString everything = statistics->CsvText();
    // 20M is checked again after Clear, so this second uncheck is a real change that the open
    // statistics window must follow.
    choice("20M")->setChecked(false);
    QVERIFY(statistics->CsvText() != everything);

    // A new log lists nothing of the old one while it comes; a cleared map lists nothing.
    window->LoadLog(QStringLiteral(TESSERIN_TEST_DATA "/questions.adi"));
    // The list empties as soon as the new load starts, before any of the new log arrives.
    QCOMPARE(listed.rowCount(), 0);
    QTRY_VERIFY(!window->IsLoading());
    QCOMPARE(listed.rowCount(), 13);
    window->Form()->ClrPlotsButton->click();
    QCOMPARE(listed.rowCount(), 0);
    QCOMPARE(filters->CountsText(), "showing 0 of 0 contacts");
}

int main(int argc, char* argv[]) {
    // Must be set before the QApplication is built, because the map's QWebEngineView uses Qt
    // WebEngine, which needs shared OpenGL contexts. That is why main is written out instead of
    // using QTEST_MAIN.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
