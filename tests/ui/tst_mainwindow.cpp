#include "map/MapView.h"
#include "plot/StationPlotter.h"
#include "ui/Main.h"
#include "ui/SplashScreen.h"

#include "ui_Main.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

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

private:
    QTemporaryDir home;
    TMapMain* window = nullptr;
};

void TestMainWindow::initTestCase() {
    QVERIFY(home.isValid());
    QDir(home.path()).mkpath("DAXO");
    QFile keys(home.filePath("DAXO/API_Key"));
    QVERIFY(keys.open(QIODevice::WriteOnly));
    keys.write("Service,Api Key\nGoogle,g-key\nHere,h-key\nAzure,a-key\nBing,\"b,key\"\"x\"\n"
               "TomTom,t-key\nMap Box,m-key\nOpenLayers,o-key\nMap Kit,k-key\nLeaflet,l-key\n");
    keys.close();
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
    QCOMPARE(ui->MapServiceCombo->currentText(), "OpenLayers");
    QCOMPARE(window->Map()->Service(), MapService::OpenLayers);
    QVERIFY(window->Map()->APIKey().isEmpty());
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "AA00aa");
    QCOMPARE(window->Map()->DefaultLatitude(), window->Map()->CenterCoordinate().Lat);
    QVERIFY(std::abs(window->Map()->DefaultLatitude() - -89.9791673) < 1e-7);
    QVERIFY(std::abs(window->Map()->DefaultLongitude() - -179.958333) < 1e-6);
    QCOMPARE(window->Map()->ZoomLevel(), 12.0);
    QVERIFY(window->Map()->Polylines().empty() && window->Map()->Markers().empty());
    QCOMPARE(ui->PageControl1->currentWidget(), ui->TabSheet1);
    QCOMPARE(ui->TabSheet2->windowTitle(), QString());
    QCOMPARE(ui->PageControl1->tabText(1), "Import ADIF File");
    QCOMPARE(ui->Memo1->toPlainText(), "Memo1");
    QCOMPARE(window->Keys().Cell(1, 7), "o-key");
}

void TestMainWindow::aboutWindow() {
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
    window->Map()->ReportMouseMove(1, 1);
    const QString mouse = window->Form()->MouseGridSquareEdit->text();
    window->Map()->ReportDblClick(51.4779, -0.0015);
    QCOMPARE(window->Form()->MapDxGridEdit->text(), "IO91xl");
    QCOMPARE(window->Form()->MouseGridSquareEdit->text(), mouse);
    QVERIFY(window->Map()->Polylines().empty());
}

void TestMainWindow::zoomAnswer_data() {
    QTest::addColumn<double>("answer");
    QTest::addColumn<double>("zoom");
    QTest::newRow("7") << 7.0 << 6.5;
    QTest::newRow("12.25") << 12.25 << 11.75;
    QTest::newRow("0") << 0.0 << -0.5;
}

void TestMainWindow::zoomAnswer() {
    QFETCH(double, answer);
    QFETCH(double, zoom);
    const int id = window->Map()->GetZoomLevel();
    window->Map()->AnswerZoomLevel(id, answer);
    QCOMPARE(window->Map()->ZoomLevel(), zoom);
}

void TestMainWindow::loadReloadAndUnreadableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.adi");
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("<MY_GRIDSQUARE:6>FN31pr <STATION_CALLSIGN:4>W1AW <EOH>\n"
              "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <NAME:4>Jos\xe9 <EOR>\n");
    log.close();
    window->LoadLog(path);
    window->LoadLog(path);
    Ui::TMapMain* ui = window->Form();
    QCOMPARE(window->Map()->Polylines().size(), std::size_t(1));
    QCOMPARE(window->Map()->Markers().size(), std::size_t(2));
    QCOMPARE(ui->QsoCountEdit->text(), "1");
    QVERIFY(ui->Memo1->toPlainText().contains(QString::fromUtf8("José")));
    QCOMPARE(window->StatusText(), "W1AW at FN31PR: 1 QSO, 1 drawn");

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
    QCOMPARE(window->Map()->Polylines()[0].StrokeColor, 0u);
    const LatLon dx = window->Map()->PolylinePoint(window->Map()->Polylines()[0], 1);
    QCOMPARE(dx.Lat, 42.5);
    QCOMPARE(dx.Lon, -71.0);
    ui->ClrPlotsButton->click();
    QVERIFY(window->Map()->Polylines().empty() && window->Map()->Markers().empty());
}

void TestMainWindow::startsWithoutAnyKeyFile() {
    QTemporaryDir empty;
    const QByteArray keys = qgetenv("XDG_DATA_HOME");
    const QString cwd = QDir::currentPath();
    qputenv("XDG_DATA_HOME", empty.path().toUtf8());
    QDir::setCurrent(empty.path());
    TMapMain bare;
    qputenv("XDG_DATA_HOME", keys);
    QDir::setCurrent(cwd);
    QVERIFY2(bare.StatusText().startsWith("No API key file could be read"),
             qPrintable(bare.StatusText()));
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
    QCOMPARE(QString::fromStdString(window->HomeGridSquare()), "AA00aa");
}

void TestMainWindow::milesAndAutoZoomBoxesAffectLaterPlots() {
    Ui::TMapMain* ui = window->Form();
    ui->MapDxGridEdit->setText("JJ00aa");
    ui->PlotDxButton->click();
    ui->DistanceCheckBox->setChecked(true);
    ui->AutoZoomCkBox->setChecked(true);
    ui->PlotDxButton->click();
    const auto& markers = window->Map()->Markers();
    QCOMPARE(markers.size(), std::size_t(2));
    QVERIFY2(QString::fromStdString(markers[0].Title).endsWith(" km"), markers[0].Title.c_str());
    QVERIFY2(QString::fromStdString(markers[1].Title).endsWith(" mi"), markers[1].Title.c_str());
    QVERIFY(window->Map()->HasFitBounds());
}

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
