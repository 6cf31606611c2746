/*
 * Tests LogRecords on ADX logs by comparing them with ADI "twins": both forms are read through
 * Read and turned into lines by Describe, listing every field present, and the lines must match.
 * Variants of the ADX input are made in memory, by re-encoding as UTF-16, lower-casing element
 * names, and generating thousands of records that span the reader's blocks. Malformed rows check
 * the error text, its line number, and how many records came before it, and that every later call
 * throws again. Further tests check that external entities are never loaded, that the format is
 * chosen from the bytes, and that Fraction climbs steadily to 1.
 */
#include "adif/AdifRecord.h"
#include "adif/LogRecords.h"
#include "adif/LogText.h"

#include <QStringEncoder>
#include <QtTest>

#include <cctype>
#include <stdexcept>

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A header or record as one line: "header" or "record", then every field it holds, e.g.
// "record CALL=K1ABC GRIDSQUARE=". Two lines are equal when the records are.
QString Describe(const AdifRecord& record) {
    // Fields are listed in kAdifFieldNames order. Present fields are shown even when empty, so
    // "CALL=" differs from an absent CALL.
    QStringList parts{record.IsHeader ? "header" : "record"};
    for (std::size_t f = 0; f < kAdifFieldCount; ++f) {
        const auto field = static_cast<AdifField>(f);
        if (record.Has(field))
            parts << Utf8(kAdifFieldNames[f]) + '=' + Utf8(record.Value(field));
    }
    return parts.join(' ');
}

struct Reading {
    QStringList Records;
    QString Error; // empty when the whole log was read
    bool IsAdx = false;
};

Reading Read(const QByteArray& bytes) {
    Reading reading;
    // The name "log.adx" opens every error message, as the malformed rows expect.
    LogRecords records(View(bytes), "log.adx");
    // IsAdx is read before any record is asked for, so the format is known from the start.
    reading.IsAdx = records.IsAdx();
    AdifRecord record;
    try {
        while (records.Next(record))
            reading.Records << Describe(record);
    } catch (const std::runtime_error& error) {
        reading.Error = QString::fromUtf8(error.what());
    }
    return reading;
}

QByteArray Fixture(const char* name) {
    // TESSERIN_TEST_DATA must be a string literal so that it joins "/" at compile time.
    const std::string bytes = ReadLogFile(TESSERIN_TEST_DATA "/" + std::string(name));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray Utf16(const QByteArray& utf8Xml, QStringConverter::Encoding encoding) {
    QString xml = QString::fromUtf8(utf8Xml);
    // The declaration is rewritten so that it names the encoding the bytes are actually in.
    // WriteBom also puts a byte-order mark in front.
    xml.replace(R"(encoding="UTF-8")", R"(encoding="UTF-16")");
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(xml);
}

QByteArray LowerCaseElementNames(QByteArray xml) {
    for (qsizetype i = 0; i < xml.size(); ++i) {
        if (xml[i] != '<')
            continue;
        qsizetype j = i + 1;
        if (j < xml.size() && xml[j] == '/')
            ++j;
        // Only the run of letters and '_' right after '<' or '</' is lowered. The loop stops at
        // the first blank, so attribute names and values stay as they are, and "<?" or "<!" are
        // left alone.
        for (;
             j < xml.size() && (std::isalpha(static_cast<unsigned char>(xml[j])) || xml[j] == '_');
             ++j)
            xml[j] = static_cast<char>(std::tolower(static_cast<unsigned char>(xml[j])));
    }
    return xml;
}

QByteArray Adx(const QByteArray& records) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n<RECORDS>\n" + records +
           "</RECORDS>\n</ADX>\n";
}

// `count` records, each unlike the others, as ADX RECORD elements or as ADI: enough of them to
// fill many of the reader's blocks, with values and tags across the blocks' edges.
QByteArray ManyRecords(int count, bool adx) {
    QByteArray out;
    // ADX values escape '&', while ADI values are written raw with their byte count as the length,
    // followed by a blank.
    const auto field = [&](const char* name, const QByteArray& value) {
        if (adx)
            out += '<' + QByteArray(name) + '>' + QByteArray(value).replace("&", "&amp;") + "</" +
                   name + '>';
        else
            out +=
                '<' + QByteArray(name) + ':' + QByteArray::number(value.size()) + '>' + value + ' ';
    };
    for (int i = 0; i < count; ++i) {
        out += adx ? "<RECORD>" : "";
        field("CALL", "K" + QByteArray::number(i) + "ABC");
        // Six characters, e.g. i = 25 gives 'a' + 1, so "fn42ba".
        field("GRIDSQUARE", QByteArray("fn42").append(static_cast<char>('a' + i % 24)).append('a'));
        field("BAND", i % 2 ? "20m" : "40m");
        // The '&' exercises escaping in ADX, and the accented letters exercise multi-byte values.
        field("NAME", "Zoë & Jürgen " + QByteArray::number(i));
        out += adx ? "</RECORD>\n" : "<EOR>\n";
    }
    return out;
}

} // namespace

