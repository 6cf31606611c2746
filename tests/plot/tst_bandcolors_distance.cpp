/*
 * Table-driven Qt tests pin down three plot helpers: the exact value BandToColor returns for each
 * band name, GreatCircleDistance on a sphere of radius 6378137 m, and the whole-unit text
 * FormatDistance writes in kilometres or miles. Each _data slot builds rows that QtTest feeds, one
 * at a time, to the slot of the same name.
 */
#include "plot/BandColors.h"
#include "plot/Distance.h"

#include <QtTest>

class TestBandColorsDistance : public QObject {
    Q_OBJECT
private slots:
    void bandToColor_data();
    void bandToColor();
    void distance_data();
    void distance();
    void formatDistance_data();
    void formatDistance();
};

void TestBandColorsDistance::bandToColor_data() {
    QTest::addColumn<QString>("band");
    QTest::addColumn<uint>("color");
    // The rows mix cases (6m and 6M, 20m and 20M, 60M), so the lookup ignores case.
    QTest::newRow("6m") << "6m" << 128u;
    QTest::newRow("10m") << "10m" << 32768u;
    QTest::newRow("12m") << "12m" << 32896u;
    QTest::newRow("15m") << "15m" << 8388608u;
    QTest::newRow("17m") << "17m" << 8388736u;
    QTest::newRow("20M") << "20M" << 8421376u;
    QTest::newRow("30m") << "30m" << 8421504u;
    QTest::newRow("40m") << "40m" << 255u;
    QTest::newRow("60M") << "60M" << 65280u;
    QTest::newRow("80m") << "80m" << 16711680u;
    QTest::newRow("160M") << "160M" << 16711935u;
    // 6M gets the 6m value and not 60M's, so a name has to match as a whole, not by a shared
    // prefix.
    QTest::newRow("6M is not 60M") << "6M" << 128u;
    // Anything outside the table gives 0, whether it is blank, padded with spaces or only a prefix
    // of a band name.
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("2m") << "2m" << 0u;
    QTest::newRow("70cm") << "70cm" << 0u;
    QTest::newRow("space inside") << "20 m" << 0u;
    QTest::newRow("leading space") << " 20m" << 0u;
    QTest::newRow("trailing space") << "20m " << 0u;
    QTest::newRow("prefix of 160m") << "16" << 0u;
    QTest::newRow("long") << "2190m" << 0u;
}

void TestBandColorsDistance::bandToColor() {
    QFETCH(QString, band);
    QFETCH(uint, color);
    QCOMPARE(BandToColor(band.toStdString()), color);
}

void TestBandColorsDistance::distance_data() {
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("metres");
    QTest::newRow("same point") << 41.7 << -72.7 << 41.7 << -72.7 << 0.0;
    // A quarter of the equator on a sphere of 6378137 m.
    QTest::newRow("quarter equator") << 0.0 << 0.0 << 0.0 << 90.0 << 6378137.0 * M_PI / 2;
    QTest::newRow("pole to pole") << 90.0 << 0.0 << -90.0 << 0.0 << 6378137.0 * M_PI;
    // One degree along a meridian is 6378137 × π / 180 ≈ 111319.49 m.
    QTest::newRow("one degree of latitude") << 0.0 << 10.0 << 1.0 << 10.0 << 6378137.0 * M_PI / 180;
}

void TestBandColorsDistance::distance() {
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, metres);
    // Each row is checked in both orders, so the result must not depend on which point comes
    // first.
    QVERIFY(std::abs(GreatCircleDistance({lat1, lon1}, {lat2, lon2}) - metres) < 1e-6);
    QVERIFY(std::abs(GreatCircleDistance({lat2, lon2}, {lat1, lon1}) - metres) < 1e-6);
}

void TestBandColorsDistance::formatDistance_data() {
    QTest::addColumn<double>("metres");
    QTest::addColumn<bool>("miles");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero km") << 0.0 << false << "0 km";
    QTest::newRow("zero mi") << 0.0 << true << "0 mi";
    QTest::newRow("999 m") << 999.0 << false << "0 km";
    // 1999.9 m gives 1 km and 999 m gives 0 km, so the value is cut down to whole units, not
    // rounded.
    QTest::newRow("1999.9 m") << 1999.9 << false << "1 km";
    QTest::newRow("587.6 km") << 587600.0 << false << "587 km";
    // A mile is taken as exactly 1609.344 m: that many metres gives 1 mi, and a millimetre less
    // gives 0 mi.
    QTest::newRow("one mile") << 1609.344 << true << "1 mi";
    QTest::newRow("a millimetre short") << 1609.343 << true << "0 mi";
    QTest::newRow("half the world") << 20037508.34 << false << "20037 km";
    // 20037508.34 m is half this sphere's circumference, and 20037508.34 / 1609.344 ≈ 12450.73,
    // cut down to 12450.
    QTest::newRow("half the world, mi") << 20037508.34 << true << "12450 mi";
}

void TestBandColorsDistance::formatDistance() {
    QFETCH(double, metres);
    QFETCH(bool, miles);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatDistance(metres, miles)), text);
}

QTEST_APPLESS_MAIN(TestBandColorsDistance)
#include "tst_bandcolors_distance.moc"
