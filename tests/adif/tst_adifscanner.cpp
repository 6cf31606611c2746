/*
 * Tests AdifScanner on fixture files and on in-memory texts, each turned into one line per record
 * by Describe. ScanAll drives a scanner to its end and also checks how it moves: the offset must
 * grow with each record, stop exactly at the end of the text, and stay there on a further call.
 * The data rows cover field rules, byte versus character lengths, broken or hostile input, and
 * lengths that run past the end. A replaced global operator new counts every allocation, so the
 * last test can show that reading records after the first allocates nothing.
 */
#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/LogText.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

// Every allocation of this program is counted, so that a test can tell the scan makes none.
static std::atomic<long> allocations{0};

// A size of zero still asks malloc for one byte, because new must return a distinct non-null
// pointer. When malloc fails, bad_alloc is thrown as the standard requires.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Both delete forms free with std::free, to match the malloc in operator new; the sized form is
// replaced too because the compiler may call it instead.
void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// One record as a line of text: "header" or "record", then the fields it holds, e.g.
// "record call=K1ABC grid=FN42 band=20M". A present field with an empty value shows as "call=".
QString Describe(const AdifRecord& r) {
    // MY_GRIDSQUARE, STATION_CALLSIGN and CALL are shown whenever present, even when empty. A bare
    // "record" therefore means none of them were present.
    QStringList parts{r.IsHeader ? "header" : "record"};
    auto add = [&](const char* key, std::string_view value) {
        parts << QString::fromLatin1(key) + '=' +
                     QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    };
    if (r.Has(AdifField::MyGridSquare))
        add("my", r.Value(AdifField::MyGridSquare));
    if (r.Has(AdifField::StationCallsign))
        add("station", r.Value(AdifField::StationCallsign));
    if (r.Has(AdifField::Call))
        add("call", r.Value(AdifField::Call));
    // GRIDSQUARE and BAND are shown only when non-empty, so a present-but-empty grid or band
    // leaves no trace. The "present with empty values" row relies on this.
    if (!r.Value(AdifField::GridSquare).empty())
        add("grid", r.Value(AdifField::GridSquare));
    if (!r.Value(AdifField::Band).empty())
        add("band", r.Value(AdifField::Band));
    return parts.join(' ');
}

struct Scan {
    QStringList Records;
    QString Fault; // empty when the scanner kept its promises
    // The scanner's count of fields whose length ran past the text, read once the scan has ended.
    int Damaged = 0;
};

// Every record of the text, checking on the way that each one moves the scanner forward, that
// it stops exactly at the end of the text and stays there.
Scan ScanAll(std::string_view text, AdifEncoding encoding = AdifEncoding::Utf8) {
    Scan scan;
    AdifScanner scanner(text, encoding);
    AdifRecord record;
    // The offset after the previous record. It starts at 0, so even the first record must move the
    // scanner forward.
    std::size_t before = 0;
    while (scanner.Next(record)) {
        // An offset that stands still would let a broken scanner return records forever. One past
        // the text's size would mean it read beyond its input.
        if (scanner.Offset() <= before || scanner.Offset() > text.size()) {
            scan.Fault = QString("offset %1 after %2").arg(scanner.Offset()).arg(before);
            return scan;
        }
        before = scanner.Offset();
        scan.Records << Describe(record);
    }
    // After Next has returned false, one more call must also return false and leave the record as
    // a bare non-header "record".
    if (scanner.Offset() != text.size())
        scan.Fault = QString("stopped at %1 of %2").arg(scanner.Offset()).arg(text.size());
    else if (scanner.Next(record) || Describe(record) != "record")
        scan.Fault = "yields more after the end";
    scan.Damaged = static_cast<int>(scanner.DamagedFields());
    return scan;
}

std::string FixturePath(const QString& name) {
    // TESSERIN_SOURCE_DIR must expand to a string literal, because it is joined to the next
    // literal at compile time.
    return (QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data/") + name).toStdString();
}

// Expected lines shared by the fixture rows, one header and four records.
const QString Home = "header my=FN31PR station=W1AW";
const QString K1abc = "record call=K1ABC grid=FN42 band=20M";
const QString Dl1xyz = "record call=DL1XYZ grid=JO62QM band=40M";
const QString Ja1zzz = "record call=JA1ZZZ grid=PM95 band=15M";
const QString Vk2abc = "record call=VK2ABC grid=QF56OD band=10M";

} // namespace