class TestAdx : public QObject {
    Q_OBJECT
private slots:
    void twinUsesEveryField();
    void sameAsAdi_data();
    void sameAsAdi();
    void reads_data();
    void reads();
    void malformed_data();
    void malformed();
    void externalEntitiesAreNotRead_data();
    void externalEntitiesAreNotRead();
    void choosesByContent_data();
    void choosesByContent();
    void fraction_data();
    void fraction();
};

void TestAdx::twinUsesEveryField() {
    // The twins compare every kept field only if they hold every one.
    const QByteArray twin = Fixture("twin.adi");
    LogRecords records(View(twin), "twin.adi");
    AdifRecord record;
    unsigned present = 0;
    while (records.Next(record))
        present |= record.PresentFields();
    // Every field must appear in some record; for example, three fields would need 0b111 = 7. The
    // unsigned shift requires fewer than 32 fields.
    QCOMPARE(present, (1u << kAdifFieldCount) - 1);
}

void TestAdx::sameAsAdi_data() {
    QTest::addColumn<QByteArray>("adx");
    QTest::addColumn<QByteArray>("adi");
    const QByteArray twin = Fixture("twin.adx");
    const QByteArray twinAdi = Fixture("twin.adi");
    QTest::newRow("twin fixture") << twin << twinAdi;
    QTest::newRow("UTF-16 LE with a byte-order mark")
        << Utf16(twin, QStringConverter::Utf16LE) << twinAdi;
    QTest::newRow("UTF-16 BE with a byte-order mark")
        << Utf16(twin, QStringConverter::Utf16BE) << twinAdi;
    QTest::newRow("element names in lower case") << LowerCaseElementNames(twin) << twinAdi;
    // A UTF-8 mark and blank lines before the declaration must still be read as ADX.
    QTest::newRow("UTF-8 byte-order mark and blanks first")
        << "\xEF\xBB\xBF \r\n" + twin << twinAdi;
    // Element names are matched without regard to case, and the value is left as written in both
    // forms.
    QTest::newRow("without a declaration")
        << QByteArray("<adx><Records><record><Call>k1abc</Call></record></Records></adx>")
        << QByteArray("<CALL:5>k1abc <EOR>");
    // The same bytes must decode alike under the ADX declaration and the ADI reader. NAME:7 is the
    // byte count: "Jos", one byte, a blank and two bytes.
    QTest::newRow("Windows-1252 declared")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?><ADX><RECORDS><RECORD>"
                      "<CALL>K1ABC</CALL><NAME>Jos\xE9 \x80\x9C</NAME></RECORD></RECORDS></ADX>")
        << QByteArray("<CALL:5>K1ABC <NAME:7>Jos\xE9 \x80\x9C <EOR>");
    QTest::newRow("ISO-8859-1 declared")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><ADX><RECORDS><RECORD>"
                      "<CALL>K1ABC</CALL><NAME>Jos\xE9</NAME></RECORD></RECORDS></ADX>")
        << QByteArray("<CALL:5>K1ABC <NAME:4>Jos\xE9 <EOR>");
    // NAME:13 counts "Tom & <Jerry>". COUNTRY:15 counts the characters of the expanded text, which
    // has more bytes than that in UTF-8.
    QTest::newRow("CDATA and character references")
        << Adx("<RECORD><CALL>K1ABC</CALL><NAME><![CDATA[Tom & <Jerry>]]></NAME>"
               "<COUNTRY>Espa&#xF1;a &#38; M&#233;xico</COUNTRY></RECORD>")
        << QByteArray("<CALL:5>K1ABC <NAME:13>Tom & <Jerry> <COUNTRY:15>España & México <EOR>");
    // One token longer than many blocks, which the reader feeds in growing blocks.
    QTest::newRow("an attribute longer than many blocks")
        << Adx("<RECORD><CALL>K1ABC</CALL><APP PROGRAMID='X' FIELDNAME='Y' NOTE='" +
               QByteArray(1 << 20, 'a') + "'>v</APP><BAND>20M</BAND></RECORD>\n" +
               ManyRecords(100, true))
        << "<CALL:5>K1ABC <BAND:3>20M <EOR>\n" + ManyRecords(100, false);
    // The matching ADI text is generated with the same records.
    QTest::newRow("records across many blocks")
        << Adx(ManyRecords(5000, true)) << ManyRecords(5000, false);
}

