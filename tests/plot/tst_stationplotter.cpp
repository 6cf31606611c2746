/*
 * Qt tests drive StationPlotter over ADIF logs and check what ends up in the MapModel, in its
 * legend, in the load summary and in the qsoCountChanged signals. Drawn turns the map into one
 * text line per polyline and per marker, walking the layers in order, so a whole drawing can be
 * compared as a string list. Most tests hand a complete log to PlotLog. Others feed records in
 * steps through LogPlotting, or change Miles, AutoZoom or Placement and then call Replot.
 * Four-character squares land at the square's centre, for example FN42 at 42.5,-71.0.
 */
#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "plot/BandColors.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The seven fixed decimals let coordinates compare as text; FN31pr's centre prints as
// 41.7291547,-72.7083380.
QString Point(double lat, double lon) {
    return QString::asprintf("%.7f,%.7f", lat, lon);
}

// "layer: lat,lon>lat,lon #rrggbb" per line, "layer: lat,lon title" per marker: what the map
// holds, layer by layer from the bottom.
QStringList Drawn(const MapModel& map) {
    QStringList out;
    // Layers are walked in MapLayerAt order, and within a layer the polylines come before the
    // markers. Every expected list must follow that order.
    for (std::size_t i = 0; i < kMapLayerCount; ++i) {
        const MapLayer layer = MapLayerAt(i);
        const QString on = QString(MapLayerId(layer)) + ": ";
        for (const MapPolyline& line : map.Polylines(layer)) {
            const auto p = map.PolylinePoints(line);
            // Only the first two points are printed, so each polyline drawn here needs at least
            // two points. The colour comes out as six lowercase hex digits, and the stroke width
            // follows 'w'.
            out << on + Point(p[0].Lat, p[0].Lon) + ">" + Point(p[1].Lat, p[1].Lon) +
                       QString::asprintf(" %06x w%d", line.StrokeColor, line.StrokeWidth);
        }
        for (const MapMarker& m : map.Markers(layer))
            out << on + Point(m.Latitude, m.Longitude) + " " + QString::fromStdString(m.Title);
    }
    return out;
}

// The header ends at <EOH>. Its MY_GRIDSQUARE gives the home FN31PR and its STATION_CALLSIGN gives
// W1AW; both are read back in upper case.
const char* const kHeader = "Test log\n<ADIF_VER:5>3.1.4 <MY_GRIDSQUARE:6>fn31pr "
                            "<STATION_CALLSIGN:4>w1aw <EOH>\n";
const QString kHome = "41.7291547,-72.7083380";
// FN42 works out as longitude -180 + 5×20 + 4×2 + 1 = -71 and latitude -90 + 13×10 + 2 + 0.5 =
// 42.5; JO62 follows the same rule.
const QString kJO62 = "52.5000000,13.0000000";
const QString kFN42 = "42.5000000,-71.0000000";
// A home marker's title is empty, so its line ends with the space after the point.
const QString kHomeMarker = "home: " + kHome + " ";
const QString kContacts = "contacts: ";

} // namespace

class TestStationPlotter : public QObject {
    Q_OBJECT
private slots:
    void plotLog_data();
    void plotLog();
    void reloadDrawsNothingTwice();
    void milesAndAutoZoom();
    void plotDx_data();
    void plotDx();
    void plotDxRejects_data();
    void plotDxRejects();
    void clearPlotsKeepsTheStation();
    void legendAndSummary();
    void summaryCountsWhatIsDrawn_data();
    void summaryCountsWhatIsDrawn();
    void logBytes_data();
    void logBytes();
    void stationHome_data();
    void stationHome();
    void plotDxFromStationHome();
    void countToldOncePerStep_data();
    void countToldOncePerStep();
    void everyContact();
};

