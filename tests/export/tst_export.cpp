/*
 * Checks the GeoJSON and KML exports and the command-line program against what the window draws.
 * LoadedLog plots a log into a MapModel, and Features, Describe and ExpectedFeatures turn both the
 * exported GeoJSON and the model into the same short strings, so they compare line by line;
 * ReadKml does the same for KML. RunProgram starts the built program without display settings and
 * with a data folder that initTestCase fills with the tests' small country table, keeping only the
 * program's own stderr lines. The command-line tests then compare its files and messages with what
 * the library writes in-process.
 */
#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "export/GeoJsonWriter.h"
#include "export/KmlWriter.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <set>

namespace {

// The log most tests draw: home W1AW and four contacts, one of them without a grid square.
const QString kLog = TESSERIN_SOURCE_DIR "/tests/data/export/w1aw.adi";
const QString kAcross180 = TESSERIN_SOURCE_DIR "/tests/data/export/across_180.adi";
// The summary the program prints for kLog; failure tests expect it before a write error.
const QString kSummary =
    "W1AW at FN31PR: 4 contacts: 3 by grid square, 1 not placed (1 without a grid square)";

// The log drawn the way the window draws it.
struct LoadedLog {
    MapModel map;
    StationPlotter plotter{map};

    // The miles option is set before plotting, since PlotLog draws with it.
    explicit LoadedLog(const QString& path, bool miles = false) {
        plotter.Miles = miles;
        // encodeName gives the path in the file system's encoding for ReadLogFile.
        PlotLog(plotter, map, DecodeLogText(ReadLogFile(QFile::encodeName(path).toStdString())));
    }
};

// Returns an empty array when the text is not a FeatureCollection; parse errors are only warned
// about, so the test's own comparison reports the failure.
QJsonArray Features(const std::string& geoJson) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(geoJson), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString();
    const QJsonObject collection = doc.object();
    if (collection.value("type") != "FeatureCollection")
        return {};
    return collection.value("features").toArray();
}

// "lon,lat" with every digit the double has, so that a lost digit shows.
QString Position(const QJsonValue& position) {
    // With 17 significant digits every double prints exactly enough to tell it apart, while -71
    // still prints as "-71".
    const QJsonArray p = position.toArray();
    return p.size() == 2 ? QString::number(p[0].toDouble(), 'g', 17) + "," +
                               QString::number(p[1].toDouble(), 'g', 17)
                         : "not a position";
}

// Longitude first, as GeoJSON orders a position.
QString Position(double lat, double lon) {
    return QString::number(lon, 'g', 17) + "," + QString::number(lat, 'g', 17);
}

QString Position(const LatLon& p) {
    return Position(p.Lat, p.Lon);
}

// One feature as "Point lon,lat title" or "LineString lon,lat lon,lat stroke width".
QString Describe(const QJsonObject& feature) {
    const QJsonObject geometry = feature.value("geometry").toObject();
    const QJsonObject properties = feature.value("properties").toObject();
    const QString type = geometry.value("type").toString();
    // A feature whose type is wrong shows as "not a feature" and so never matches the expected
    // text.
    QString text = feature.value("type").toString() == "Feature" ? type : "not a feature";
    if (type == "Point") {
        text += " " + Position(geometry.value("coordinates"));
        text += " " + properties.value("title").toString("no title");
    } else {
        for (const QJsonValue& p : geometry.value("coordinates").toArray())
            text += " " + Position(p);
        text += " " + properties.value("stroke").toString() + " " +
                QString::number(properties.value("stroke-width").toInt(-1));
    }
    return text;
}

// What the map holds, in the same words, in the order the features must have.
// "home" is the home layer's marker; "line" and "marker" the contacts' in turn.
QStringList ExpectedFeatures(const MapModel& map, const QStringList& order) {
    // Lines and markers are counted apart, so {"home", "line", "marker", "line"} takes the home
    // marker, then the first contact line, the first contact marker and the second contact line.
    QStringList out;
    std::size_t line = 0, marker = 0;
    for (const QString& kind : order) {
        if (kind == "line") {
            const MapPolyline& l = map.Polylines(MapLayer::Contacts).at(line++);
            // A contact line has two points, index 0 and 1, home and contact.
            out << "LineString " + Position(map.PolylinePoint(l, 0)) + " " +
                       Position(map.PolylinePoint(l, 1));
        } else {
            const MapMarker& m = kind == "home" ? map.Markers(MapLayer::Home).at(0)
                                                : map.Markers(MapLayer::Contacts).at(marker++);
            out << "Point " + Position(m.Latitude, m.Longitude);
        }
    }
    return out;
}

