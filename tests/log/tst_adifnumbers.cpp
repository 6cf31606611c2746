/*
 * Checks ParseFrequency for megahertz texts, ParseAdifInteger for whole numbers within given
 * bounds, and the DXCC, CQ zone and ITU zone parsers with their fixed ranges. ParseFrequency
 * reports success by its return value and writes its output only on success. The integer parsers
 * return the value, or -1 when the text is refused.
 */
#include "log/AdifNumbers.h"

#include <QtTest>

class TestAdifNumbers : public QObject {
    Q_OBJECT
private slots:
    void frequency_data();
    void frequency();
    void frequencyRejects_data();
    void frequencyRejects();
    void integer_data();
    void integer();
    void fieldRanges_data();
    void fieldRanges();
};

namespace {

// Views the array's bytes with their stored size, so embedded NULs are kept. The view borrows the
// array's buffer, which the QFETCH locals keep alive for the whole test.
std::string_view View(const QByteArray& text) {
    return std::string_view(text.constData(), text.size());
}

} // namespace

void TestAdifNumbers::frequency_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("mhz");

    // Digits with at most one point, with digits on either side of it or both and any leading or
    // trailing zeros. Sixteen significant digits still give the double a literal of the same
    // digits gives.
    QTest::newRow("decimal") << QByteArray("14.074") << 14.074;
    QTest::newRow("whole") << QByteArray("7") << 7.0;
    QTest::newRow("below 1") << QByteArray("0.1357") << 0.1357;
    QTest::newRow("no whole part") << QByteArray(".5") << 0.5;
    QTest::newRow("point last") << QByteArray("14.") << 14.0;
    QTest::newRow("zeros around") << QByteArray("00014.07400") << 14.074;
    QTest::newRow("microwave") << QByteArray("10368.100") << 10368.1;
    QTest::newRow("one hertz") << QByteArray("0.000001") << 0.000001;
    QTest::newRow("fifteen digits") << QByteArray("1296.12345678901") << 1296.12345678901;
    QTest::newRow("sixteen digits") << QByteArray("14.07412345678901") << 14.07412345678901;
    QTest::newRow("fifteen decimals") << QByteArray("0.123456789012345") << 0.123456789012345;
}

void TestAdifNumbers::frequency() {
    QFETCH(QByteArray, text);
    QFETCH(double, mhz);
    // Seeded with -1, which no accepted frequency can equal, since zero and signs are refused.
    double value = -1;
    QVERIFY(ParseFrequency(View(text), value));
    // The nearest double, the same one a literal of the same digits gives.
    QCOMPARE(value, mhz);
}

void TestAdifNumbers::frequencyRejects_data() {
    QTest::addColumn<QByteArray>("text");

    // Refused: empty or point-only texts, zero, any sign, a second point or a comma, units, blanks
    // at either end, exponents, INF, NAN and hex. Each row is named by its text, and the empty
    // text, whose first char is the terminator, is named "empty".
    for (const char* text : {"", ".", "..", "0", "0.000", "-14.074", "+14.074", "-0.5", "14,074",
                             "14.074.1", "14.074MHZ", " 14.074", "14.074 ", "1E3", "INF", "NAN",
                             "inf", "0X10", "14 074"})
        QTest::newRow(text[0] ? text : "empty") << QByteArray(text);
    QTest::newRow("NUL inside") << QByteArray("14\0.074", 7);
    // Four hundred nines lie beyond the largest double, and 10 to the power -401 lies below the
    // smallest positive one. Both are refused.
    QTest::newRow("beyond a double") << QByteArray(400, '9');
    QTest::newRow("below a double") << QByteArray("0.") + QByteArray(400, '0') + "1";
}

void TestAdifNumbers::frequencyRejects() {
    QFETCH(QByteArray, text);
    double value = -1;
    QVERIFY(!ParseFrequency(View(text), value));
    // The output keeps its seed on failure.
    QCOMPARE(value, -1.0);
}

// The value column holds -1 wherever the text must be refused: outside [min, max] inclusive, more
// digits than an int holds, empty, signed, blank-padded, decimal or lettered. Leading zeros are
// allowed, even nineteen of them before 14.
void TestAdifNumbers::integer_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");

    QTest::newRow("inside") << QByteArray("291") << 0 << 999 << 291;
    QTest::newRow("zero at min 0") << QByteArray("0") << 0 << 999 << 0;
    QTest::newRow("zero below min 1") << QByteArray("0") << 1 << 40 << -1;
    QTest::newRow("at max") << QByteArray("40") << 1 << 40 << 40;
    QTest::newRow("above max") << QByteArray("41") << 1 << 40 << -1;
    QTest::newRow("leading zero") << QByteArray("05") << 1 << 40 << 5;
    QTest::newRow("many leading zeros") << QByteArray("000000000000000000014") << 1 << 40 << 14;
    QTest::newRow("beyond an int") << QByteArray("99999999999999999999") << 0 << INT_MAX << -1;
    QTest::newRow("empty") << QByteArray() << 0 << 999 << -1;
    QTest::newRow("minus") << QByteArray("-5") << 0 << 999 << -1;
    QTest::newRow("plus") << QByteArray("+5") << 0 << 999 << -1;
    QTest::newRow("trailing blank") << QByteArray("5 ") << 0 << 999 << -1;
    QTest::newRow("decimal") << QByteArray("5.0") << 0 << 999 << -1;
    QTest::newRow("letter") << QByteArray("5A") << 0 << 999 << -1;
}

void TestAdifNumbers::integer() {
    QFETCH(QByteArray, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QCOMPARE(ParseAdifInteger(View(text), min, max), value);
}

// The fixed ranges are DXCC 0 to 999, CQ zone 1 to 40 and ITU zone 1 to 90.
void TestAdifNumbers::fieldRanges_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("DXCC 0, no entity") << "DXCC" << QByteArray("0") << 0;
    QTest::newRow("DXCC 999") << "DXCC" << QByteArray("999") << 999;
    QTest::newRow("DXCC 1000") << "DXCC" << QByteArray("1000") << -1;
    QTest::newRow("CQZ 0") << "CQZ" << QByteArray("0") << -1;
    QTest::newRow("CQZ 1") << "CQZ" << QByteArray("1") << 1;
    QTest::newRow("CQZ 40") << "CQZ" << QByteArray("40") << 40;
    QTest::newRow("CQZ 41") << "CQZ" << QByteArray("41") << -1;
    QTest::newRow("ITUZ 0") << "ITUZ" << QByteArray("0") << -1;
    QTest::newRow("ITUZ 90") << "ITUZ" << QByteArray("90") << 90;
    QTest::newRow("ITUZ 91") << "ITUZ" << QByteArray("91") << -1;
}

void TestAdifNumbers::fieldRanges() {
    QFETCH(QString, field);
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    // Any field other than DXCC and CQZ goes to the ITU zone parser.
    const int read = field == "DXCC"  ? ParseDxcc(View(text))
                     : field == "CQZ" ? ParseCqZone(View(text))
                                      : ParseItuZone(View(text));
    QCOMPARE(read, value);
}

QTEST_APPLESS_MAIN(TestAdifNumbers)
#include "tst_adifnumbers.moc"