void TestStationPlotter::plotLog_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("home");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("drawn");

    const QString& c = kContacts;
    // Each contact adds a line from home in its BandToColor colour (20m is 808000) and a marker
    // titled call | band | distance. The band is shown upper-cased and the kilometres are cut to
    // whole units.
    QTest::newRow("one contact")
        << QString(kHeader) + "<CALL:5>k1abc <MODE:3>SSB <BAND:3>20m <GRIDSQUARE:4>fn42 <EOR>\n"
        << "FN31PR" << 1
        << QStringList{c + kHome + ">" + kFN42 + " 808000 w1", c + kFN42 + " K1ABC | 20M | 165 km",
                       kHomeMarker};
    QTest::newRow("one field per line, adjacent tags")
        << QString(kHeader) + "<CALL:5>K1ABC\n<BAND:3>40M\n<GRIDSQUARE:4>FN42\n<EOR>\n"
                              "<CALL:4>W9XY<BAND:4>160m<GRIDSQUARE:4>FN42<EOR>\n"
        << "FN31PR" << 2
        << QStringList{c + kHome + ">" + kFN42 + " 0000ff w1",
                       c + kHome + ">" + kFN42 + " ff00ff w1", c + kFN42 + " K1ABC | 40M | 165 km",
                       c + kFN42 + " W9XY | 160M | 165 km", kHomeMarker};
    // A contact without a square still counts in QsoCount but draws nothing, while the header's
    // home is still marked.
    QTest::newRow("no grid square: counted, not drawn")
        << QString(kHeader) + "<CALL:5>K1ABC <BAND:3>20M <EOR>\n"
        << "FN31PR" << 1 << QStringList{kHomeMarker};
    // JOx2 is not a usable square, so only that contact is skipped and the next one still draws.
    QTest::newRow("unusable grid square skipped, the rest drawn")
        << QString(kHeader) + "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>JOx2 <EOR>\n"
                              "<CALL:5>K2ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
        << "FN31PR" << 2
        << QStringList{c + kHome + ">" + kFN42 + " 808000 w1", c + kFN42 + " K2ABC | 20M | 165 km",
                       kHomeMarker};
    // Without a header there is no home: no line and no home marker, and the marker title drops
    // its distance part.
    QTest::newRow("no home: marker without line or distance")
        << "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
        << "" << 1 << QStringList{c + kFN42 + " K1ABC | 20M"};
    // ZZ99 is still reported as HomeGridSquare, but it gives no place, so no home marker is drawn
    // at 0,0 and the contact gets no line.
    QTest::newRow("unusable home: no marker at 0,0")
        << "<MY_GRIDSQUARE:4>ZZ99 <EOH><CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
        << "ZZ99" << 1 << QStringList{c + kFN42 + " K1ABC | 20M"};
    // Eight-character squares are trimmed to six, so FN42aa11 is drawn at FN42aa's centre and the
    // home FN31pr45 at FN31pr's.
    QTest::newRow("8-character squares used at six")
        << "<MY_GRIDSQUARE:8>FN31pr45 <EOH><CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:8>FN42aa11 <EOR>\n"
        << "FN31PR" << 1
        << QStringList{c + kHome + ">42.0208327,-71.9583330 808000 w1",
                       c + "42.0208327,-71.9583330 K1ABC | 20M | 70 km", kHomeMarker};
    // A MY_GRIDSQUARE inside a record sets the home for that contact. FN31pr repeats the header's
    // home and adds no marker, while JO62 adds a second home marker and becomes HomeGridSquare. A
    // missing band leaves an empty slot and colour 000000.
    QTest::newRow("a second home adds a second home marker")
        << QString(kHeader) + "<MY_GRIDSQUARE:6>FN31pr <CALL:5>K1ABC <GRIDSQUARE:4>FN42 <EOR>\n"
                              "<MY_GRIDSQUARE:4>JO62 <CALL:5>K2ABC <GRIDSQUARE:4>FN42 <EOR>\n"
        << "JO62" << 2
        << QStringList{c + kHome + ">" + kFN42 + " 000000 w1",
                       c + "52.5000000,13.0000000>" + kFN42 + " 000000 w1",
                       c + kFN42 + " K1ABC |  | 165 km",
                       c + kFN42 + " K2ABC |  | 6049 km",
                       kHomeMarker,
                       "home: 52.5000000,13.0000000 "};
    // With no CALL and no BAND, the title keeps both empty slots before the distance.
    QTest::newRow("contact without call: counted and drawn")
        << QString(kHeader) + "<GRIDSQUARE:4>FN42 <EOR>\n"
        << "FN31PR" << 1
        << QStringList{c + kHome + ">" + kFN42 + " 000000 w1", c + kFN42 + "  |  | 165 km",
                       kHomeMarker};
    // Fields before <EOH> belong to the header, so the GRIDSQUARE and CALL there make no contact
    // and the count stays at 0.
    QTest::newRow("a grid square in the header is not a contact")
        << "<MY_GRIDSQUARE:6>FN31pr <GRIDSQUARE:4>FN42 <CALL:5>W1AW <EOH>\n"
        << "FN31PR" << 0 << QStringList{kHomeMarker};
}