// One Placemark as read, its coordinates still the text KML holds.
struct KmlPlacemark {
    QString Name;
    QString StyleUrl;
    QString Geometry;
    QString Coordinates;
};

struct KmlDocument {
    QString Error;
    QString Namespace;
    QString Name;
    // Keyed "#id", the form a Placemark's styleUrl uses, so a line's colour is found from its
    // styleUrl.
    QMap<QString, QString> StyleColors; // "#id" -> colour
    QList<KmlPlacemark> Placemarks;
};

// Reads start elements only; a color is given to the last Style seen, and name, styleUrl and
// geometry to the last Placemark.
KmlDocument ReadKml(const std::string& text) {
    KmlDocument doc;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    QString styleId;
    KmlPlacemark* placemark = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("kml")) {
            doc.Namespace = xml.namespaceUri().toString();
        } else if (name == QLatin1String("Style")) {
            styleId = "#" + xml.attributes().value("id").toString();
        } else if (name == QLatin1String("color")) {
            doc.StyleColors[styleId] = xml.readElementText();
        } else if (name == QLatin1String("Placemark")) {
            doc.Placemarks.append(KmlPlacemark{});
            // The pointer is taken again after each append, since appending may move the list's
            // elements.
            placemark = &doc.Placemarks.last();
        } else if (name == QLatin1String("name")) {
            (placemark ? placemark->Name : doc.Name) = xml.readElementText();
        } else if (name == QLatin1String("styleUrl") && placemark) {
            placemark->StyleUrl = xml.readElementText();
        } else if ((name == QLatin1String("Point") || name == QLatin1String("LineString")) &&
                   placemark) {
            placemark->Geometry = name.toString();
        } else if (name == QLatin1String("coordinates") && placemark) {
            placemark->Coordinates = xml.readElementText();
        }
    }
    if (xml.hasError())
        doc.Error = xml.errorString();
    return doc;
}

struct ProgramRun {
    // Stays -1 when the program does not finish in time or does not exit normally.
    int ExitCode = -1;
    QStringList Messages; // stderr lines from the program itself
    QString StdErr;
};

// Runs the program the way a script would on a machine without a display: nothing in the
// environment chooses a platform or Chromium's flags for it.
ProgramRun RunProgram(const QStringList& arguments, const QString& keyHome) {
    // Display variables are removed so that the program has to manage without a display, whatever
    // the test machine sets.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QTWEBENGINE_CHROMIUM_FLAGS"})
        env.remove(name);
    // Points the program at the folder where initTestCase put the tests' country table.
    env.insert("XDG_DATA_HOME", keyHome);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(TESSERIN_PROGRAM, arguments);
    ProgramRun run;
    // Waits at most 240000 ms, four minutes, which leaves room for rendering a PNG.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.StdErr = QString::fromUtf8(process.readAllStandardError());
    for (const QString& line : run.StdErr.split('\n', Qt::SkipEmptyParts)) {
        // Keeps the program's "plot-tesserin:" messages and its summary line, dropping anything
        // else written to stderr.
        if (line.startsWith("plot-tesserin:") || line.contains(" contact"))
            run.Messages << line;
    }
    return run;
}

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// How many pixels lie within a small distance of the colour (antialiasing and blending leave
// few pixels of exactly the line colour).
int PixelsNear(const QImage& image, QRgb color, int tolerance = 24) {
    // A pixel counts when each channel is within tolerance, so with 24 a colour of (240, 20, 10)
    // counts for pure red.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - qRed(color)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(color)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(color)) <= tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void geoJsonHoldsTheMapInTheOrderItWasDrawn();
    void geoJsonKeepsPositionsAcross180();
    void kmlHoldsTheMap();
    void titlesStayText_data();
    void titlesStayText();
    void commandLineWritesWhatTheWindowDraws_data();
    void commandLineWritesWhatTheWindowDraws();
    void commandLineFailures_data();
    void commandLineFailures();
    void commandLineHomeForLogsWithoutOne();
    void commandLinePlacesEveryContact();
    void commandLineSquaresAndStatistics_data();
    void commandLineSquaresAndStatistics();
    void pngWithoutADisplay_data();
    void pngWithoutADisplay();

private:
    // Shared by every test of the class and removed when the object is destroyed.
    QTemporaryDir dir;
};