// Lets AdifEncoding be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(AdifEncoding)

class TestAdifScanner : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void rules_data();
    void rules();
    void encodings_data();
    void encodings();
    void hostile_data();
    void hostile();
    void damagedFields_data();
    void damagedFields();
    void noise_data();
    void noise();
    void noAllocationPerRecord_data();
    void noAllocationPerRecord();
};

void TestAdifScanner::fixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("records");
    // The header followed by all four records.
    const QStringList four{Home, K1abc, Dl1xyz, Ja1zzz, Vk2abc};
    QTest::newRow("one record per line") << "one_record_per_line.adi" << four;
    QTest::newRow("one field per line") << "one_field_per_line.adi" << four;
    QTest::newRow("adjacent tags")
        << "adjacent_tags.adi" << QStringList{Home, K1abc, Dl1xyz, Ja1zzz};
    QTest::newRow("lower-case and typed tags")
        << "lowercase_typed_tags.adi" << QStringList{Home, K1abc, Dl1xyz, Ja1zzz};
    QTest::newRow("CR LF") << "crlf_line_ends.adi" << QStringList{Home, K1abc, Dl1xyz, Ja1zzz};
    QTest::newRow("comment holding tags")
        << "comment_holding_tag.adi" << QStringList{Home, K1abc, Dl1xyz};
    QTest::newRow("missing <EOR>") << "missing_eor.adi" << four;
    // Each record shows the MY_GRIDSQUARE written in it, alongside the header's own value.
    QTest::newRow("several MY_GRIDSQUARE")
        << "several_my_gridsquares.adi"
        << QStringList{Home, "record my=FN31PR call=K1ABC grid=FN42 band=20M",
                       "record my=FN42HN call=DL1XYZ grid=JO62QM band=40M",
                       "record my=FN42HN call=JA1ZZZ grid=PM95 band=15M",
                       "record my=EM12KX call=VK2ABC grid=QF56OD band=10M"};
    QTest::newRow("no MY_GRIDSQUARE")
        << "no_my_gridsquare.adi" << QStringList{"header station=W1AW", K1abc, Dl1xyz};
    // Malformed squares such as JOX2QM and EM1 come back as written, upper-cased and unchecked.
    // Records whose grid shows nothing yield only a call and a band.
    QTest::newRow("bad grid squares") << "bad_grid_squares.adi"
                                      << QStringList{Home,
                                                     K1abc,
                                                     "record call=DL1XYZ grid=JOX2QM band=40M",
                                                     "record call=JA1ZZZ grid=ZZ99 band=15M",
                                                     "record call=W5AB grid=EM1 band=20M",
                                                     "record call=N0CALL band=20M",
                                                     "record call=KH6XX band=20M",
                                                     Vk2abc};
    QTest::newRow("bad MY_GRIDSQUARE")
        << "bad_my_gridsquare.adi"
        << QStringList{"header my=FN3XPR station=W1AW", K1abc,
                       "record my=FN31PR call=DL1XYZ grid=JO62QM band=40M"};
    QTest::newRow("8- and 10-character squares")
        << "eight_character_squares.adi"
        << QStringList{"header my=FN31PR45 station=W1AW",
                       "record call=K1ABC grid=FN42AB12 band=20M",
                       "record call=DL1XYZ grid=JO62QM55 band=40M",
                       "record call=JA1ZZZ grid=PM95SX00LX band=15M"};
    // Both Windows-1252 rows read non-UTF-8 bytes, so they exercise the encoding that AdifSource
    // chooses.
    QTest::newRow("Windows-1252") << "windows1252_name.adi" << QStringList{Home, K1abc, Dl1xyz};
    QTest::newRow("Windows-1252 euro signs before a tag in a value")
        << "windows1252_euro.adi"
        << QStringList{Home, K1abc, QString::fromUtf8("record call=K1WéZ grid=FN42 band=20M"),
                       Dl1xyz};
    QTest::newRow("UTF-8 lengths in characters")
        << "utf8_character_lengths.adi" << QStringList{Home, K1abc, Ja1zzz, Vk2abc};
    QTest::newRow("UTF-8") << "utf8_name.adi" << QStringList{Home, K1abc, Ja1zzz};
    QTest::newRow("UTF-16 LE with BOM") << "utf16le_bom.adi" << QStringList{Home, K1abc, Vk2abc};
    QTest::newRow("EQ_CALL before CALL")
        << "eq_call_before_call.adi"
        << QStringList{Home, K1abc, "record call=DA0HQ grid=JO62QM band=40M"};
    QTest::newRow("BAND_RX before BAND") << "band_rx_before_band.adi"
                                         << QStringList{Home, "record call=N8XYZ grid=EN80 band=2M",
                                                        "record call=XE1ABC grid=EK09 band=70CM"};
}

