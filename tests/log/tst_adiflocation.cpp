/*
 * Checks ParseAdifLocation, which reads an ADIF location into signed decimal degrees for a
 * latitude or a longitude. The accepted form is a letter, three-digit degrees, one blank, and
 * minutes with three decimals. The reads rows give each text with the value it must produce. The
 * rejects rows show that the call fails and leaves its output untouched.
 */
#include "log/AdifLocation.h"

#include <QtTest>

class TestAdifLocation : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void rejects_data();
    void rejects();
};

void TestAdifLocation::reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("degrees");

    QTest::newRow("north") << QByteArray("N052 30.000") << true << 52.5;
    QTest::newRow("south") << QByteArray("S033 52.128") << true << -33.8688;
    QTest::newRow("east") << QByteArray("E013 22.500") << false << 13.375;
    QTest::newRow("west") << QByteArray("W072 42.500") << false << -72.708333333333333;
    QTest::newRow("lower case") << QByteArray("s033 52.128") << true << -33.8688;
    QTest::newRow("equator") << QByteArray("N000 00.000") << true << 0.0;
    // 0.001 minutes is the smallest step the three decimals allow, 1/60000 of a degree.
    QTest::newRow("a thousandth of a minute") << QByteArray("E000 00.001") << false << 1 / 60000.0;
    QTest::newRow("north pole") << QByteArray("N090 00.000") << true << 90.0;
    QTest::newRow("south pole") << QByteArray("S090 00.000") << true << -90.0;
    QTest::newRow("just short of 90") << QByteArray("N089 59.999") << true << 89.99998333333333;
    QTest::newRow("antimeridian east") << QByteArray("E180 00.000") << false << 180.0;
    QTest::newRow("antimeridian west") << QByteArray("W180 00.000") << false << -180.0;
    // Longitudes run past 90 degrees, so the degree limit follows the latitude flag and not a
    // single bound.
    QTest::newRow("longitude past 90") << QByteArray("W135 15.000") << false << -135.25;
}

void TestAdifLocation::reads() {
    QFETCH(QByteArray, text);
    QFETCH(bool, latitude);
    QFETCH(double, degrees);
    // Seeded far outside any valid value, so a success that never writes the output still fails
    // the comparison.
    double read = 1000;
    QVERIFY(ParseAdifLocation(std::string_view(text.constData(), text.size()), latitude, read));
    // The allowed error of 1e-12 degrees lies far below the 1/60000 step of the last decimal. On
    // failure the message shows the value read to twelve places.
    QVERIFY2(std::abs(read - degrees) < 1e-12, qPrintable(QString::number(read, 'f', 12)));
}

// Each text is wrong in one way: a letter that does not match the kind of coordinate, a value past
// 90 or 180, minutes of 60, a field of the wrong width, a separator other than one blank, a sign,
// a stray character or byte, or nothing at all.
void TestAdifLocation::rejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("latitude");

    QTest::newRow("E for a latitude") << QByteArray("E052 30.000") << true;
    QTest::newRow("N for a longitude") << QByteArray("N052 30.000") << false;
    QTest::newRow("no letter") << QByteArray("052 30.000") << true;
    QTest::newRow("other letter") << QByteArray("X052 30.000") << true;
    QTest::newRow("past the north pole") << QByteArray("N090 00.001") << true;
    QTest::newRow("latitude 91") << QByteArray("S091 00.000") << true;
    QTest::newRow("past the antimeridian") << QByteArray("E180 00.001") << false;
    QTest::newRow("longitude 181") << QByteArray("W181 00.000") << false;
    QTest::newRow("minutes 60") << QByteArray("N052 60.000") << true;
    QTest::newRow("two-digit degrees") << QByteArray("N52 30.000") << true;
    QTest::newRow("four-digit degrees") << QByteArray("N0052 30.000") << true;
    QTest::newRow("one-digit minutes") << QByteArray("N052 5.000") << true;
    QTest::newRow("no blank") << QByteArray("N05230.000") << true;
    QTest::newRow("two blanks") << QByteArray("N052  30.000") << true;
    QTest::newRow("colon for the blank") << QByteArray("N052:30.000") << true;
    QTest::newRow("comma decimal") << QByteArray("N052 30,000") << true;
    QTest::newRow("two decimals") << QByteArray("N052 30.00") << true;
    QTest::newRow("four decimals") << QByteArray("N052 30.0000") << true;
    QTest::newRow("trailing blank") << QByteArray("N052 30.000 ") << true;
    QTest::newRow("sign in degrees") << QByteArray("N-52 30.000") << true;
    QTest::newRow("sign in minutes") << QByteArray("N052 +0.000") << true;
    QTest::newRow("letter in decimals") << QByteArray("N052 30.00a") << true;
    // The explicit length keeps the NUL and the bytes after it, so the view passed on covers all
    // 11 bytes.
    QTest::newRow("NUL in degrees") << QByteArray("N0\0002 30.000", 11) << true;
    QTest::newRow("decimal degrees") << QByteArray("52.5") << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void TestAdifLocation::rejects() {
    QFETCH(QByteArray, text);
    QFETCH(bool, latitude);
    double read = 1000;
    QVERIFY(!ParseAdifLocation(std::string_view(text.constData(), text.size()), latitude, read));
    // A failed parse leaves the output exactly as it was seeded.
    QCOMPARE(read, 1000.0);
}

QTEST_APPLESS_MAIN(TestAdifLocation)
#include "tst_adiflocation.moc"