void TestStationPlotter::plotLog() {
    QFETCH(QString, log);
    QFETCH(QString, home);
    QFETCH(int, count);
    QFETCH(QStringList, drawn);
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, log.toStdString());
    QCOMPARE(QString::fromStdString(plotter.HomeGridSquare()), home);
    QCOMPARE(plotter.QsoCount(), count);
    QCOMPARE(Drawn(map), drawn);
}

void TestStationPlotter::reloadDrawsNothingTwice() {
    MapModel map;
    StationPlotter plotter(map);
    const std::string log =
        std::string(kHeader) + "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
    PlotLog(plotter, map, log);
    const QStringList once = Drawn(map);
    // Loading the same log a second time leaves one contact and an identical drawing, so a reload
    // does not add to what is already on the map.
    PlotLog(plotter, map, log);
    QCOMPARE(Drawn(map), once);
    QCOMPARE(plotter.QsoCount(), 1);
    QCOMPARE(QString::fromStdString(plotter.StationCallsign()), "W1AW");
}

void TestStationPlotter::milesAndAutoZoom() {
    MapModel map;
    StationPlotter plotter(map);
    // Miles switches the distances in titles: K1ABC's 165 km is about 102.5 mi, shown as 102.
    plotter.Miles = true;
    plotter.AutoZoom = true;
    // A log is fitted once, at its end, to its last line.
    const std::string log = std::string(kHeader) +
                            "<CALL:5>JA1ZZ <BAND:3>15M <GRIDSQUARE:4>PM95 <EOR>\n"
                            "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
    LogPlotting plotting(plotter, map, log);
    // Two records are the header and JA1ZZ, so there is one marker and no fit yet.
    plotting.Step(2);
    QCOMPARE(map.Markers(MapLayer::Contacts).size(), std::size_t(1));
    QVERIFY(!map.HasFitBounds());
    QVERIFY(plotter.AutoZoom);
    // Step returns false once the log is used up, so this empty loop runs the plotting to its end.
    while (plotting.Step(1)) {
    }
    QCOMPARE(QString::fromStdString(map.Markers(MapLayer::Contacts).back().Title),
             "K1ABC | 20M | 102 mi");
    QVERIFY(map.HasFitBounds());
    // The fitted box spans only the home and K1ABC: its north edge is FN42's 42.5 and its west
    // edge the home's -72.708338. JA1ZZ's PM95 is left out.
    QCOMPARE(map.LastFitBounds().NorthEast.Lat, 42.5);
    QCOMPARE(map.LastFitBounds().SouthWest.Lon, -72.708338);
    // The whole log ends in a single zoom request, and AutoZoom stays ticked afterwards.
    QCOMPARE(map.PendingZoomRequests().size(), std::size_t(1));
}

void TestStationPlotter::plotDx_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("marker");
    // Entries are six characters padded with spaces, and only whole pairs are used, so FN42a falls
    // back to FN42.
    QTest::newRow("four typed") << "FN42  "
                                << "dx: " + kFN42 + " 165 km";
    QTest::newRow("five typed: the lone letter dropped") << "FN42a "
                                                         << "dx: " + kFN42 + " 165 km";
    QTest::newRow("six typed") << "FN31pr"
                               << "dx: " + kHome + " 0 km";
}

void TestStationPlotter::plotDx() {
    QFETCH(QString, entry);
    QFETCH(QString, marker);
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, kHeader);
    plotter.PlotDx(entry.toStdString());
    const QStringList drawn = Drawn(map);
    // The dx line and dx marker come before the home marker. Only the line's start at home, its
    // colour and its width are compared, not its far end.
    QCOMPARE(drawn.size(), 3);
    QVERIFY2(drawn[0].startsWith("dx: " + kHome + ">") && drawn[0].endsWith(" 000000 w1"),
             qPrintable(drawn[0]));
    QCOMPARE(drawn[1], marker);
    QCOMPARE(drawn[2], kHomeMarker);
}