void TestAdifScanner::fixtures() {
    QFETCH(QString, file);
    QFETCH(QStringList, records);
    // The bytes as the file holds them, and the text shown in the log tab: the same records.
    const std::string bytes = ReadLogFile(FixturePath(file));
    // AdifSource chooses the text and its encoding from the file's bytes. The second scan reads
    // the decoded UTF-8 text that DecodeLogText gives, and both must yield the same lines.
    const AdifSource source(bytes);
    const Scan scan = ScanAll(source.Text(), source.Encoding());
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
    const Scan decoded = ScanAll(DecodeLogText(bytes));
    QVERIFY2(decoded.Fault.isEmpty(), qPrintable(decoded.Fault));
    QCOMPARE(decoded.Records, records);
}

void TestAdifScanner::rules_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    // Names must match in full: EQ_CALL, BAND_RX, the _EXT names and XGRIDSQUARE set no field. So
    // only CALL, BAND 2m and GRIDSQUARE FN42 count.
    QTest::newRow("names match whole")
        << QByteArray("<EQ_CALL:4>W1XX<CALL:5>K1ABC<BAND_RX:4>70cm<BAND:2>2m<MY_GRIDSQUARE_EXT:2>"
                      "ab<GRIDSQUARE_EXT:2>cd<XGRIDSQUARE:4>AA00<GRIDSQUARE:4>FN42<EOR>")
        << QStringList{"record call=K1ABC grid=FN42 band=2M"};
    // The value of NAME:13 is "Bob <CALL:3>X": 4 + 8 + 1 = 13 bytes, so the inner tag is part of
    // the value.
    QTest::newRow("a value is never searched for tags")
        << QByteArray("<NAME:13>Bob <CALL:3>X<CALL:5>K1ABC<EOR>")
        << QStringList{"record call=K1ABC"};
    // NOTES:9 takes "a\n<EOR>\nb", so that <EOR> is value text and does not end the record.
    QTest::newRow("a value runs over line breaks")
        << QByteArray("<CALL:5>K1ABC<NOTES:9>a\n<EOR>\nb<BAND:3>20m<EOR>")
        << QStringList{"record call=K1ABC band=20M"};
    // CALL:3 takes "K1A", and the following "BC " is skipped as text between tags.
    QTest::newRow("text past a value's length is ignored")
        << QByteArray("<CALL:3>K1ABC <BAND:3>20m<EOR>") << QStringList{"record call=K1A band=20M"};
    QTest::newRow("text between tags is ignored")
        << QByteArray("junk <CALL:5>K1ABC more > : junk<BAND:3>20m trailing<EOR>")
        << QStringList{"record call=K1ABC band=20M"};
    // CALL:11 covers a blank, a tab, "k1abc", two bytes for é and CR LF. The blanks are trimmed
    // and only ASCII letters are upper-cased.
    QTest::newRow("blanks trimmed, ASCII upper-cased")
        << QByteArray("<CALL:11> \tk1abc\xC3\xA9\r\n<GRIDSQUARE:6> fn42 <EOR>")
        << QStringList{QString::fromUtf8("record call=K1ABC\xC3\xA9 grid=FN42")};
    // The two-blank STATION_CALLSIGN trims to empty but stays present.
    QTest::newRow("present with empty values")
        << QByteArray("<MY_GRIDSQUARE:0><STATION_CALLSIGN:2>  <CALL:0><GRIDSQUARE:0><BAND:0><EOR>")
        << QStringList{"record my= station= call="};
    // Each <EOH>, in either case, closes a header of its own.
    QTest::newRow("a header at every <EOH>")
        << QByteArray("<STATION_CALLSIGN:4>W1AW<EOH><CALL:5>K1ABC<EOR>"
                      "<MY_GRIDSQUARE:4>FN31<eoh><CALL:6>DL1XYZ<EOR>")
        << QStringList{"header station=W1AW", "record call=K1ABC", "header my=FN31",
                       "record call=DL1XYZ"};
    QTest::newRow("an empty header") << QByteArray("My log <EOH>\n<CALL:5>K1ABC<EOR>")
                                     << QStringList{"header", "record call=K1ABC"};
    QTest::newRow("no <EOH>, no header") << QByteArray("<MY_GRIDSQUARE:6>FN31pr<CALL:5>K1ABC<EOR>")
                                         << QStringList{"record my=FN31PR call=K1ABC"};
    // A record of fields that Describe does not show still counts, so QSO_DATE alone gives a bare
    // "record".
    QTest::newRow("every <EOR> is a record") << QByteArray("<EOR><eor>\n<QSO_DATE:8>20240101<EOR>")
                                             << QStringList{"record", "record", "record"};
    QTest::newRow("without <EOR>, a second CALL starts the next record")
        << QByteArray("<CALL:5>K1ABC<BAND:3>20m<CALL:6>DL1XYZ<BAND:3>40m")
        << QStringList{"record call=K1ABC band=20M", "record call=DL1XYZ band=40M"};
    // Trace: a second BAND after CALL ends K1ABC's record, and the new record starts with BAND
    // 40m. Without a CALL in it, the later GRIDSQUARE and MY_GRIDSQUARE repeats keep FN42 and
    // FN31. The last three grid squares follow no CALL, so PM95 is kept and the record ends with
    // the text.
    QTest::newRow("a field that comes again ends a record with CALL, is kept first without")
        << QByteArray("<CALL:5>K1ABC<BAND:3>20m<BAND:3>40m<GRIDSQUARE:4>FN42<GRIDSQUARE:4>JO62"
                      "<MY_GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>EM12<EOR>"
                      "<GRIDSQUARE:4>PM95<GRIDSQUARE:4>QF56<GRIDSQUARE:4>JO62")
        << QStringList{"record call=K1ABC band=20M", "record my=FN31 grid=FN42 band=40M",
                       "record grid=PM95"};
    QTest::newRow("without <EOR>, a grid square after CALL starts the next record")
        << QByteArray("<GRIDSQUARE:4>FN42 <CALL:5>K1ABC <GRIDSQUARE:4>JO62 <CALL:6>DL1XYZ")
        << QStringList{"record call=K1ABC grid=FN42", "record call=DL1XYZ grid=JO62"};
    // Once a record has a CALL, the next line's MY_GRIDSQUARE starts the next record, which then
    // keeps its own MY_GRIDSQUARE and STATION_CALLSIGN.
    QTest::newRow("without <EOR>, each record's own MY_GRIDSQUARE and STATION_CALLSIGN")
        << QByteArray("<MY_GRIDSQUARE:4>FN31 <STATION_CALLSIGN:4>W1AW <CALL:5>K1ABC <BAND:3>20m\n"
                      "<MY_GRIDSQUARE:4>EM12 <STATION_CALLSIGN:4>K5XX <CALL:6>DL1XYZ <BAND:3>40m\n")
        << QStringList{"record my=FN31 station=W1AW call=K1ABC band=20M",
                       "record my=EM12 station=K5XX call=DL1XYZ band=40M"};
    QTest::newRow("before CALL, fields that come again keep their first value")
        << QByteArray("<GRIDSQUARE:4>FN42<BAND:3>20m<GRIDSQUARE:4>JO62<BAND:3>40m"
                      "<STATION_CALLSIGN:4>W1AW<STATION_CALLSIGN:4>K5XX<CALL:5>K1ABC<EOR>")
        << QStringList{"record station=W1AW call=K1ABC grid=FN42 band=20M"};
    QTest::newRow("a header's fields that come again keep their first value")
        << QByteArray("<MY_GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>EM12<EOH><CALL:5>K1ABC<EOR>")
        << QStringList{"header my=FN31", "record call=K1ABC"};
    // A record holding no field that Describe shows is dropped when the text ends without <EOR>.
    // Compare the last record of the row above, which holds a grid.
    QTest::newRow("fields of no interest at the end make no record")
        << QByteArray("<CALL:5>K1ABC<EOR>\n<QSO_DATE:8>20240101\n")
        << QStringList{"record call=K1ABC"};
    // "<CALL>" has no length, so it is skipped and "K1ABC" is just text between tags.
    QTest::newRow("a field without a length is skipped")
        << QByteArray("<CALL>K1ABC<BAND:3>20m<EOR>") << QStringList{"record band=20M"};
    QTest::newRow("end markers may carry a length")
        << QByteArray("<CALL:5>K1ABC<EOR:0><CALL:6>DL1XYZ<eor:0:s>")
        << QStringList{"record call=K1ABC", "record call=DL1XYZ"};
}