void TestAdx::sameAsAdi() {
    QFETCH(QByteArray, adx);
    QFETCH(QByteArray, adi);
    const Reading fromAdx = Read(adx);
    const Reading fromAdi = Read(adi);
    QVERIFY(fromAdx.IsAdx);
    QVERIFY(!fromAdi.IsAdx);
    QCOMPARE(fromAdx.Error, QString());
    // A non-empty ADI result keeps the comparison from passing on two empty lists.
    QVERIFY(!fromAdi.Records.isEmpty());
    QCOMPARE(fromAdx.Records, fromAdi.Records);
}

void TestAdx::reads_data() {
    QTest::addColumn<QByteArray>("adx");
    QTest::addColumn<QStringList>("records");
    // A self-closing root gives a log with no header and no records.
    QTest::newRow("an empty log") << QByteArray("<ADX/>") << QStringList();
    QTest::newRow("an empty header and record")
        << QByteArray("<ADX><HEADER/><RECORDS><RECORD></RECORD></RECORDS></ADX>")
        << QStringList{"header", "record"};
    QTest::newRow("a field that comes again keeps its first value")
        << Adx("<RECORD><CALL>K1ABC</CALL><BAND>20M</BAND><CALL>W9XYZ</CALL></RECORD>")
        << QStringList{"record CALL=K1ABC BAND=20M"};
    QTest::newRow("a record right inside the root")
        << QByteArray("<ADX><RECORD><CALL>K1ABC</CALL></RECORD></ADX>")
        << QStringList{"record CALL=K1ABC"};
    // A RECORD counts only in RECORDS or directly in the root; one inside EXTRA is not the log's.
    QTest::newRow("records inside unknown elements are not the log's")
        << QByteArray("<ADX><EXTRA><RECORD><CALL>W9XYZ</CALL></RECORD></EXTRA>"
                      "<RECORDS><RECORD><CALL>K1ABC</CALL></RECORD></RECORDS></ADX>")
        << QStringList{"record CALL=K1ABC"};
    QTest::newRow("field names in attributes name no field")
        << Adx("<RECORD><APP PROGRAMID='X' FIELDNAME='CALL' TYPE='S'>W9XYZ</APP>"
               "<USERDEF FIELDNAME='GRIDSQUARE'>AA00</USERDEF><BAND>20M</BAND></RECORD>")
        << QStringList{"record BAND=20M"};
    // Text inside <B> is dropped, while the CALL's own text on either side is joined.
    QTest::newRow("an element inside a field adds nothing to it")
        << Adx("<RECORD><CALL>K1<B>W9XYZ</B>ABC</CALL></RECORD>")
        << QStringList{"record CALL=K1ABC"};
    QTest::newRow("internal entities are expanded")
        << QByteArray("<?xml version='1.0'?><!DOCTYPE ADX [<!ENTITY me 'W1AW'>]>"
                      "<ADX><HEADER><STATION_CALLSIGN>&me;</STATION_CALLSIGN></HEADER></ADX>")
        << QStringList{"header STATION_CALLSIGN=W1AW"};
    // A header is delivered where it comes in the document, and its MY_GRIDSQUARE is upper-cased.
    QTest::newRow("a header after the records")
        << QByteArray("<ADX><RECORDS><RECORD><CALL>K1ABC</CALL></RECORD></RECORDS>"
                      "<HEADER><MY_GRIDSQUARE>FN31pr</MY_GRIDSQUARE></HEADER></ADX>")
        << QStringList{"record CALL=K1ABC", "header MY_GRIDSQUARE=FN31PR"};
}

void TestAdx::reads() {
    QFETCH(QByteArray, adx);
    QFETCH(QStringList, records);
    const Reading reading = Read(adx);
    QCOMPARE(reading.Error, QString());
    QCOMPARE(reading.Records, records);
}

