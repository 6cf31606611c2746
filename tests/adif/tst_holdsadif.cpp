/*
 * Checks HoldsAdif, which decides whether a byte buffer looks like an ADIF log, in two ways:
 * against a data table of crafted inputs, and against every .adi and .adx fixture on disk. Each
 * table row pairs raw bytes with the expected answer. holdsAdif fetches a row and passes it
 * through Holds, which hands the bytes over with their full length. The fixture check first reads
 * each file with ReadLogFile, so it sees the bytes as stored.
 */
#include "adif/HoldsAdif.h"
#include "adif/LogText.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every written byte, embedded NULs
    // included. For example, Bytes("\xFF\xFE") has N = 3 and gives two bytes.
    return QByteArray(literal, static_cast<int>(N - 1));
}

// Widens ASCII to UTF-16 little-endian by following each byte with a zero byte, so "<E" becomes
// '<', 0, 'E', 0. This is only right for 7-bit input.
QByteArray Utf16Le(const QByteArray& ascii) {
    QByteArray out;
    for (const char c : ascii)
        out.append(c).append('\0');
    return out;
}

bool Holds(const QByteArray& bytes) {
    // The explicit size lets NULs inside the buffer reach HoldsAdif instead of ending the view
    // early.
    return HoldsAdif(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

class TestHoldsAdif : public QObject {
    Q_OBJECT
private slots:
    void holdsAdif_data();
    void holdsAdif();
    void everyFixtureHoldsAdif();
};

void TestHoldsAdif::holdsAdif_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("holds");
    // One MiB, a multiple of 4, so the quint32 cast below fills the whole buffer as 2^18 random
    // words.
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(20240611); // the same noise every run
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("binary noise") << noise << false;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << false;
    QTest::newRow("text without tags") << QByteArray("Dear OM, tnx for the QSO. 73\n") << false;
    QTest::newRow("angle brackets in text") << QByteArray("a < b, c > d, <b>bold</b>") << false;
    QTest::newRow("a tag without a length") << QByteArray("<CALL>K1ABC") << false;
    QTest::newRow("a length past the end") << QByteArray("<CALL:9>K1ABC") << false;
    QTest::newRow("an empty name") << QByteArray("<:5>K1ABC") << false;
    QTest::newRow("a blank in the name") << QByteArray("<MY CALL:5>K1ABC") << false;
    QTest::newRow("a field") << QByteArray("junk <CALL:5>K1ABC junk") << true;
    QTest::newRow("a typed field") << QByteArray("<call:5:s>K1ABC") << true;
    QTest::newRow("an empty value") << QByteArray("<NOTES:0>") << true;
    QTest::newRow("<EOR> alone") << QByteArray("<eor>") << true;
    QTest::newRow("a header without records")
        << QByteArray("Exported by a logger\n<ADIF_VER:5>3.1.4 <EOH>\n") << true;
    QTest::newRow("<EOH> alone") << QByteArray("Nothing yet <EOH>") << true;
    // A match is expected past a full MiB of noise, so the check cannot give up after a leading
    // window.
    QTest::newRow("a tag after binary noise") << noise + "<EOR>" << true;
    QTest::newRow("UTF-16 with a byte-order mark")
        << Bytes("\xFF\xFE") + Utf16Le("<CALL:5>K1ABC <EOR>") << true;
    QTest::newRow("UTF-16 without one") << Utf16Le("Log <EOH>") << true;
    QTest::newRow("UTF-16 text without tags") << Utf16Le("Dear OM, 73") << false;
    QTest::newRow("ADX") << QByteArray("<?xml version=\"1.0\"?>\n<ADX><RECORDS/></ADX>") << true;
    QTest::newRow("ADX root in lower case, no declaration") << QByteArray("\n<adx>") << true;
    QTest::newRow("ADX in UTF-16 with a byte-order mark")
        << Bytes("\xFF\xFE") + Utf16Le("<?xml version='1.0' encoding='UTF-16'?><ADX/>") << true;
    QTest::newRow("ADX cut short in a record")
        << QByteArray("<?xml version='1.0'?><ADX><RECORDS><RECORD><CALL>K1") << true;
    // Here the root is not ADX, so the ADI field and end of record inside the CDATA must not
    // count.
    QTest::newRow("XML of another root holding ADI tags")
        << QByteArray("<?xml version='1.0'?><notes><![CDATA[<CALL:5>K1ABC <EOR>]]></notes>")
        << false;
    // Text that opens with an XML declaration is judged as XML, so later ADI tags are not
    // accepted.
    QTest::newRow("an XML declaration before what is not XML")
        << QByteArray("<?xml version='1.0'?> <CALL:5>K1ABC <EOR>") << false;
}

void TestHoldsAdif::holdsAdif() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, holds);
    QCOMPARE(Holds(bytes), holds);
}

void TestHoldsAdif::everyFixtureHoldsAdif() {
    const QDir data(QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data"));
    const QStringList logs = data.entryList({"*.adi", "*.adx"}, QDir::Files);
    QVERIFY(!logs.isEmpty());
    for (const QString& name : logs) {
        const std::string bytes = ReadLogFile(data.filePath(name).toStdString());
        // The file name is the failure message, so the log that was rejected can be identified.
        QVERIFY2(HoldsAdif(bytes), qPrintable(name));
    }
}

QTEST_APPLESS_MAIN(TestHoldsAdif)
#include "tst_holdsadif.moc"