void TestAdifScanner::rules() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, records);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()));
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
}

void TestAdifScanner::encodings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AdifEncoding>("encoding");
    QTest::addColumn<QStringList>("records");
    const AdifEncoding utf8 = AdifEncoding::Utf8, cp1252 = AdifEncoding::Windows1252;
    const QStringList k1abc{"record call=K1ABC"};
    // Eight euro signs are eight bytes in Windows-1252 and 24 in UTF-8.
    QTest::newRow("Windows-1252: a tag after euro signs in a value")
        << QByteArray("<NAME:20>\x80\x80\x80\x80\x80\x80\x80\x80<CALL:4>EVIL <CALL:5>K1ABC <EOR>")
        << cp1252 << k1abc;
    QTest::newRow("Windows-1252: values decoded")
        << QByteArray("<CALL:5>k1w\xE9z <BAND:3>\x80\x96\xFF <EOR>") << cp1252
        << QStringList{QString::fromUtf8("record call=K1WéZ band=€–ÿ")};
    // The same value in UTF-8 bytes: 24 + 8 + 4 = 36.
    QTest::newRow("UTF-8: a tag after euro signs in a value, length in bytes")
        << QByteArray("<NAME:36>\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                      "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC<CALL:4>EVIL <CALL:5>K1ABC <EOR>")
        << utf8 << k1abc;
    // Here 19 counts characters: 7 signs + 8 + 4. Taken as bytes, 19 would end inside the seventh
    // sign.
    QTest::newRow("UTF-8: a tag after euro signs in a value, length in characters")
        << QByteArray("<NAME:19>\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                      "\xE2\x82\xAC\xE2\x82\xAC<CALL:4>EVIL <CALL:5>K1ABC <EOR>")
        << utf8 << k1abc;
    // Three bytes would end inside the two-byte ä; three characters take k, 1 and ä.
    QTest::newRow("UTF-8: bytes end inside a character")
        << QByteArray("<CALL:3>k1\xC3\xA4<BAND:3>20m<EOR>") << utf8
        << QStringList{QString::fromUtf8("record call=K1ä band=20M")};
    // Five bytes end after B and five characters end after C. The expected value takes the
    // characters.
    QTest::newRow("UTF-8: bytes end before the value does, characters at its end")
        << QByteArray("<CALL:5>K1\xC3\x84"
                      "BC <BAND:3>20m<EOR>")
        << utf8 << QStringList{QString::fromUtf8("record call=K1ÄBC band=20M")};
    // Four bytes give K1Ä; the expected value keeps those four bytes.
    QTest::newRow("UTF-8: characters end inside the next tag, bytes kept")
        << QByteArray("<CALL:4>K1\xC3\x84"
                      "BC<BAND:3>20m<EOR>")
        << utf8 << QStringList{QString::fromUtf8("record call=K1Ä band=20M")};
    // Four bytes end inside the three-byte character, and four characters would run past the text.
    // The bytes are kept, and each of the cut character's two bytes shows as U+FFFD.
    QTest::newRow("UTF-8: characters past the end of the text, bytes kept")
        << QByteArray("<CALL:4>K1\xE2\x82\xAC") << utf8
        << QStringList{QString::fromUtf8("record call=K1\uFFFD\uFFFD")};
    QTest::newRow("UTF-8: bytes that are not UTF-8 kept as U+FFFD")
        << QByteArray("<CALL:5>K1\xFF\xC3Z<EOR>") << utf8
        << QStringList{QString::fromUtf8("record call=K1\uFFFD\uFFFDZ")};
}

void TestAdifScanner::encodings() {
    QFETCH(QByteArray, text);
    QFETCH(AdifEncoding, encoding);
    QFETCH(QStringList, records);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()), encoding);
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
}