void TestStationPlotter::plotDxRejects_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    // A rejected entry throws std::runtime_error, and its text must hold the phrase in this
    // column.
    QTest::newRow("blank entry") << QString(kHeader) << "      "
                                 << "is not a grid square";
    QTest::newRow("three typed") << QString(kHeader) << "FN3   "
                                 << "is not a grid square";
    // A log with no header and no station home leaves PlotDx nothing to measure from.
    QTest::newRow("no usable home") << "<CALL:3>K1A <EOR>"
                                    << "FN42  "
                                    << "no usable home";
}

void TestStationPlotter::plotDxRejects() {
    QFETCH(QString, log);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, log.toStdString());
    const QStringList before = Drawn(map);
    try {
        plotter.PlotDx(entry.toStdString());
        QFAIL("no error");
    } catch (const std::runtime_error& error) {
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
    // After the throw, the map is as it was and UpdateDepth is back at 0.
    QCOMPARE(Drawn(map), before);
    QCOMPARE(map.UpdateDepth(), 0);
}

void TestStationPlotter::clearPlotsKeepsTheStation() {
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map,
            std::string(kHeader) + "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n");
    QCOMPARE(map.Legend().size(), std::size_t(1));
    // ClearPlots empties the drawing but keeps the contact count and the home grid square.
    plotter.ClearPlots();
    QVERIFY(map.Polylines().empty());
    QVERIFY(map.Markers().empty());
    // Nothing of the cleared contacts stays in the legend, nor in the counts behind it.
    QVERIFY(map.Legend().empty());
    QVERIFY(plotter.BandLegend().empty());
    QCOMPARE(plotter.QsoCount(), 1);
    QCOMPARE(QString::fromStdString(plotter.HomeGridSquare()), "FN31PR");
    PlotLog(plotter, map,
            std::string(kHeader) + "<CALL:5>K2ABC <BAND:3>40M <GRIDSQUARE:4>FN42 <EOR>\n");
    // The next load's legend starts from zero, so 40M counts one contact and the cleared 20M is
    // gone.
    QCOMPARE(map.Legend().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(map.Legend()[0].Label), "40M");
    QCOMPARE(map.Legend()[0].Count, 1);
}

void TestStationPlotter::legendAndSummary() {
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map,
            std::string(kHeader) + "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
                                   "<CALL:5>K2ABC <BAND:4>160M <GRIDSQUARE:4>FN42 <EOR>\n"
                                   "<CALL:5>K3ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
                                   "<CALL:5>K4ABC <BAND:3>20M <EOR>\n"
                                   "<CALL:5>K5ABC <BAND:3>20M <GRIDSQUARE:2>XX <EOR>\n");
    const auto& legend = map.Legend();
    // Only drawn contacts reach the legend: K4ABC has no square and XX is unusable, so 20M counts
    // only K1ABC and K3ABC.
    QCOMPARE(legend.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(legend[0].Label), "160M");
    QCOMPARE(legend[1].Count, 2);
    QCOMPARE(legend[1].Color, 0x808000u);
    // The summary gives the station and home, all contacts, how many were placed, and then the
    // unplaced ones by reason.
    QCOMPARE(QString::fromStdString(plotter.LoadSummary()),
             "W1AW at FN31PR: 5 contacts: 3 by grid square, 2 not placed (1 without a grid square, "
             "1 with an unusable grid square)");
}

