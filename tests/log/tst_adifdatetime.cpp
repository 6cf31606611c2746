/*
 * Tests how ADIF dates (YYYYMMDD) and times (HHMM or HHMMSS) are parsed from string views. A date
 * comes back as the number its eight digits form, or 0 when the text is not a real calendar day
 * from 1930 on. A time comes back as HHMMSS, with an HHMM time gaining two zero seconds, or
 * NoAdifTime when rejected. Each table puts valid boundaries next to the value one step past them.
 */
#include "log/AdifDateTime.h"

#include <QtTest>

class TestAdifDateTime : public QObject {
    Q_OBJECT
private slots:
    void date_data();
    void date();
    void time_data();
    void time();
};

void TestAdifDateTime::date_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("date"); // 0: not a date

    QTest::newRow("ordinary") << QByteArray("20240615") << 20240615u;
    QTest::newRow("first day") << QByteArray("19300101") << 19300101u;
    // 1930-01-01 is the earliest accepted date, so the day before gives 0.
    QTest::newRow("before 1930") << QByteArray("19291231") << 0u;
    QTest::newRow("last day of a year") << QByteArray("20231231") << 20231231u;
    QTest::newRow("leap day") << QByteArray("20240229") << 20240229u;
    // Gregorian rule: 2000 divides by 400 and has February 29, while 2100 divides by 100 but not
    // 400 and does not.
    QTest::newRow("leap day of a year of 400") << QByteArray("20000229") << 20000229u;
    QTest::newRow("no leap day in a year of 100") << QByteArray("21000229") << 0u;
    QTest::newRow("no leap day") << QByteArray("20230229") << 0u;
    QTest::newRow("February 30") << QByteArray("20240230") << 0u;
    QTest::newRow("April 31") << QByteArray("20240431") << 0u;
    QTest::newRow("May 31") << QByteArray("20240531") << 20240531u;
    QTest::newRow("day 0") << QByteArray("20240100") << 0u;
    QTest::newRow("month 0") << QByteArray("20240001") << 0u;
    QTest::newRow("month 13") << QByteArray("20241301") << 0u;
    QTest::newRow("dashes") << QByteArray("2024-06-15") << 0u;
    QTest::newRow("seven digits") << QByteArray("2024061") << 0u;
    QTest::newRow("nine digits") << QByteArray("202406151") << 0u;
    QTest::newRow("blank inside") << QByteArray("2024 615") << 0u;
    QTest::newRow("sign inside") << QByteArray("2024-615") << 0u;
    // Empty text gives 0, like every malformed date.
    QTest::newRow("empty") << QByteArray() << 0u;
}

void TestAdifDateTime::date() {
    QFETCH(QByteArray, text);
    QFETCH(uint, date);
    // The view carries the row's explicit size, so the parser sees exactly those bytes.
    QCOMPARE(ParseAdifDate(std::string_view(text.constData(), text.size())), date);
}

void TestAdifDateTime::time_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("time");

    // HHMM is scaled by 100: 1234 becomes 123400, that is 12:34:00.
    QTest::newRow("HHMM") << QByteArray("1234") << 123400u;
    QTest::newRow("HHMMSS") << QByteArray("123456") << 123456u;
    // Midnight parses to a real 0, which is why a rejected time needs NoAdifTime, while a rejected
    // date can use 0.
    QTest::newRow("midnight, HHMM") << QByteArray("0000") << 0u;
    QTest::newRow("midnight, HHMMSS") << QByteArray("000000") << 0u;
    QTest::newRow("last second") << QByteArray("235959") << 235959u;
    // Hour 24, minute 60 and second 60 are each one past the last valid value of their part.
    QTest::newRow("hour 24") << QByteArray("2400") << NoAdifTime;
    QTest::newRow("minute 60") << QByteArray("1260") << NoAdifTime;
    QTest::newRow("second 60") << QByteArray("235960") << NoAdifTime;
    // Only four or six digits are accepted, so three, five and seven are all rejected.
    QTest::newRow("three digits") << QByteArray("123") << NoAdifTime;
    QTest::newRow("five digits") << QByteArray("12345") << NoAdifTime;
    QTest::newRow("seven digits") << QByteArray("1234567") << NoAdifTime;
    QTest::newRow("colon") << QByteArray("12:34") << NoAdifTime;
    QTest::newRow("letter") << QByteArray("12a4") << NoAdifTime;
    QTest::newRow("sign") << QByteArray("-123") << NoAdifTime;
    QTest::newRow("empty") << QByteArray() << NoAdifTime;
}

void TestAdifDateTime::time() {
    QFETCH(QByteArray, text);
    QFETCH(uint, time);
    QCOMPARE(ParseAdifTime(std::string_view(text.constData(), text.size())), time);
}

QTEST_APPLESS_MAIN(TestAdifDateTime)
#include "tst_adifdatetime.moc"