void TestAdifScanner::hostile_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    // `none` expects no record at all; `empty` expects one record with nothing shown.
    const QStringList none, empty{"record"}, k1abc{"record call=K1ABC"};
    QTest::newRow("empty text") << QByteArray() << none;
    QTest::newRow("only <EOR>") << QByteArray("<EOR>") << empty;
    // Each malformed length in these rows drops the tag's value. K1ABC becomes text between tags,
    // and the <EOR> still closes an empty record.
    QTest::newRow("empty length") << QByteArray("<CALL:>K1ABC<EOR>") << empty;
    QTest::newRow("negative length") << QByteArray("<CALL:-5>K1ABC<EOR>") << empty;
    QTest::newRow("letters for length") << QByteArray("<CALL:abc>K1ABC<EOR>") << empty;
    QTest::newRow("junk after length") << QByteArray("<CALL:5x>K1ABC<EOR>") << empty;
    QTest::newRow("blank in tag") << QByteArray("<CALL: 5>K1ABC<EOR>") << empty;
    QTest::newRow("name never closes") << QByteArray("<CALL K1ABC") << none;
    QTest::newRow("length never closes") << QByteArray("<CALL:5") << none;
    QTest::newRow("type never closes") << QByteArray("<CALL:5:S") << none;
    // An unclosed <EOR> ends nothing, but the text's end still delivers the record holding the
    // CALL.
    QTest::newRow("<EOR never closes") << QByteArray("<CALL:5>K1ABC<EOR") << k1abc;
    QTest::newRow("lone <") << QByteArray("<") << none;
    QTest::newRow("< inside text") << QByteArray("a < b, c<d: <CALL:5>K1ABC<EOR>") << k1abc;
    // "<:6>" has an empty name, yet its length still takes the six bytes "<CALL>", so the bare tag
    // is never seen.
    QTest::newRow("empty name skips its value")
        << QByteArray("<:6><CALL><CALL:5>K1ABC<EOR>") << k1abc;
    // The explicit 29 keeps the embedded NULs, which would otherwise end the literal. "<\0EOR>" is
    // not an end marker.
    QTest::newRow("NUL bytes") << QByteArray("\0\0<CALL:5>K1ABC\0<\0EOR>\0<EOR>\0", 29) << k1abc;
    // Every '<' starts a tag that fails, yet the scan must still reach the CALL after the last
    // one.
    QTest::newRow("10,000 nested <") << QByteArray(10000, '<') + "CALL:5>K1ABC<EOR>" << k1abc;
    QTest::newRow("10,000 nested < alone") << QByteArray(10000, '<') << none;
    QTest::newRow("10,000 unclosed tags") << QByteArray("<CALL:5").repeated(10000) << none;
}