void TestStationPlotter::summaryCountsWhatIsDrawn_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("summary");
    const QByteArray header = kHeader;
    const QByteArray good = "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
    // The negative length spoils only CALL: the square before it still draws the contact, and the
    // summary reports no damaged field.
    QTest::newRow("a grid square and a malformed CALL")
        << header + "<GRIDSQUARE:4>FN42 <CALL:-5>K2ABC <EOR>\n"
        << "W1AW at FN31PR: 1 contact: 1 by grid square";
    // The second square ends K3ABC's record; the next one, without a CALL, keeps its first.
    QTest::newRow("GRIDSQUARE again and again without <EOR>")
        << header + good + good + "<CALL:5>K3ABC <BAND:3>20M " +
               QByteArray("<GRIDSQUARE:4>FN42 ").repeated(100000)
        << "W1AW at FN31PR: 4 contacts: 4 by grid square";
    // A record holding only BAND counts as a contact, while one holding only QSO_DATE is not
    // counted at all.
    QTest::newRow("a band alone is a contact without a grid square")
        << header + "<BAND:3>20M <EOR>\n<QSO_DATE:8>20240315 <EOR>\n"
        << "W1AW at FN31PR: 1 contact: 1 not placed (1 without a grid square)";
    // A CALL length running past the end counts as one damaged field, yet reading carries on and
    // all three records are placed.
    QTest::newRow("a length past the end of the file")
        << header + good + "<CALL:99999999>K1AAA <GRIDSQUARE:4>FN42 <EOR>\n" + good
        << "W1AW at FN31PR: 3 contacts: 3 by grid square; 1 damaged field";
    // Both NOTES and CALL overrun the end, giving two damaged fields, and that unfinished record
    // adds no contact.
    QTest::newRow("two lengths past the end of the file")
        << header + good + "<NOTES:50>x <CALL:8>K2"
        << "W1AW at FN31PR: 1 contact: 1 by grid square; 2 damaged fields";
}

void TestStationPlotter::summaryCountsWhatIsDrawn() {
    QFETCH(QByteArray, log);
    QFETCH(QString, summary);
    MapModel map;
    StationPlotter plotter(map);
    // The QByteArray's bytes are passed with their explicit size.
    PlotLog(plotter, map, std::string_view(log.constData(), log.size()));
    QCOMPARE(QString::fromStdString(plotter.LoadSummary()), summary);
    // For every row, QsoCount equals Records, Drawn never exceeds Records, and each drawn contact
    // is exactly one polyline.
    QCOMPARE(plotter.QsoCount(), plotter.Stats().Records);
    QVERIFY(plotter.Stats().Drawn <= plotter.Stats().Records);
    QCOMPARE(static_cast<int>(map.Polylines().size()), plotter.Stats().Drawn);
}

void TestStationPlotter::logBytes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("title");
    // The Windows-1252 byte for é must reach the marker title as the character é.
    QTest::newRow("Windows-1252") << "windows1252_euro.adi"
                                  << "W1AW at FN31PR: 3 contacts: 3 by grid square"
                                  << QString::fromUtf8("K1WéZ | 20M | 165 km");
    QTest::newRow("UTF-8, lengths in characters") << "utf8_character_lengths.adi"
                                                  << "W1AW at FN31PR: 3 contacts: 3 by grid square"
                                                  << "K1ABC | 20M | 165 km";
    QTest::newRow("UTF-16") << "utf16le_bom.adi"
                            << "W1AW at FN31PR: 2 contacts: 2 by grid square"
                            << "K1ABC | 20M | 165 km";
}

