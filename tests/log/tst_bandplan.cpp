/*
 * Checks BandOfFrequency, which maps a frequency in megahertz to the name of its amateur band, or
 * to an empty name when no band holds it. Rows probe band edges, the gaps between bands and values
 * that are not usable frequencies.
 */
#include "log/BandPlan.h"

#include <QtTest>

#include <limits>

class TestBandPlan : public QObject {
    Q_OBJECT
private slots:
    void band_data();
    void band();
};

// Both edges belong to a band: 1.8 and 2.0 read as 160M, while 2.0001 reads as none. Between 6M's
// upper edge at 54.0 and 5M's lower edge at 54.000001, the value 54.0000005 falls in no band.
void TestBandPlan::band_data() {
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("band"); // empty: in no band

    QTest::newRow("2190M lower edge") << 0.1357 << "2190M";
    QTest::newRow("2190M upper edge") << 0.1378 << "2190M";
    QTest::newRow("below every band") << 0.1356 << "";
    QTest::newRow("between 2190M and 630M") << 0.1379 << "";
    QTest::newRow("560M") << 0.502 << "560M";
    QTest::newRow("160M lower edge") << 1.8 << "160M";
    QTest::newRow("160M upper edge") << 2.0 << "160M";
    QTest::newRow("just above 160M") << 2.0001 << "";
    QTest::newRow("60M") << 5.357 << "60M";
    QTest::newRow("20M FT8") << 14.074 << "20M";
    QTest::newRow("20M upper edge") << 14.35 << "20M";
    QTest::newRow("just above 20M") << 14.3501 << "";
    QTest::newRow("10M upper edge") << 29.7 << "10M";
    QTest::newRow("8M") << 40.68 << "8M";
    QTest::newRow("6M upper edge") << 54.0 << "6M";
    QTest::newRow("between 6M and 5M") << 54.0000005 << "";
    QTest::newRow("5M lower edge") << 54.000001 << "5M";
    QTest::newRow("5M upper edge") << 69.9 << "5M";
    QTest::newRow("4M") << 70.2 << "4M";
    QTest::newRow("2M") << 144.174 << "2M";
    QTest::newRow("1.25M") << 223.5 << "1.25M";
    QTest::newRow("70CM") << 432.1 << "70CM";
    QTest::newRow("23CM upper edge") << 1300.0 << "23CM";
    QTest::newRow("3CM") << 10368.1 << "3CM";
    QTest::newRow("1.25CM") << 24048.0 << "1.25CM";
    QTest::newRow("2.5MM") << 122250.0 << "2.5MM";
    QTest::newRow("SUBMM upper edge") << 7500000.0 << "SUBMM";
    QTest::newRow("above every band") << 7500000.1 << "";
    // Zero, negative, infinite and NaN inputs all fall in no band.
    QTest::newRow("zero") << 0.0 << "";
    QTest::newRow("negative") << -14.074 << "";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestBandPlan::band() {
    QFETCH(double, mhz);
    QFETCH(QString, band);
    const std::string_view name = BandOfFrequency(mhz);
    // The name is converted with its explicit size, since a string_view need not end in a NUL.
    QCOMPARE(QString::fromLatin1(name.data(), static_cast<int>(name.size())), band);
}

QTEST_APPLESS_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