void TestAdifScanner::hostile() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, records);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()));
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
}

void TestAdifScanner::damagedFields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("damaged");
    // A length past the end of the text would swallow every later record: the tag is skipped
    // and the scan goes on after it.
    QTest::newRow("length past the end")
        << QByteArray("<CALL:99999999999>K1ABC<EOR>") << QStringList{"record"} << 1;
    QTest::newRow("length past the end, records after it")
        << QByteArray("<CALL:99999999>K1AAA <GRIDSQUARE:4>FN42 <EOR>\n<CALL:5>K1ABC <EOR>")
        << QStringList{"record grid=FN42", "record call=K1ABC"} << 1;
    // 2^64 must not wrap to a small length. The tag is dropped, and with nothing of interest left
    // no record comes.
    QTest::newRow("length of 2^64")
        << QByteArray("<CALL:18446744073709551616>K1ABC") << QStringList{} << 1;
    QTest::newRow("length of 30 digits")
        << QByteArray("<CALL:999999999999999999999999999999>K1ABC") << QStringList{} << 1;
    QTest::newRow("value cut by the end") << QByteArray("<CALL:5>") << QStringList{} << 1;
    // The damage count covers the end marker too: NOTES:50 and EOR:10 both run past the end,
    // giving 2. The record is still delivered because it holds a CALL.
    QTest::newRow("any field, end markers too")
        << QByteArray("<CALL:5>K1ABC<NOTES:50>x<EOR:10>") << QStringList{"record call=K1ABC"} << 2;
    QTest::newRow("a length that ends at the end is whole")
        << QByteArray("<CALL:5>K1ABC") << QStringList{"record call=K1ABC"} << 0;
}