void TestAdx::malformed_data() {
    QTest::addColumn<QByteArray>("adx");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<QString>("message");
    const QByteArray one = "<RECORD><CALL>K1ABC</CALL></RECORD>\n";
    const QByteArray start = "<?xml version=\"1.0\"?>\n<ADX>\n<RECORDS>\n" + one;
    QTest::newRow("mismatched tag") << start + "<RECORD><CALL>W9XYZ</BAND></RECORD>\n" + one << 1
                                    << "log.adx: line 5: mismatched tag";
    QTest::newRow("mismatched tag after blank lines")
        << "\r\n\n\r " + start + "<RECORD></CALL>" << 1 << "log.adx: line 8: mismatched tag";
    QTest::newRow("cut short in a record") << start + one + "<RECORD><CALL>W9XYZ</CALL>\n<BAND>20"
                                           << 2 << "log.adx: line 7: the file ends inside a record";
    QTest::newRow("cut short in a tag") << start + "<RECORD><CALL>W9XYZ</CA" << 1
                                        << "log.adx: line 5: the file ends inside a record";
    QTest::newRow("cut short after the last record")
        << start + one << 2 << "log.adx: line 6: the file ends before </ADX>";
    QTest::newRow("another root element")
        << QByteArray("<?xml version=\"1.0\"?>\n<LOG>\n<RECORDS>\n") + one + "</RECORDS></LOG>" << 0
        << "log.adx: line 2: the root element is not ADX";
    QTest::newRow("junk after the root")
        << Adx(one + one) + "<RECORD/>" << 2 << "log.adx: line 8: junk after document element";
    QTest::newRow("undeclared bytes that are not UTF-8")
        << start + "<RECORD><CALL>K1ABC</CALL><NAME>Jos\xE9</NAME></RECORD>" << 1
        << "log.adx: line 5: not well-formed (invalid token)";
    QTest::newRow("an undefined entity") << start + "<RECORD><NAME>&nbsp;</NAME></RECORD>" << 1
                                         << "log.adx: line 5: undefined entity";
    QTest::newRow("an encoding expat does not know")
        << QByteArray("<?xml version='1.0' encoding='KOI8-R'?><ADX/>") << 0
        << "log.adx: line 1: unknown encoding";
    QByteArray bomb = "<?xml version='1.0'?><!DOCTYPE ADX [<!ENTITY e0 'laugh'>";
    for (int level = 1; level <= 9; ++level)
        bomb += QString("<!ENTITY e%1 '%2'>")
                    .arg(level)
                    .arg(QString("&e%1;").arg(level - 1).repeated(10))
                    .toLatin1();
    QTest::newRow("an entity expansion bomb")
        << bomb + "]>\n<ADX><RECORDS>\n" + one +
               "<RECORD><NAME>&e9;</NAME></RECORD></RECORDS></ADX>"
        << 1
        << "log.adx: line 4: limit on input amplification factor (from DTD and entities) breached";
    // Within expat's own limit (a hundred times the file) a small file would still make a table
    // of hundreds of megabytes.
    QByteArray wide = "<?xml version='1.0'?><!DOCTYPE ADX [<!ENTITY e '" +
                      QByteArray(290, 'A') + "'>]>\n<ADX><RECORDS>\n" + one;
    for (int i = 0; i < 400; ++i)
        wide += "<RECORD><CALL>" + QByteArray("&e;").repeated(100) + "</CALL></RECORD>\n";
    QTest::newRow("entities ten times the file")
        << wide + "</RECORDS></ADX>" << 36
        << "log.adx: line 39: limit on input amplification factor (from DTD and entities) breached";
    const QByteArray many = start + ManyRecords(5000, true) + "<RECORD><CALL>W9XYZ</RECORDS>";
    // The fault sits on the last line, whose number is the newline count plus one, after all 5001
    // records.
    QTest::newRow("a fault after many blocks")
        << many << 5001 << QString("log.adx: line %1: mismatched tag").arg(many.count('\n') + 1);
}

void TestAdx::malformed() {
    QFETCH(QByteArray, adx);
    QFETCH(int, delivered);
    QFETCH(QString, message);
    const Reading reading = Read(adx);
    QVERIFY(reading.IsAdx);
    QCOMPARE(reading.Error, message);
    QCOMPARE(reading.Records.size(), delivered);
    if (delivered > 0)
        QVERIFY(reading.Records.first().startsWith("record CALL=K1ABC"));

    // A caller that goes on is told again, never that the log ended well.
    LogRecords records(View(adx), "log.adx");
    AdifRecord record;
    for (int i = 0; i < delivered; ++i)
        QVERIFY(records.Next(record));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, records.Next(record));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, records.Next(record));
}