void TestStationPlotter::logBytes() {
    // The file's bytes as read, and the text shown in the log tab, draw the same map.
    QFETCH(QString, file);
    QFETCH(QString, summary);
    QFETCH(QString, title);
    const std::string bytes =
        ReadLogFile((QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data/") + file).toStdString());
    MapModel map, fromText;
    StationPlotter plotter(map), textPlotter(fromText);
    PlotLog(plotter, map, bytes);
    // The same bytes go in once raw and once through DecodeLogText, and both maps must match line
    // for line.
    PlotLog(textPlotter, fromText, DecodeLogText(bytes));
    QCOMPARE(QString::fromStdString(plotter.LoadSummary()), summary);
    QVERIFY2(Drawn(map).contains(kContacts + kFN42 + " " + title),
             qPrintable(Drawn(map).join('\n')));
    QCOMPARE(Drawn(fromText), Drawn(map));
}

void TestStationPlotter::stationHome_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("stationHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("drawn");
    const QString contact = "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
    const QString& c = kContacts;
    // SetStationHome supplies a home for logs without one; it accepts lower case and reports it
    // upper case.
    QTest::newRow("no home anywhere: no line") << contact << ""
                                               << "" << QStringList{c + kFN42 + " K1ABC | 20M"};
    QTest::newRow("the station's home for a log without one")
        << contact << "fn31pr"
        << "FN31PR"
        << QStringList{c + kHome + ">" + kFN42 + " 808000 w1", c + kFN42 + " K1ABC | 20M | 165 km",
                       kHomeMarker};
    // A MY_GRIDSQUARE in the header overrides the station home.
    QTest::newRow("the log's own home wins")
        << "<MY_GRIDSQUARE:4>JO62 <EOH>" + contact << "FN31PR"
        << "JO62"
        << QStringList{c + kJO62 + ">" + kFN42 + " 808000 w1", c + kFN42 + " K1ABC | 20M | 6049 km",
                       "home: " + kJO62 + " "};
    // Contacts before the record carrying MY_GRIDSQUARE use the station home and later ones use
    // JO62, which then becomes HomeGridSquare.
    QTest::newRow("the log's home from where it comes")
        << contact + "<MY_GRIDSQUARE:4>JO62 <CALL:5>K2ABC <GRIDSQUARE:4>FN42 <EOR>"
        << "FN31PR"
        << "JO62"
        << QStringList{c + kHome + ">" + kFN42 + " 808000 w1",
                       c + kJO62 + ">" + kFN42 + " 000000 w1",
                       c + kFN42 + " K1ABC | 20M | 165 km",
                       c + kFN42 + " K2ABC |  | 6049 km",
                       kHomeMarker,
                       "home: " + kJO62 + " "};
    // With no contact drawn, HomeGridSquare is empty and no home is marked, even though a station
    // home is set.
    QTest::newRow("no contact drawn, no home marked")
        << "<CALL:5>K1ABC <BAND:3>20M <EOR>\n" << "FN31PR"
        << "" << QStringList{};
}

void TestStationPlotter::stationHome() {
    QFETCH(QString, log);
    QFETCH(QString, stationHome);
    QFETCH(QString, home);
    QFETCH(QStringList, drawn);
    MapModel map;
    StationPlotter plotter(map);
    plotter.SetStationHome(stationHome.toStdString());
    PlotLog(plotter, map, log.toStdString());
    QCOMPARE(QString::fromStdString(plotter.HomeGridSquare()), home);
    QCOMPARE(Drawn(map), drawn);
}

void TestStationPlotter::plotDxFromStationHome() {
    MapModel map;
    StationPlotter plotter(map);
    plotter.SetStationHome("FN31pr");
    // This log places nothing, yet PlotDx still measures from the station home.
    PlotLog(plotter, map, "<CALL:5>K1ABC <EOR>");
    plotter.PlotDx("FN42  ");
    QCOMPARE(Drawn(map), (QStringList{"dx: " + kHome + ">" + kFN42 + " 000000 w1",
                                      "dx: " + kFN42 + " 165 km", kHomeMarker}));
}

void TestStationPlotter::countToldOncePerStep_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QVariantList>("told");
    // The header is a record too: a step of two holds it and the first contact.
    QTest::newRow("one record a step") << 1 << QVariantList{0, 1, 2, 3, 4, 5};
    QTest::newRow("two records a step") << 2 << QVariantList{0, 1, 3, 5};
    QTest::newRow("the whole log in one step") << 100 << QVariantList{0, 5};
}

void TestStationPlotter::countToldOncePerStep() {
    QFETCH(int, step);
    QFETCH(QVariantList, told);
    MapModel map;
    StationPlotter plotter(map);
    // The spy records the argument of every qsoCountChanged signal.
    QSignalSpy spy(&plotter, &StationPlotter::qsoCountChanged);
    std::string log = kHeader;
    for (int i = 1; i <= 5; ++i)
        log += "<CALL:4>K" + std::to_string(i) + "AB <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
    LogPlotting plotting(plotter, map, log);
    // While Step reports more to do, Done must be false. Once Step stops, Done is true and
    // Fraction is exactly 1.0.
    while (plotting.Step(static_cast<std::size_t>(step)))
        QVERIFY(!plotting.Done());
    QVERIFY(plotting.Done());
    QCOMPARE(plotting.Fraction(), 1.0);
    QVariantList counts;
    for (const QList<QVariant>& signal : spy)
        counts << signal.at(0);
    QCOMPARE(counts, told);
}

void TestStationPlotter::everyContact() {
    const std::string log = std::string(kHeader) +
                            "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n"
                            "<CALL:6>DL1ABC <BAND:3>40M <EOR>\n"
                            "<CALL:5>4X1AB <FREQ:6>21.074 <EOR>\n"
                            "<CALL:5>G4XYZ <MODE:2>CW <EOR>\n"
                            "<CALL:7>W1AW/MM <BAND:3>20M <EOR>\n";
    const CountryTable countries = LoadCountryTable(TESSERIN_TEST_DATA "/cty_small.csv");
    MapModel map;
    StationPlotter plotter(map);
    plotter.SetCountryTable(&countries);
    PlotLog(plotter, map, log);
    const QStringList gridOnly = Drawn(map);
    // Grid-only placement draws K1ABC alone, while Contacts() still holds all five records.
    QCOMPARE(map.Polylines(MapLayer::Contacts).size(), std::size_t(1));
    QCOMPARE(plotter.Contacts().Size(), std::size_t(5));

    // The table holds every contact, so the option redraws the log without reading it again,
    // and leaves the view where it is even with Auto Zoom ticked.
    plotter.Placement = PlacementRule::EveryContact;
    plotter.AutoZoom = true;
    // Older changes are drained first, so the loop below sees only what Replot produces.
    map.TakeChanges();
    plotter.Replot();
    QVERIFY(plotter.AutoZoom);
    for (const MapChange& change : map.TakeChanges())
        QVERIFY(change.What != MapChange::FitBounds && change.What != MapChange::Center);
    QCOMPARE(QString::fromStdString(plotter.LoadSummary()),
             "W1AW at FN31PR: 5 contacts: 1 by grid square, 3 by country prefix, 1 not placed "
             "(1 maritime mobile)");
    const auto& lines = map.Polylines(MapLayer::Contacts);
    const auto& markers = map.Markers(MapLayer::Contacts);
    QCOMPARE(lines.size(), std::size_t(4));
    // Rows index Contacts() in log order. W1AW/MM, at row 4, is not placed, so the four drawn rows
    // are 0 to 3.
    const std::uint32_t rows[] = {0, 1, 2, 3};
    // Contacts placed by country prefix get dashed lines and hollow markers; only K1ABC is placed
    // by its own square.
    const bool approximate[] = {false, true, true, true};
    // 4X1AB has only FREQ 21.074, yet it is coloured and titled as 15M. G4XYZ has no band and is
    // drawn in B4B4B4.
    const std::uint32_t colors[] = {BandToColor("20M"), BandToColor("40M"), BandToColor("15M"),
                                    0xB4B4B4};
    const char* const titles[] = {"K1ABC | 20M |", "DL1ABC | 40M |", "4X1AB | 15M |", "G4XYZ |  |"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].Row, rows[i]);
        QCOMPARE(markers[i].Row, rows[i]);
        QCOMPARE(lines[i].Dashed, approximate[i]);
        QCOMPARE(markers[i].Hollow, approximate[i]);
        QCOMPARE(lines[i].StrokeColor, colors[i]);
        // rfind at position 0 is a prefix test, so the distance after the last bar is not checked.
        QVERIFY2(markers[i].Title.rfind(titles[i], 0) == 0, markers[i].Title.c_str());
    }
    const std::vector<LegendEntry>& legend = map.Legend();
    // The legend ends with the "no band" entry and then the dashed "Approximate (by country)"
    // entry, which counts the three prefix placements.
    QCOMPARE(QString::fromStdString(legend.back().Label), "Approximate (by country)");
    QVERIFY(legend.back().Dashed);
    QCOMPARE(legend.back().Count, 3);
    QCOMPARE(QString::fromStdString(legend[legend.size() - 2].Label), "no band");
    QCOMPARE(plotter.Contacts().Placement(1), PlacedBy::Prefix);
    // Entity(1) indexes countries.Entities(), and for DL1ABC it names the Federal Republic of
    // Germany.
    QCOMPARE(QString::fromStdString(countries.Entities()[plotter.Contacts().Entity(1)].Name),
             "Fed. Rep. of Germany");

    plotter.Placement = PlacementRule::GridSquare;
    plotter.Replot();
    // Switching back to GridSquare and calling Replot gives back exactly the first drawing.
    QCOMPARE(Drawn(map), gridOnly);
}

QTEST_APPLESS_MAIN(TestStationPlotter)
#include "tst_stationplotter.moc"
