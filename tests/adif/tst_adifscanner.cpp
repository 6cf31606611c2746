#include "adif/AdifScanner.h"
#include "adif/LogText.h"

#include <QtTest>

#include <random>

namespace {

// One record as a line of text: "header" or "record", then the fields it holds, e.g.
// "record call=K1ABC grid=FN42 band=20M". A present field with an empty value shows as "call=".
QString Describe(const AdifRecord& r) {
    QStringList parts{r.IsHeader ? "header" : "record"};
    auto add = [&](const char* key, const std::string& value) {
        parts << QString::fromLatin1(key) + '=' + QString::fromStdString(value);
    };
    if (r.HasMyGridSquare)
        add("my", r.MyGridSquare);
    if (r.HasStationCallsign)
        add("station", r.StationCallsign);
    if (r.HasCall)
        add("call", r.Call);
    if (!r.GridSquare.empty())
        add("grid", r.GridSquare);
    if (!r.Band.empty())
        add("band", r.Band);
    return parts.join(' ');
}

struct Scan {
    QStringList Records;
    QString Fault; // empty when the scanner kept its promises
};

// Every record of the text, checking on the way that each one moves the scanner forward, that
// it stops exactly at the end of the text and stays there.
Scan ScanAll(std::string_view text) {
    Scan scan;
    AdifScanner scanner(text);
    AdifRecord record;
    std::size_t before = 0;
    while (scanner.Next(record)) {
        if (scanner.Offset() <= before || scanner.Offset() > text.size()) {
            scan.Fault = QString("offset %1 after %2").arg(scanner.Offset()).arg(before);
            return scan;
        }
        before = scanner.Offset();
        scan.Records << Describe(record);
    }
    if (scanner.Offset() != text.size())
        scan.Fault = QString("stopped at %1 of %2").arg(scanner.Offset()).arg(text.size());
    else if (scanner.Next(record) || Describe(record) != "record")
        scan.Fault = "yields more after the end";
    return scan;
}

std::string FixturePath(const QString& name) {
    return (QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data/") + name).toStdString();
}

const QString Home = "header my=FN31PR station=W1AW";
const QString K1abc = "record call=K1ABC grid=FN42 band=20M";
const QString Dl1xyz = "record call=DL1XYZ grid=JO62QM band=40M";
const QString Ja1zzz = "record call=JA1ZZZ grid=PM95 band=15M";
const QString Vk2abc = "record call=VK2ABC grid=QF56OD band=10M";

} // namespace

class TestAdifScanner : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void rules_data();
    void rules();
    void hostile_data();
    void hostile();
    void noise_data();
    void noise();
};

void TestAdifScanner::fixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("records");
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
    QTest::newRow("several MY_GRIDSQUARE")
        << "several_my_gridsquares.adi"
        << QStringList{Home, "record my=FN31PR call=K1ABC grid=FN42 band=20M",
                       "record my=FN42HN call=DL1XYZ grid=JO62QM band=40M",
                       "record my=FN42HN call=JA1ZZZ grid=PM95 band=15M",
                       "record my=EM12KX call=VK2ABC grid=QF56OD band=10M"};
    QTest::newRow("no MY_GRIDSQUARE")
        << "no_my_gridsquare.adi" << QStringList{"header station=W1AW", K1abc, Dl1xyz};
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
    QTest::newRow("Windows-1252") << "windows1252_name.adi" << QStringList{Home, K1abc, Dl1xyz};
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
    const std::string text = DecodeLogText(ReadLogFile(FixturePath(file)));
    const Scan scan = ScanAll(text);
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
    QCOMPARE(scan.Records, records);
}