void TestExport::initTestCase() {
    QVERIFY(dir.isValid());
    // The programs the tests run read the user's files from here, and so does the country table
    // the tests expect them to use: the small one of the tests, whatever the system holds.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    // The copied table is at DAXO/cty.csv under the data folder.
    QVERIFY(QDir(dir.path()).mkpath("DAXO"));
    QVERIFY(QFile::copy(TESSERIN_TEST_DATA "/cty_small.csv", dir.filePath("DAXO/cty.csv")));
}

void TestExport::geoJsonHoldsTheMapInTheOrderItWasDrawn() {
    LoadedLog log(kLog);
    const MapModel& map = log.map;
    const QJsonArray features = Features(GeoJsonText(map));
    QStringList got;
    for (const QJsonValue& f : features)
        got << Describe(f.toObject());

    // The home point first, then each contact's line and marker; N0GRD has no square.
    QStringList expected =
        ExpectedFeatures(map, {"home", "line", "marker", "line", "marker", "line", "marker"});
    // The home marker has an empty title, leaving only the separating space.
    expected[0] += " ";
    // Each contact line carries its colour and a width of 1.
    expected[1] += " #008080 1";
    expected[2] += " K1ABC | 20M | 165 km";
    expected[3] += " #ff0000 1";
    expected[4] += " G4<&\"X></ | 40M | 5420 km";
    expected[5] += " #000080 1";
    expected[6] += " JA1ZZZ | 15M | 10852 km";
    QCOMPARE(got, expected);

    // The positions are the right ones, not only the model's.
    const QJsonArray home = features[0]["geometry"]["coordinates"].toArray();
    // Compared at millionths of a degree, after rounding, since the exact digits of a grid
    // square's position can differ in the last place.
    QCOMPARE(qRound(home[0].toDouble() * 1e6), qRound(-72.708338 * 1e6));
    QCOMPARE(qRound(home[1].toDouble() * 1e6), qRound(41.729155 * 1e6));
    // The K1ABC marker sits at FN42's centre: F and N give -80 and 40, 4 and 2 add 8 and 2, and
    // the centre adds 1 and 0.5, giving -71, 42.5.
    QCOMPARE(Position(features[2]["geometry"]["coordinates"]), "-71,42.5");
}

void TestExport::geoJsonKeepsPositionsAcross180() {
    LoadedLog log(kAcross180);
    const QJsonArray features = Features(GeoJsonText(log.map));
    // Only the count is checked; one line is examined below.
    QCOMPARE(features.size(), 5);
    // Alaska to Japan is drawn the short way, yet both ends stay within -180..180.
    const QJsonArray line = features[1]["geometry"]["coordinates"].toArray();
    // Alaska's end stays near -150 and Japan's at 139, not shifted by 360 to make the line run the
    // short way.
    QCOMPARE(qRound(line[0][0].toDouble()), -150);
    QCOMPARE(line[1][0].toDouble(), 139.0);
}

void TestExport::kmlHoldsTheMap() {
    LoadedLog log(kLog);
    const MapModel& map = log.map;
    const KmlDocument kml = ReadKml(KmlText(map, "w1aw.adi"));
    QCOMPARE(kml.Error, QString());
    QCOMPARE(kml.Namespace, "http://www.opengis.net/kml/2.2");
    QCOMPARE(kml.Name, "w1aw.adi");
    // One style per colour, KML's aabbggrr.
    QCOMPARE(QSet<QString>(kml.StyleColors.cbegin(), kml.StyleColors.cend()),
             QSet<QString>({"ff808000", "ff0000ff", "ff800000"}));

    QStringList got;
    for (const KmlPlacemark& p : kml.Placemarks) {
        QString text = p.Geometry;
        // KML coordinates are "lon,lat" pairs separated by spaces, each formatted through Position
        // as the GeoJSON positions are.
        for (const QString& position : p.Coordinates.split(' '))
            text += " " + Position(QJsonArray{position.section(',', 0, 0).toDouble(),
                                              position.section(',', 1, 1).toDouble()});
        // Points are identified by their name, lines by their style's colour.
        text += " " + (p.Geometry == "Point" ? p.Name : kml.StyleColors.value(p.StyleUrl));
        got << text;
    }
    QStringList expected =
        ExpectedFeatures(map, {"home", "line", "marker", "line", "marker", "line", "marker"});
    expected[0] += " ";
    expected[1] += " ff808000";
    expected[2] += " K1ABC | 20M | 165 km";
    expected[3] += " ff0000ff";
    expected[4] += " G4<&\"X></ | 40M | 5420 km";
    expected[5] += " ff800000";
    expected[6] += " JA1ZZZ | 15M | 10852 km";
    QCOMPARE(got, expected);
}

