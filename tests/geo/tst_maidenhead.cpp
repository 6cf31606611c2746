/*
 * Checks conversion between Maidenhead grid locators and latitude/longitude in both directions.
 * Table-driven slots pair each input with its expected output; GridToLatLon must accept four- or
 * six-character locators in either case and leave its output untouched on failure. LatLonToGrid
 * must return "ERROR" for out-of-range or NaN coordinates. A final round trip ties the two
 * conversions together across every field.
 */
#include "geo/Maidenhead.h"

#include <QtTest>

class TestMaidenhead : public QObject {
    Q_OBJECT
private slots:
    void gridToLatLon_data();
    void gridToLatLon();
    void gridToLatLonRejects_data();
    void gridToLatLonRejects();
    void latLonToGrid_data();
    void latLonToGrid();
    void roundTrip();
};

void TestMaidenhead::gridToLatLon_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // The result is the square's centre: J is field 9, so lon -180+9*20+6*2+1 = 13.0; O is field
    // 14, so lat -90+14*10+2+0.5 = 52.5.
    QTest::newRow("JO62") << "JO62" << 52.5 << 13.0;
    QTest::newRow("AA00") << "AA00" << -89.5 << -179.0;
    QTest::newRow("RR99") << "RR99" << 89.5 << 179.0;
    QTest::newRow("jo62qm") << "jo62qm" << 52.5208247 << 13.374995;
    QTest::newRow("JO62QM") << "JO62QM" << 52.5208247 << 13.374995;
    QTest::newRow("AA00aa") << "AA00aa" << -89.9791673 << -179.958333;
    QTest::newRow("RR99xx") << "RR99xx" << 89.9791507 << 179.958326;
    QTest::newRow("FN31pr") << "FN31pr" << 41.7291547 << -72.708338;
}

void TestMaidenhead::gridToLatLon() {
    QFETCH(QString, grid);
    QFETCH(double, lat);
    QFETCH(double, lon);
    // Starting away from every expected value means a call that reports success without writing
    // fails the comparison.
    LatLon p{1, 2};
    QVERIFY(GridToLatLon(grid.toStdString(), p));
    // The short constants must survive: the results agree with the published ones to 1e-7.
    QVERIFY2(std::abs(p.Lat - lat) < 5e-8, qPrintable(QString::number(p.Lat, 'f', 9)));
    QVERIFY2(std::abs(p.Lon - lon) < 5e-7, qPrintable(QString::number(p.Lon, 'f', 9)));
}

void TestMaidenhead::gridToLatLonRejects_data() {
    QTest::addColumn<QString>("grid");
    // Covers wrong lengths, a leading space, digits where letters belong, letters where digits
    // belong, fields past R, subsquares past x and a punctuation mark.
    for (const char* g : {"", "JO6", "JO62q", "JO62qm12", " JO62", "1234", "JOx2", "JO6x", "ZZ99",
                          "JO62zz", "      ", "SS00", "JO62q!"})
        QTest::newRow(g[0] ? g : "empty") << g;
}

void TestMaidenhead::gridToLatLonRejects() {
    QFETCH(QString, grid);
    // These sentinels show that a rejected locator leaves the output as it was.
    LatLon p{7, 8};
    QVERIFY(!GridToLatLon(grid.toStdString(), p));
    QCOMPARE(p.Lat, 7.0);
    QCOMPARE(p.Lon, 8.0);
}

void TestMaidenhead::latLonToGrid_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("grid");
    QTest::newRow("Berlin") << 52.5208333 << 13.375 << "JO62qm";
    QTest::newRow("origin") << 0.0 << 0.0 << "JJ00aa";
    QTest::newRow("design centre") << 45.0 << -100.0 << "EN05aa";
    QTest::newRow("Sydney") << -33.8688 << 151.2093 << "QF56od";
    QTest::newRow("Greenwich") << 51.4779 << -0.0015 << "IO91xl";
    QTest::newRow("south-west corner") << -90.0 << -180.0 << "AA00aa";
    // Latitude 90 and longitude 180 are accepted and fall into the last field, square and
    // subsquare, not past them.
    QTest::newRow("north pole, antimeridian") << 90.0 << 180.0 << "RR99xx";
    QTest::newRow("north pole, west") << 90.0 << -180.0 << "AR09ax";
    QTest::newRow("south pole, east") << -90.0 << 180.0 << "RA90xa";
    QTest::newRow("too far north") << 90.0000001 << 0.0 << "ERROR";
    QTest::newRow("too far west") << 0.0 << -180.5 << "ERROR";
    QTest::newRow("longitude 200") << 0.5 << 200.0 << "ERROR";
    QTest::newRow("NaN latitude") << std::nan("") << 0.0 << "ERROR";
    QTest::newRow("NaN longitude") << 0.0 << std::nan("") << "ERROR";
}

void TestMaidenhead::latLonToGrid() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, grid);
    QCOMPARE(QString::fromStdString(LatLonToGrid(lat, lon)), grid);
}

void TestMaidenhead::roundTrip() {
    // Every field, every square digit and every subsquare letter, through both conversions.
    const std::string fields = "ABCDEFGHIJKLMNOPQR";
    const std::string subs = "abcdefghijklmnopqrstuvwx";
    for (char f1 : fields)
        for (char f2 : fields)
            for (int d = 0; d < 100; d += 11)
                for (std::size_t s = 0; s < subs.size(); ++s) {
                    // The fifth character is upper-cased by subtracting 32, and the sixth cycles
                    // through every letter because 7 and 24 share no factor.
                    const std::string grid{f1,
                                           f2,
                                           char('0' + d / 10),
                                           char('0' + d % 10),
                                           char(subs[s] - 32),
                                           subs[(s * 7) % 24]};
                    LatLon p{};
                    QVERIFY(GridToLatLon(grid, p));
                    std::string expected = grid;
                    expected[4] = subs[s];
                    // The centre of a subsquare lies inside it, so converting back must give the
                    // same locator, with its fifth letter in lower case.
                    QCOMPARE(LatLonToGrid(p.Lat, p.Lon), expected);
                }
}

QTEST_APPLESS_MAIN(TestMaidenhead)
#include "tst_maidenhead.moc"