void TestAdifScanner::rules_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("names match whole")
        << QByteArray("<EQ_CALL:4>W1XX<CALL:5>K1ABC<BAND_RX:4>70cm<BAND:2>2m<MY_GRIDSQUARE_EXT:2>"
                      "ab<GRIDSQUARE_EXT:2>cd<XGRIDSQUARE:4>AA00<GRIDSQUARE:4>FN42<EOR>")
        << QStringList{"record call=K1ABC grid=FN42 band=2M"};
    QTest::newRow("a value is never searched for tags")
        << QByteArray("<NAME:13>Bob <CALL:3>X<CALL:5>K1ABC<EOR>")
        << QStringList{"record call=K1ABC"};
    QTest::newRow("a value runs over line breaks")
        << QByteArray("<CALL:5>K1ABC<NOTES:9>a\n<EOR>\nb<BAND:3>20m<EOR>")
        << QStringList{"record call=K1ABC band=20M"};
    QTest::newRow("text past a value's length is ignored")
        << QByteArray("<CALL:3>K1ABC <BAND:3>20m<EOR>") << QStringList{"record call=K1A band=20M"};
    QTest::newRow("text between tags is ignored")
        << QByteArray("junk <CALL:5>K1ABC more > : junk<BAND:3>20m trailing<EOR>")
        << QStringList{"record call=K1ABC band=20M"};
    QTest::newRow("blanks trimmed, ASCII upper-cased")
        << QByteArray("<CALL:11> \tk1abc\xC3\xA9\r\n<GRIDSQUARE:6> fn42 <EOR>")
        << QStringList{QString::fromUtf8("record call=K1ABC\xC3\xA9 grid=FN42")};
    QTest::newRow("present with empty values")
        << QByteArray("<MY_GRIDSQUARE:0><STATION_CALLSIGN:2>  <CALL:0><GRIDSQUARE:0><BAND:0><EOR>")
        << QStringList{"record my= station= call="};
    QTest::newRow("a header at every <EOH>")
        << QByteArray("<STATION_CALLSIGN:4>W1AW<EOH><CALL:5>K1ABC<EOR>"
                      "<MY_GRIDSQUARE:4>FN31<eoh><CALL:6>DL1XYZ<EOR>")
        << QStringList{"header station=W1AW", "record call=K1ABC", "header my=FN31",
                       "record call=DL1XYZ"};
    QTest::newRow("an empty header") << QByteArray("My log <EOH>\n<CALL:5>K1ABC<EOR>")
                                     << QStringList{"header", "record call=K1ABC"};
    QTest::newRow("no <EOH>, no header") << QByteArray("<MY_GRIDSQUARE:6>FN31pr<CALL:5>K1ABC<EOR>")
                                         << QStringList{"record my=FN31PR call=K1ABC"};
    QTest::newRow("every <EOR> is a record") << QByteArray("<EOR><eor>\n<QSO_DATE:8>20240101<EOR>")
                                             << QStringList{"record", "record", "record"};
    QTest::newRow("without <EOR>, a repeated field starts the next record")
        << QByteArray("<CALL:5>K1ABC<BAND:3>20m<BAND:3>40m<CALL:6>DL1XYZ")
        << QStringList{"record call=K1ABC band=20M", "record call=DL1XYZ band=40M"};
    QTest::newRow("fields of no interest at the end make no record")
        << QByteArray("<CALL:5>K1ABC<EOR>\n<QSO_DATE:8>20240101\n")
        << QStringList{"record call=K1ABC"};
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

void TestAdifScanner::hostile_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    const QStringList none, empty{"record"}, k1abc{"record call=K1ABC"};
    QTest::newRow("empty text") << QByteArray() << none;
    QTest::newRow("only <EOR>") << QByteArray("<EOR>") << empty;
    QTest::newRow("empty length") << QByteArray("<CALL:>K1ABC<EOR>") << empty;
    QTest::newRow("negative length") << QByteArray("<CALL:-5>K1ABC<EOR>") << empty;
    QTest::newRow("letters for length") << QByteArray("<CALL:abc>K1ABC<EOR>") << empty;
    QTest::newRow("junk after length") << QByteArray("<CALL:5x>K1ABC<EOR>") << empty;
    QTest::newRow("blank in tag") << QByteArray("<CALL: 5>K1ABC<EOR>") << empty;
    QTest::newRow("length past the end")
        << QByteArray("<CALL:99999999999>K1ABC<EOR>") << QStringList{"record call=K1ABC<EOR>"};
    QTest::newRow("length of 2^64") << QByteArray("<CALL:18446744073709551616>K1ABC") << k1abc;
    QTest::newRow("length of 30 digits")
        << QByteArray("<CALL:999999999999999999999999999999>K1ABC") << k1abc;
    QTest::newRow("value cut by the end") << QByteArray("<CALL:5>") << QStringList{"record call="};
    QTest::newRow("name never closes") << QByteArray("<CALL K1ABC") << none;
    QTest::newRow("length never closes") << QByteArray("<CALL:5") << none;
    QTest::newRow("type never closes") << QByteArray("<CALL:5:S") << none;
    QTest::newRow("<EOR never closes") << QByteArray("<CALL:5>K1ABC<EOR") << k1abc;
    QTest::newRow("lone <") << QByteArray("<") << none;
    QTest::newRow("< inside text") << QByteArray("a < b, c<d: <CALL:5>K1ABC<EOR>") << k1abc;
    QTest::newRow("empty name skips its value")
        << QByteArray("<:6><CALL><CALL:5>K1ABC<EOR>") << k1abc;
    QTest::newRow("NUL bytes") << QByteArray("\0\0<CALL:5>K1ABC\0<\0EOR>\0<EOR>\0", 29) << k1abc;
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

void TestAdifScanner::noise_data() {
    QTest::addColumn<QByteArray>("text");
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
    QTest::newRow("binary noise") << noise(bytes, 1 << 20);
    // Tag characters only, so that tags of every shape, broken and whole, come up often.
    QTest::newRow("tag-shaped noise") << noise("<<>>::0123456789CALBNDEORHGIQSUTMY_ \n", 1 << 20);
    QTest::newRow("NUL bytes") << QByteArray(1 << 20, '\0');
    QTest::newRow("a million <") << QByteArray(1 << 20, '<');
    QTest::newRow("a field again and again") << QByteArray("<CALL:1>X").repeated(100000);
}

void TestAdifScanner::noise() {
    QFETCH(QByteArray, text);
    const Scan scan = ScanAll(std::string_view(text.constData(), text.size()));
    QVERIFY2(scan.Fault.isEmpty(), qPrintable(scan.Fault));
}

QTEST_APPLESS_MAIN(TestAdifScanner)
#include "tst_adifscanner.moc"