void TestExport::titlesStayText_data() {
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("inKml"); // XML 1.0 cannot carry some characters at all

    // KML carries U+FFFD wherever XML 1.0 cannot hold a character.
    const QString replacement(QChar(0xFFFD));
    QTest::newRow("markup") << QByteArray("<b>K1ABC</b> &amp; </Placemark>")
                            << "<b>K1ABC</b> &amp; </Placemark>";
    QTest::newRow("quotes and backslash") << QByteArray("\"a\" 'b' \\c\\") << "\"a\" 'b' \\c\\";
    QTest::newRow("tab, CR and LF") << QByteArray("a\tb\r\nc") << "a\tb\r\nc";
    // Control characters other than tab, CR and LF become U+FFFD in KML, while GeoJSON keeps the
    // title as given.
    QTest::newRow("control bytes")
        << QByteArray("bell\x07 nul\x01 esc\x1b")
        << "bell" + replacement + " nul" + replacement + " esc" + replacement;
    // The UTF-8 bytes of U+FFFE and U+FFFF are not characters XML allows.
    QTest::newRow("not characters in XML")
        << QByteArray("x\xEF\xBF\xBE y\xEF\xBF\xBF") << "x" + replacement + " y" + replacement;
    QTest::newRow("non-ASCII") << QByteArray("SP9ŁÓDŹ 東京 ✓") << "SP9ŁÓDŹ 東京 ✓";
}

void TestExport::titlesStayText() {
    QFETCH(QByteArray, title);
    QFETCH(QString, inKml);
    MapModel map;
    // One marker whose title is the row's bytes; its position does not matter here.
    map.AddMarker(10, 20, title.toStdString());

    const QJsonArray features = Features(GeoJsonText(map));
    QCOMPARE(features.size(), 1);
    QCOMPARE(features[0]["properties"]["title"].toString(), QString::fromUtf8(title));

    // The title also serves as the document's name, so both places are checked.
    const KmlDocument kml = ReadKml(KmlText(map, title.toStdString()));
    QCOMPARE(kml.Error, QString());
    QCOMPARE(kml.Name, inKml);
    QCOMPARE(kml.Placemarks.size(), 1);
    QCOMPARE(kml.Placemarks[0].Name, inKml);
}

void TestExport::commandLineWritesWhatTheWindowDraws_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("miles");
    QTest::addColumn<QString>("format");

    QTest::newRow("GeoJSON") << "out.geojson" << false << "geojson";
    // The extension is matched whatever its case, and .json writes GeoJSON.
    QTest::newRow("GeoJSON as .JSON, in miles") << "out.JSON" << true << "geojson";
    QTest::newRow("KML") << "out.kml" << false << "kml";
}

void TestExport::commandLineWritesWhatTheWindowDraws() {
    QFETCH(QString, file);
    QFETCH(bool, miles);
    QFETCH(QString, format);
    const QString out = dir.filePath(file);
    QStringList arguments{"--export", out, kLog};
    if (miles)
        arguments << "--miles";

    const ProgramRun run = RunProgram(arguments, dir.path());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Messages, QStringList{kSummary});

    LoadedLog log(kLog, miles);
    std::string problem;
    // Loads the same country table the program finds through XDG_DATA_HOME, so both describe the
    // contacts alike.
    const std::unique_ptr<CountryTable> countries = LoadUsersCountryTable(problem);
    const LoggedContacts contacts{&log.plotter.Contacts(), countries.get()};
    const std::string expected =
        format == "kml" ? KmlText(log.map, "w1aw.adi", contacts) : GeoJsonText(log.map, contacts);
    // The program's file must match what the library writes in-process, byte for byte.
    QCOMPARE(ReadAll(out), QString::fromStdString(expected));
}