void TestAdx::externalEntitiesAreNotRead_data() {
    // %1 is a file holding the secret, %2 a DTD that declares it as the entity "secret".
    QTest::addColumn<QString>("adx");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("external general entity")
        << "<?xml version='1.0'?><!DOCTYPE ADX [<!ENTITY secret SYSTEM 'file://%1'>]>"
           "<ADX><RECORDS><RECORD><CALL>K1ABC</CALL><NAME>&secret;</NAME></RECORD></RECORDS></ADX>"
        << QStringList{"record CALL=K1ABC NAME="};
    QTest::newRow("external parameter entity")
        << "<?xml version='1.0'?><!DOCTYPE ADX [<!ENTITY % dtd SYSTEM 'file://%2'> %dtd;]>"
           "<ADX><RECORDS><RECORD><CALL>K1ABC</CALL><NAME>&secret;</NAME></RECORD></RECORDS></ADX>"
        << QStringList{"record CALL=K1ABC NAME="};
    QTest::newRow("external DTD")
        << "<?xml version='1.0'?><!DOCTYPE ADX SYSTEM '%2'>"
           "<ADX><RECORDS><RECORD><CALL>K1ABC</CALL><NAME>&secret;</NAME></RECORD></RECORDS></ADX>"
        << QStringList{"record CALL=K1ABC NAME="};
}

void TestAdx::externalEntitiesAreNotRead() {
    QFETCH(QString, adx);
    QFETCH(QStringList, records);
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt")), dtd(dir.filePath("secret.dtd"));
    QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("Kept-Secret") > 0);
    QVERIFY(dtd.open(QIODevice::WriteOnly) && dtd.write("<!ENTITY secret 'Kept-Secret'>") > 0);
    secret.close();
    dtd.close();
    // replace is used, not arg, because arg fills the lowest-numbered placeholder present, and a
    // row holding only %2 would get the secret file's path there.
    adx.replace("%1", secret.fileName()).replace("%2", dtd.fileName());
    const Reading reading = Read(adx.toUtf8());
    QCOMPARE(reading.Error, QString());
    // The reference to the unread entity leaves NAME present but empty, with no error, and the
    // file's text never appears.
    QCOMPARE(reading.Records, records);
}

void TestAdx::choosesByContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("adx");
    QTest::newRow("XML declaration") << QByteArray("<?xml version=\"1.0\"?><ADX/>") << true;
    QTest::newRow("byte-order mark, blanks, declaration in upper case")
        << QByteArray("\xEF\xBB\xBF\r\n\t <?XML version=\"1.0\"?><ADX/>") << true;
    QTest::newRow("ADX root without a declaration") << QByteArray("<adx>\n</adx>") << true;
    // 14 bytes: the mark plus six two-byte units.
    QTest::newRow("UTF-16 LE with a byte-order mark")
        << QByteArray("\xFF\xFE<\0?\0x\0m\0l\0 \0", 14) << true;
    // With no mark, the NUL before each ASCII byte is enough to recognise UTF-16 BE.
    QTest::newRow("UTF-16 BE without one") << QByteArray("\0<\0A\0D\0X\0>", 10) << true;
    QTest::newRow("ADI") << QByteArray("<ADIF_VER:5>3.1.4 <EOH> <CALL:5>K1ABC <EOR>") << false;
    // A field name that merely begins with ADX is still ADI.
    QTest::newRow("ADI field named ADX_...") << QByteArray("<ADX_ID:1>1 <EOR>") << false;
    // ADI header text comes first, so "<?xml" later in the text does not make it ADX.
    QTest::newRow("ADI header text before XML")
        << QByteArray("Exported as <?xml?> <EOH> <CALL:5>K1ABC <EOR>") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestAdx::choosesByContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, adx);
    QCOMPARE(LooksLikeAdx(View(bytes)), adx);
    // The free check and the reader must agree for every row.
    QCOMPARE(LogRecords(View(bytes), "log").IsAdx(), adx);
}

void TestAdx::fraction_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ADI") << ManyRecords(5000, false);
    QTest::newRow("ADX") << Adx(ManyRecords(5000, true));
}

void TestAdx::fraction() {
    QFETCH(QByteArray, bytes);
    LogRecords records(View(bytes), "log");
    AdifRecord record;
    // Fraction is 0 before any record is read.
    QCOMPARE(records.Fraction(), 0.0);
    double last = 0;
    int count = 0;
    while (records.Next(record)) {
        // While records arrive, Fraction never falls and stays below 1.
        QVERIFY2(records.Fraction() >= last && records.Fraction() < 1,
                 qPrintable(QString::number(count)));
        if (++count == 2500)
            QVERIFY(records.Fraction() > 0.45 && records.Fraction() < 0.55);
        last = records.Fraction();
    }
    QCOMPARE(count, 5000);
    // Only after the end has been reached is Fraction exactly 1.
    QCOMPARE(records.Fraction(), 1.0);
}

QTEST_APPLESS_MAIN(TestAdx)
#include "tst_adx.moc"