void TestAdifScanner::damagedFields() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, records);
    QFETCH(int, damaged);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()));
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
    QCOMPARE(scan.Damaged, damaged);
}

void TestAdifScanner::noise_data() {
    QTest::addColumn<QByteArray>("text");
    // A fixed seed makes every run read the same noise.
    std::mt19937 random(20240315);
    auto noise = [&](const QByteArray& alphabet, int size) {
        std::uniform_int_distribution<int> pick(0, alphabet.size() - 1);
        QByteArray text(size, '\0');
        for (char& c : text)
            c = alphabet[pick(random)];
        return text;
    };
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    // 1 << 20 is 1,048,576 bytes.
    QTest::newRow("binary noise") << noise(bytes, 1 << 20);
    // Tag characters only, so that tags of every shape, broken and whole, come up often.
    QTest::newRow("tag-shaped noise") << noise("<<>>::0123456789CALBNDEORHGIQSUTMY_ \n", 1 << 20);
    QTest::newRow("NUL bytes") << QByteArray(1 << 20, '\0');
    QTest::newRow("a million <") << QByteArray(1 << 20, '<');
    // Every repeated CALL ends the record before it, so this gives 100,000 records back to back.
    QTest::newRow("a field again and again") << QByteArray("<CALL:1>X").repeated(100000);
    // Each length ends inside the last character of the text, and its characters reach past
    // the end: counting them must not start again at every tag.
    const QByteArray tail = QByteArray("\xE2\x82\xAC").repeated(300000);
    // The tags are built from the back, because each length depends on what follows it. rest
    // counts the bytes after the tag being made; the first made is "<NAME:899999>", since the tail
    // holds 900,000 bytes. Each length, taken as bytes, stops one byte short of the end, inside
    // the last three-byte character.
    QList<QByteArray> tags;
    qsizetype rest = tail.size();
    for (int i = 0; i < 10000; ++i) {
        // prepend keeps the newest tag in front, and front().size() adds that tag's bytes to rest
        // for the tag built before it.
        tags.prepend("<NAME:" + QByteArray::number(rest - 1) + ">");
        rest += tags.front().size();
    }
    QTest::newRow("lengths in characters past the end") << tags.join() + tail;
}

// Noise has no expected records; only the scanner's progress checks in ScanAll apply.
void TestAdifScanner::noise() {
    QFETCH(QByteArray, text);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()));
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
}

void TestAdifScanner::noAllocationPerRecord_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<AdifEncoding>("encoding");
    QTest::newRow("ASCII") << QByteArray("<CALL:6>DL1XYZ <BAND:3>40m <GRIDSQUARE:6>JO62qm <EOR>\n")
                           << AdifEncoding::Utf8;
    // CALL:5 covers six bytes (five characters), and NAME:2 covers two characters of three bytes
    // each, so lengths are counted in characters.
    QTest::newRow("UTF-8, lengths in characters")
        << QByteArray("<CALL:5>K1\xC3\xA9Z <NAME:2>\xE5\xA4\xAA\xE9\x83\x8E <BAND:3>40m <EOR>\n")
        << AdifEncoding::Utf8;
    QTest::newRow("Windows-1252")
        << QByteArray("<CALL:5>K1W\xE9Z <NAME:4>Jos\xE9 <BAND:3>\x80\x80m <EOR>\n")
        << AdifEncoding::Windows1252;
}

void TestAdifScanner::noAllocationPerRecord() {
    QFETCH(QByteArray, record);
    QFETCH(AdifEncoding, encoding);
    // A thousand copies, so 999 records are read after the first.
    const QByteArray text = record.repeated(1000);
    AdifScanner scanner(std::string_view(text.constData(), text.size()), encoding);
    AdifRecord reused;
    QVERIFY(scanner.Next(reused)); // the first record sizes the strings
    int records = 1;
    // Counting starts only after the first record, whose strings may grow once.
    const long before = allocations.load();
    while (scanner.Next(reused))
        ++records;
    // The difference is taken before either QCOMPARE, so the checks' own work is not counted.
    const long made = allocations.load() - before;
    QCOMPARE(records, 1000);
    QCOMPARE(made, 0L);
}

// QTEST_APPLESS_MAIN creates no QApplication; these tests need no event loop.
QTEST_APPLESS_MAIN(TestAdifScanner)
#include "tst_adifscanner.moc"