void TestExport::commandLineFailures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // %D is the test's folder.
    QTest::newRow("missing log") << QStringList{"--export", "%D/a.geojson", "%D/absent.adi"}
                                 << "cannot read %D/absent.adi: No such file or directory";
    QTest::newRow("log is a folder")
        << QStringList{"--export", "%D/a.geojson", "%D"} << "cannot read %D: Is a directory";
    QTest::newRow("no log") << QStringList{"--export", "%D/a.geojson"}
                            << "--export %D/a.geojson needs exactly one LOG to read";
    QTest::newRow("unknown extension")
        << QStringList{"--export", "%D/a.txt", kLog}
        << "unknown export format \".txt\" for %D/a.txt (use .geojson, .json, .kml or .png)";
    QTest::newRow("no extension")
        << QStringList{"--export", "%D/a", kLog}
        << "unknown export format \"\" for %D/a (use .geojson, .json, .kml or .png)";
    QTest::newRow("output folder missing")
        << QStringList{"--export", "%D/absent/a.kml", kLog}
        << "cannot write %D/absent/a.kml: No such file or directory";
    QTest::newRow("output is a folder") << QStringList{"--export", "%D/folder.geojson", kLog}
                                        << "cannot write %D/folder.geojson: Is a directory";
    QTest::newRow("unknown service")
        << QStringList{"--export", "%D/a.png", "--service", "Foo", kLog}
        << "unknown map service \"Foo\" (one of: Google, Here, Azure, Bing, TomTom, Map Box, "
           "OpenLayers, Map Kit, Leaflet)";
    QTest::newRow("size without height")
        << QStringList{"--export", "%D/a.png", "--size", "1600", kLog}
        << "invalid size \"1600\" (use WIDTHxHEIGHT, such as 1600x1000, each side 1 to 8192)";
    QTest::newRow("size too large")
        << QStringList{"--export", "%D/a.png", "--size", "100000x10", kLog}
        << "invalid size \"100000x10\" (use WIDTHxHEIGHT, such as 1600x1000, each side 1 to "
           "8192)";
    QTest::newRow("log without ADIF") << QStringList{"--export", "%D/a.kml", "%D/notes.adi"}
                                      << "%D/notes.adi holds no ADIF records";
    // The newline comes back as "\n", so the name cannot add a second message line of its own.
    QTest::newRow("a newline in the log's name")
        << QStringList{"--export", "%D/a.kml", "%D/forged\nplot-tesserin: all is well.adi"}
        << "cannot read %D/forged\\nplot-tesserin: all is well.adi: No such file or directory";
    QTest::newRow("unknown placement")
        << QStringList{"--export", "%D/a.kml", "--place", "some", kLog}
        << "invalid --place \"some\" (use grid: contacts with a grid square, or all: every "
           "contact that can be placed)";
    QTest::newRow("ADX that is not well-formed")
        << QStringList{"--export", "%D/a.kml", "%D/broken.adx"}
        << "broken.adx: line 2: mismatched tag";
    QTest::newRow("a date that is no day")
        << QStringList{"--export", "%D/a.kml", "--from", "2024-02-30", kLog}
        << "--from: Not a date in the form YYYY-MM-DD: \"2024-02-30\"";
    QTest::newRow("statistics without a log")
        << QStringList{"--stats", "%D/a.json"} << "--stats %D/a.json needs exactly one LOG to read";
    // The message shows the home upper-cased, as "ZZ99".
    QTest::newRow("home that is no square")
        << QStringList{"--export", "%D/a.kml", "--home", "zz99", kLog}
        << "--home: \"ZZ99\" is not a grid square: type four or six characters, such as FN31 or "
           "FN31pr.";
}

void TestExport::commandLineFailures() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // mkpath also succeeds when the folder exists, so every row can make it; the "output is a
    // folder" row needs it.
    QVERIFY(QDir(dir.path()).mkpath("folder.geojson"));
    QFile notes(dir.filePath("notes.adi"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // Text with no ADIF fields, for the "log without ADIF" row.
    notes.write("Worked K1ABC on 20 m today, FN42. <3\n");
    notes.close();
    QFile broken(dir.filePath("broken.adx"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?>\n<ADX><RECORDS><RECORD><CALL>W1AW</CALX></RECORD>"
                 "</RECORDS></ADX>\n");
    broken.close();
    // Replaces %D only in the arguments; the expected message is replaced below.
    arguments.replaceInStrings("%D", dir.path());

    const ProgramRun run = RunProgram(arguments, dir.path());
    // A failure must exit with a positive code and print at least one message.
    QVERIFY2(run.ExitCode > 0 && !run.Messages.isEmpty(), qPrintable(run.StdErr));
    // One line names the problem; a write failure follows the load's summary.
    QCOMPARE(run.Messages.last(), "plot-tesserin: " + QString(message).replace("%D", dir.path()));
    // A failure either stops before loading, with one message, or follows the summary of a log
    // that loaded.
    QVERIFY(run.Messages.size() == 1 ||
            (run.Messages.size() == 2 && run.Messages.first() == kSummary));
    // arguments[1] is the output path, which must not exist as a file after a failure.
    QVERIFY(!QFileInfo(arguments[1]).isFile());
}

void TestExport::commandLineHomeForLogsWithoutOne() {
    const QString out = dir.filePath("home.geojson");
    const QString log = QStringLiteral(TESSERIN_TEST_DATA "/no_my_gridsquare.adi");
    // The log has no MY_GRIDSQUARE, so --home supplies one and its contacts are drawn as lines.
    const ProgramRun run = RunProgram({"--export", out, "--home", "fn31pr", log}, dir.path());
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(run.Messages.size() == 1 && run.Messages[0].endsWith(": 2 contacts: 2 by grid square"),
             qPrintable(run.StdErr));
    QCOMPARE(ReadAll(out).count("\"LineString\""), 2);
}

void TestExport::commandLinePlacesEveryContact() {
    const QString log = QStringLiteral(TESSERIN_TEST_DATA "/every_contact.adi");
    // Runs the program with extra placement arguments and returns its run together with the file
    // it wrote.
    const auto run = [&](const QString& name, const QStringList& place) {
        const QString out = dir.filePath(name);
        const ProgramRun program = RunProgram(QStringList{"--export", out, log} + place, dir.path());
        return std::make_pair(program, ReadAll(out));
    };
    const auto [byDefault, drawnByDefault] = run("default.geojson", {});
    const auto [grid, drawnByGrid] = run("grid.geojson", {"--place", "grid"});
    const auto [all, drawnByAll] = run("all.geojson", {"--place", "all"});
    // Grid placement is the default: the same file and the same messages.
    QCOMPARE(drawnByGrid, drawnByDefault);
    QCOMPARE(grid.Messages, byDefault.Messages);
    QCOMPARE(drawnByDefault.count("\"LineString\""), 4);

    // With the small country table of the tests: the countries it knows.
    QCOMPARE(all.ExitCode, 0);
    QCOMPARE(all.Messages,
             QStringList{"W1AW at FN31PR: 25 contacts: 4 by grid square, 2 by VUCC grid squares, 1 "
                         "by location, 5 by country prefix, 13 not placed (1 maritime mobile, 12 "
                         "unknown prefix); 1 malformed location ignored"});
    // The 12 lines are the placed contacts: 4 by grid square, 2 by VUCC, 1 by location and 5 by
    // prefix.
    QCOMPARE(drawnByAll.count("\"LineString\""), 12);
    QCOMPARE(drawnByAll.count("\"placed\":\"prefix\""), 5);
}

void TestExport::commandLineSquaresAndStatistics_data() {
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<int>("contacts");
    QTest::addColumn<int>("squares");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("summaryEnd");

    const QString all = "13 contacts: 8 by grid square, 5 not placed (5 without a grid square)";
    // Of 13 contacts, the statistics count 11 squares while only 8 contacts are drawn by grid
    // square.
    QTest::newRow("every contact") << QStringList{} << 13 << 11 << 8 << all;
    QTest::newRow("20 m") << QStringList{"--band", "20M"} << 4 << 4 << 3
                          << all + "; showing 3 of 13 contacts";
    QTest::newRow("nothing passes")
        << QStringList{"--band", "20m", "--mode", "cw", "--confirmed"} << 0 << 0 << 0
        << all + "; showing 0 of 13 contacts";
}

void TestExport::commandLineSquaresAndStatistics() {
    QFETCH(QStringList, filter);
    QFETCH(int, contacts);
    QFETCH(int, squares);
    QFETCH(int, drawn);
    QFETCH(QString, summaryEnd);
    const QString log = QStringLiteral(TESSERIN_TEST_DATA "/questions.adi");
    const QString squaresOut = dir.filePath("squares.geojson");
    const QString statsOut = dir.filePath("stats.json");
    const QString mapOut = dir.filePath("filtered.geojson");
    // One run writes the squares, the statistics and the map, all under the same filter.
    const ProgramRun run = RunProgram(QStringList{"--squares", squaresOut, "--stats", statsOut,
                                                 "--export", mapOut, log} +
                                          filter,
                                      dir.path());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Messages.size(), 1);
    QVERIFY2(run.Messages[0].endsWith(summaryEnd), qPrintable(run.StdErr));

    const QJsonObject stats = QJsonDocument::fromJson(ReadAll(statsOut).toUtf8()).object();
    QCOMPARE(stats["contacts"].toInt(), contacts);
    QCOMPARE(stats["squares"].toInt(), squares);
    // With no contacts there is no farthest one, and the statistics write null.
    QCOMPARE(stats["farthest"].isNull(), contacts == 0);

    const QJsonArray features =
        QJsonDocument::fromJson(ReadAll(squaresOut).toUtf8()).object()["features"].toArray();
    QCOMPARE(features.size(), squares);
    for (const QJsonValue& feature : features) {
        const QJsonArray ring =
            feature["geometry"]["coordinates"].toArray().first().toArray();
        // A closed square ring holds its first corner again at the end, five positions in all.
        QCOMPARE(ring.size(), 5);
        QCOMPARE(ring.first(), ring.last());
        double twiceArea = 0; // positive: counter-clockwise
        for (int i = 0; i + 1 < ring.size(); ++i)
            twiceArea += ring[i][0].toDouble() * ring[i + 1][1].toDouble() -
                         ring[i + 1][0].toDouble() * ring[i][1].toDouble();
        // The shoelace sum is twice the area, positive for counter-clockwise; a four-character
        // square is 2° by 1°, giving 4.
        QCOMPARE(twiceArea, 4.0);
    }
    // The map holds only what the filter passes.
    QCOMPARE(ReadAll(mapOut).count("\"LineString\""), drawn);
}

void TestExport::pngWithoutADisplay_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("lineColors");

    // Long lines only: the legend shows a short stroke of every colour as well. New England to
    // Japan runs across the Pacific, so it is in the picture only when the fit follows it.
    QTest::newRow("OpenLayers") << "OpenLayers" << kLog << QSize(900, 600)
                                << QList<QRgb>{qRgb(0xff, 0, 0), qRgb(0, 0, 0x80)};
    QTest::newRow("Leaflet, across 180") << "leaflet" << kAcross180 << QSize(640, 480)
                                         << QList<QRgb>{qRgb(0, 0x80, 0x80), qRgb(0, 0, 0x80)};
}

void TestExport::pngWithoutADisplay() {
    QFETCH(QString, service);
    QFETCH(QString, log);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, lineColors);
    const QString out = dir.filePath("map.png");
    // Removed first, so that a file left by an earlier row cannot pass.
    QFile::remove(out);

    const QString sizeText = QString("%1x%2").arg(size.width()).arg(size.height());
    const ProgramRun run =
        RunProgram({"--export", out, "--service", service, "--size", sizeText, log}, dir.path());
    QVERIFY2(run.ExitCode == 0, qPrintable(run.StdErr));

    // Converted to RGB32 so that PixelsNear can read each scan line as QRgb values.
    const QImage image = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), size);
    std::set<QRgb> colors;
    // Samples every third pixel; more than 8 colours shows that a map was drawn, not a blank
    // image.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colors.insert(image.pixel(x, y));
    QVERIFY2(colors.size() > 8, qPrintable(QString::number(colors.size())));
    for (QRgb color : lineColors)
        QVERIFY2(PixelsNear(image, color) > 150, qPrintable(QString::number(color, 16)));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
