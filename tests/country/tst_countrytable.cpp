/*
 * Tests CountryTable, which parses a comma-separated country file into entities and resolves a
 * callsign to one of them, along with the helpers that locate and load such a file. initTestCase
 * loads one table from a small fixture, and the resolve, placement, entities and entityOfDxcc rows
 * all use it. Other tests parse short inline texts so that each isolates one rule, such as shared
 * entries, bad lines or line endings. Results are reduced to strings, either a primary prefix or a
 * bracketed outcome word, so each data row states its answer in one column. Load failures are
 * checked through the text of the runtime_error thrown.
 */
#include "country/CountryFile.h"
#include "country/CountryTable.h"

#include <QtTest>

#include <stdexcept>

namespace {

const QString Fixture = TESSERIN_TEST_DATA "/cty_small.csv";

// A lookup in one word: the entity's primary prefix, or the outcome that has no entity.
QString Describe(const CountryTable& table, const CallLookup& lookup) {
    switch (lookup.Outcome) {
    case CallOutcome::Found:
        // at() throws on an index outside Entities() instead of reading past the vector.
        return QString::fromStdString(table.Entities().at(lookup.Entity).PrimaryPrefix);
    case CallOutcome::NoCall:
        return "<no call>";
    case CallOutcome::MaritimeMobile:
        return "<maritime>";
    case CallOutcome::AeronauticalMobile:
        return "<aeronautical>";
    case CallOutcome::UnknownPrefix:
        return "<unknown>";
    }
    // Reached only for a value outside the listed outcomes.
    return "<?>";
}

QString Resolved(const CountryTable& table, const QString& call) {
    return Describe(table, table.Resolve(call.toStdString()));
}

QString PrefixOfDxcc(const CountryTable& table, int dxcc) {
    const int entity = table.EntityOfDxcc(dxcc);
    // A negative index means no entity has the number, and it maps to the empty string that the
    // not-found rows expect.
    return entity < 0 ? QString() : QString::fromStdString(table.Entities()[entity].PrimaryPrefix);
}

// Ten comma fields in order: primary prefix, name, DXCC number, continent, CQ zone, ITU zone,
// latitude, longitude, UTC offset, and a prefix list ended by ';'. skipsBadLine and lineEnds both
// build their texts around these two lines.
const QByteArray FirstLine = "AA,First,1,NA,5,8,40.0,75.0,5.0,AA;";
const QByteArray SecondLine = "BB,Second,2,EU,14,28,50.0,-10.0,-1.0,BB;";

// Returns the exception text, or "<parsed>" when Parse succeeds.
QString ParseError(const QByteArray& text) {
    try {
        CountryTable::Parse(text.toStdString());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<parsed>";
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A failing QVERIFY returns only from this helper. The calling test goes on and fails later on
    // the missing file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

class TestCountryTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void placement_data();
    void placement();
    void entities_data();
    void entities();
    void entityOfDxcc_data();
    void entityOfDxcc();
    void sharedEntries_data();
    void sharedEntries();
    void skipsBadLine_data();
    void skipsBadLine();
    void lineEnds_data();
    void lineEnds();
    void unreadableText_data();
    void unreadableText();
    void emptyTable();
    void unreadableFile_data();
    void unreadableFile();
    void countryFilePath_data();
    void countryFilePath();
    void systemCountryFile_data();
    void systemCountryFile();

private:
    // Filled once in initTestCase and then only read, so rows can run in any order.
    CountryTable table;
};

void TestCountryTable::initTestCase() {
    table = LoadCountryTable(Fixture.toStdString());
    // A skipped line would leave later rows testing a partial table.
    QCOMPARE(table.SkippedLines(), 0);
}

void TestCountryTable::resolve_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QString& call, const char* expected) {
        QTest::newRow(name) << call << QString(expected);
    };
    // Exact calls.
    row("exact beats a longer prefix", "KH6XX", "K");
    row("beside an exact call", "KH6XY", "KH6");
    // Case is folded and the /p modifier dropped before the exact lookup.
    row("exact after a dropped modifier", "kh6xx/p", "K");
    row("whole call with '/' is exact", "4X6TT/JY1", "4X");
    row("exact call ending /MM", "N2NL/MM", "K");
    row("exact with own position", "UA9XX", "UA9");
    // An exact entry matches only the whole call. 4U1VICX contains 4U1VIC and still finds nothing,
    // while GB0BLX falls back to the G prefix.
    row("exact is no prefix", "4U1VICX", "<unknown>");
    row("exact is no prefix of longer call", "GB0BLX", "G");
    row("only under a '*' entity", "GM0ZET", "GM/s");
    // When an exact call is listed under a '*' entity and under another entity, the other one wins
    // whatever the file order. A call listed only under '*' still resolves to the '*' entity.
    row("shared, '*' listed last", "GB0BL", "GM");
    row("shared, '*' listed first", "4U1A", "OE");
    row("exact under '*' only", "4U1VIC", "4U1V");
    // Longest prefix.
    row("U", "U1ABC", "UA");
    row("UA0 over U", "UA0ABC", "UA9");
    row("R9 over R", "R9ABC", "UA9");
    row("R", "R1ABC", "UA");
    row("MM over M", "MM0ABC", "GM");
    row("M", "M0ABC", "G");
    // Operating abroad: the shorter part is the prefix.
    row("prefix first", "KH6/W1AW", "KH6");
    row("prefix last", "W1AW/KH6", "KH6");
    row("prefix first, modifier", "DL/W1AW/P", "DL");
    row("prefix last, two letters", "W1AW/DL", "DL");
    row("as long: the first", "KH6/DL1", "KH6");
    row("as long: the first, reversed", "DL1/KH6", "DL");
    row("third part ignored", "DL/W1AW/KH6", "DL");
    row("M first is England", "M/W1AW", "G");
    row("MM first is Scotland", "MM/W1AW", "GM");
    row("R first is Russia", "R/DL1ABC", "UA");
    // Call-area digits.
    row("UA1ABC/9", "UA1ABC/9", "UA9");
    row("UA9ABC/1", "UA9ABC/1", "UA");
    row("digit first", "9/UA1ABC", "UA9");
    row("last run of digits", "4X4ABC/1", "4X");
    row("whole run of digits", "R100ABC/9", "UA9");
    row("digit and modifier", "UA1ABC/0/P", "UA9");
    // Modifiers set aside: kept, each would be looked up as a prefix of its own.
    for (const char* modifier : {"P", "M", "QRP", "QRPP", "A", "B", "LH", "R", "J"})
        QTest::addRow("/%s", modifier) << QString("W1AW/%1").arg(modifier) << QString("K");
    row("two modifiers", "W1AW/QRP/P", "K");
    // An empty part after the slash is ignored.
    row("empty part", "W1AW/", "K");
    // No country.
    row("/MM", "W1AW/MM", "<maritime>");
    row("/mm", "w1aw/mm", "<maritime>");
    row("/MM/P", "W1AW/MM/P", "<maritime>");
    row("/AM", "DL1ABC/AM", "<aeronautical>");
    // /AM wins even when another part could have named a country.
    row("prefix and /AM", "KH6/W1AW/AM", "<aeronautical>");
    row("unknown prefix", "XX9ABC", "<unknown>");
    // The part chosen as the prefix decides: JY1 is unknown here, so the result is not K.
    row("unknown prefix part", "W1AW/JY1", "<unknown>");
    row("only a slash", "/", "<unknown>");
    row("only a modifier", "/P", "<unknown>");
    // 32 characters is the longest call accepted. One more makes even a W1 call unknown.
    row("32 characters", "W1" + QString(30, 'A'), "K");
    row("33 characters", "W1" + QString(31, 'A'), "<unknown>");
    // Case and blanks.
    row("lower case, blanks", "  dl1abc  ", "DL");
    row("tab, line end", "\tkh6/w1aw\r\n", "KH6");
    // Blanks are trimmed before the length is counted, so these 34 characters count as 32.
    row("blanks around 32", " W1" + QString(30, 'A') + " ", "K");
    // A call that is empty or all blanks is "no call", whereas "/" or "/P" is an unknown prefix.
    row("empty", "", "<no call>");
    row("blanks", " \t\r\n", "<no call>");
}

void TestCountryTable::resolve() {
    QFETCH(QString, call);
    QFETCH(QString, expected);
    QCOMPARE(Resolved(table, call), expected);
}

void TestCountryTable::placement_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("cq");
    QTest::addColumn<int>("itu");
    QTest::newRow("the entity's, west") << "W1AW" << 37.60 << -91.87 << 5 << 8;
    QTest::newRow("the entity's, east") << "DL1ABC" << 51.00 << 10.00 << 14 << 28;
    QTest::newRow("just west of Greenwich") << "G4ABC" << 52.77 << -1.47 << 14 << 27;
    // W6 carries its own coordinates and zones, and they replace the entity's. W1AW/6 reaches them
    // through its call-area digit.
    QTest::newRow("prefix's own") << "W6ABC" << 34.05 << -118.25 << 3 << 6;
    QTest::newRow("prefix's own, by call area") << "W1AW/6" << 34.05 << -118.25 << 3 << 6;
    // The UA0 prefix sets only zones. The coordinates stay those of UA9 (55.88, 84.08), while the
    // zones change from 17/30 to 19/33.
    QTest::newRow("prefix's zones only") << "UA0ABC" << 55.88 << 84.08 << 19 << 33;
    QTest::newRow("exact call's own, east") << "UA9XX" << 62.03 << 129.73 << 19 << 33;
    // This exact call overrides only the CQ zone: 7 instead of 5, with ITU 8 kept.
    QTest::newRow("exact call's CQ zone only") << "N2NL/MM" << 37.60 << -91.87 << 7 << 8;
}

void TestCountryTable::placement() {
    QFETCH(QString, call);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, cq);
    QFETCH(int, itu);
    const CallLookup lookup = table.Resolve(call.toStdString());
    QCOMPARE(lookup.Outcome, CallOutcome::Found);
    // QCOMPARE on doubles compares with a tolerance, so values parsed from text match the literals
    // here.
    QCOMPARE(lookup.Latitude, lat);
    QCOMPARE(lookup.Longitude, lon);
    QCOMPARE(lookup.CqZone, cq);
    QCOMPARE(lookup.ItuZone, itu);
}

void TestCountryTable::entities_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entity");
    QTest::newRow("'*' entity") << 0 << "4U1V|Vienna Intl Ctr|206|EU|15|28|48.2|16.3|award only";
    QTest::newRow("west of Greenwich") << 3 << "G|England|223|EU|14|27|52.77|-1.47|";
    QTest::newRow("'/' in the primary prefix")
        << 5 << "GM/s|Shetland Islands|279|EU|14|27|60.5|-1.5|award only";
    QTest::newRow("annotated entries") << 10 << "UA9|Asiatic Russia|15|AS|17|30|55.88|84.08|";
}

// Every field of an entity, '|' between them: one comparison shows which differs.
void TestCountryTable::entities() {
    QFETCH(int, index);
    // The fixture holds 11 entities, and the indexes below follow their order in the file.
    QCOMPARE(table.Entities().size(), std::size_t(11));
    const CountryEntity& e = table.Entities()[index];
    // QString::number prints doubles with up to six significant digits, so 52.77 shows as written.
    const QStringList fields = {QString::fromStdString(e.PrimaryPrefix),
                                QString::fromStdString(e.Name),
                                QString::number(e.Dxcc),
                                QString::fromStdString(e.Continent),
                                QString::number(e.CqZone),
                                QString::number(e.ItuZone),
                                QString::number(e.Latitude),
                                QString::number(e.Longitude),
                                e.AwardOnly ? "award only" : ""};
    QTEST(fields.join('|'), "entity");
}

void TestCountryTable::entityOfDxcc_data() {
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("primary");
    // DXCC 206 is shared by the '*' entity 4U1V and by OE. The entity without '*' is returned
    // whatever the file order.
    QTest::newRow("'*' part listed first") << 206 << "OE";
    QTest::newRow("'*' part listed last") << 279 << "GM";
    QTest::newRow("no part") << 291 << "K";
    QTest::newRow("not in the table") << 1 << QString();
    QTest::newRow("no such number") << -1 << QString();
}

void TestCountryTable::entityOfDxcc() {
    QFETCH(int, dxcc);
    QTEST(PrefixOfDxcc(table, dxcc), "primary");
}

void TestCountryTable::sharedEntries_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QByteArray& text, const char* call,
                        const char* expected) {
        QTest::newRow(name) << text << QString(call) << QString(expected);
    };
    // Both lines claim the exact call A1X and the prefix A1 under DXCC 9, so each row only changes
    // the order or the '*' marks.
    const QByteArray part = "*P,Part,9,EU,1,1,0,0,0,=A1X A1;\n";
    const QByteArray whole = "W,Whole,9,EU,1,1,0,0,0,=A1X A1;\n";
    row("call, '*' first", part + whole, "A1X", "W");
    row("call, '*' last", whole + part, "A1X", "W");
    row("prefix, '*' first", part + whole, "A1B", "W");
    row("prefix, '*' last", whole + part, "A1B", "W");
    // Among entities that all lack '*', or all carry it, the first one listed wins.
    row("two without '*': the first", whole + "V,Other,8,EU,1,1,0,0,0,=A1X A1;\n", "A1X", "W");
    row("two '*' parts: the first", part + "*Q,Other,9,EU,1,1,0,0,0,=A1X A1;\n", "A1B", "P");
    // The same prefix twice in one list is neither an error nor a conflict.
    row("twice on one line", "W,Whole,9,EU,1,1,0,0,0,A1 A1;", "A1B", "W");
}

void TestCountryTable::sharedEntries() {
    QFETCH(QByteArray, text);
    QFETCH(QString, call);
    const CountryTable shared = CountryTable::Parse(text.toStdString());
    QTEST(Resolved(shared, call), "expected");
}

void TestCountryTable::skipsBadLine_data() {
    QTest::addColumn<QByteArray>("line");
    const QByteArray good = "ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ;";
    // The base line must not produce a line error, so each row below fails only through the field
    // its name gives.
    QVERIFY(!ParseError(good).startsWith("line"));
    QTest::newRow("nine fields") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,ZZ;");
    QTest::newRow("eleven fields") << QByteArray("ZZ,Now,here,999,EU,1,1,0,0,0,ZZ;");
    QTest::newRow("DXCC number") << QByteArray("ZZ,Nowhere,x9,EU,1,1,0,0,0,ZZ;");
    QTest::newRow("continent") << QByteArray("ZZ,Nowhere,999,XX,1,1,0,0,0,ZZ;");
    // These rows mark the range edges: CQ zone 41, ITU zone 0, latitude 90.5 and longitude 181
    // each cost the line.
    QTest::newRow("CQ zone 41") << QByteArray("ZZ,Nowhere,999,EU,41,1,0,0,0,ZZ;");
    QTest::newRow("ITU zone 0") << QByteArray("ZZ,Nowhere,999,EU,1,0,0,0,0,ZZ;");
    QTest::newRow("latitude 90.5") << QByteArray("ZZ,Nowhere,999,EU,1,1,90.5,0,0,ZZ;");
    QTest::newRow("longitude 181") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,181,0,ZZ;");
    QTest::newRow("longitude nan") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,nan,0,ZZ;");
    QTest::newRow("UTC offset") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,abc,ZZ;");
    QTest::newRow("no ';'") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ");
    QTest::newRow("empty primary prefix") << QByteArray(",Nowhere,999,EU,1,1,0,0,0,ZZ;");
    QTest::newRow("'*' alone") << QByteArray("*,Nowhere,999,EU,1,1,0,0,0,ZZ;");
    QTest::newRow("empty name") << QByteArray("ZZ,,999,EU,1,1,0,0,0,ZZ;");
    QTest::newRow("'=' alone") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ =;");
    QTest::newRow("unclosed annotation") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ(3;");
    QTest::newRow("zone not a number") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ(x);");
    QTest::newRow("position without '/'") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ<10>;");
    QTest::newRow("continent annotation") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ{XY};");
    QTest::newRow("character no call holds") << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ#1;");
    // ZZ and =ZZ1X are valid but the zone in YY(99) is not. The whole line is dropped, so ZZ1X
    // stays unknown below.
    QTest::newRow("bad entry after good ones")
        << QByteArray("ZZ,Nowhere,999,EU,1,1,0,0,0,ZZ =ZZ1X YY(99);");
}

// A bad line costs only itself, and leaves nothing of itself behind.
void TestCountryTable::skipsBadLine() {
    QFETCH(QByteArray, line);
    const CountryTable read =
        CountryTable::Parse((FirstLine + "\n" + line + "\n" + SecondLine + "\n").toStdString());
    QCOMPARE(read.SkippedLines(), 1);
    QCOMPARE(read.Entities().size(), std::size_t(2));
    QCOMPARE(Resolved(read, "AA1X"), "AA");
    QCOMPARE(Resolved(read, "BB1X"), "BB");
    QCOMPARE(Resolved(read, "ZZ1X"), "<unknown>");
    // No entity with DXCC 999 may survive from the dropped line.
    QCOMPARE(read.EntityOfDxcc(999), -1);
}

void TestCountryTable::lineEnds_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("LF") << FirstLine + "\n" + SecondLine + "\n";
    QTest::newRow("CR LF") << FirstLine + "\r\n" + SecondLine + "\r\n";
    QTest::newRow("no last line end") << FirstLine + "\n" + SecondLine;
    // A leading byte-order mark must not become part of the first prefix.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + FirstLine + "\n" + SecondLine;
    // Blank and whitespace-only lines are passed over without counting as skipped.
    QTest::newRow("blank lines") << "\n \t\n" + FirstLine + "\r\n\r\n" + SecondLine + "\n\n";
    QTest::newRow("blanks around fields")
        << QByteArray(" AA , First ,1,NA,5,8, 40.0 ,75.0,5.0, AA ; \n") + SecondLine;
}

void TestCountryTable::lineEnds() {
    QFETCH(QByteArray, text);
    const CountryTable read = CountryTable::Parse(text.toStdString());
    QCOMPARE(read.SkippedLines(), 0);
    QCOMPARE(read.Entities().size(), std::size_t(2));
    // "First" with no blanks shows that the fields are trimmed.
    QCOMPARE(QString::fromStdString(read.Entities()[0].Name), "First");
    QCOMPARE(Resolved(read, "AA1X"), "AA");
    QCOMPARE(Resolved(read, "BB1X"), "BB");
}

void TestCountryTable::unreadableText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // An input with no lines at all is told apart from one where every line is bad. In the second
    // case, the message names the first bad line and its reason.
    QTest::newRow("empty") << QByteArray() << "no country lines";
    QTest::newRow("blank lines") << QByteArray("\r\n \n") << "no country lines";
    QTest::newRow("not a country file")
        << QByteArray("hello\n") << "no country line can be read; line 1: 1 fields instead of 10";
    QTest::newRow("every line bad, the first named")
        << QByteArray("\nK,United States,291,XX,5,8,0,0,0,K;\nhello")
        << "no country line can be read; line 2: bad continent 'XX'";
}

void TestCountryTable::unreadableText() {
    QFETCH(QByteArray, text);
    QTEST(ParseError(text), "message");
}

void TestCountryTable::emptyTable() {
    // A default-built table has no entities, yet it still tells a blank call apart from an unknown
    // one.
    const CountryTable empty;
    QCOMPARE(Resolved(empty, "W1AW"), "<unknown>");
    QCOMPARE(Resolved(empty, " "), "<no call>");
    QCOMPARE(empty.EntityOfDxcc(291), -1);
}

void TestCountryTable::unreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* kind, const char* reason) {
        QTest::newRow(kind) << QString(kind) << QString(reason);
    };
    row("missing", "No such file or directory");
    row("directory", "Is a directory");
    row("empty", "no country lines");
    row("not a country file", "no country line can be read; line 1: ");
}

// The message names the file: the user has to know which one to mend.
void TestCountryTable::unreadableFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("cty.csv");
    // For the "missing" kind, nothing is created at the path.
    if (kind == "directory")
        QVERIFY(QDir(dir.path()).mkdir("cty.csv"));
    else if (kind == "empty")
        WriteFile(path, "");
    else if (kind == "not a country file")
        WriteFile(path, "Country,Prefix\nGermany,DL\n");
    QString message;
    try {
        LoadCountryTable(path.toStdString());
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    // startsWith is used because the "not a country file" reason goes on past the text given here.
    QVERIFY2(message.startsWith(path + ": " + reason), qPrintable(message));
}

void TestCountryTable::countryFilePath_data() {
    QTest::addColumn<bool>("userFile");
    QTest::newRow("the user's file") << true;
    QTest::newRow("no user's file") << false;
}

void TestCountryTable::countryFilePath() {
    QFETCH(bool, userFile);
    QTemporaryDir dataHome;
    const QString user = dataHome.filePath("DAXO/cty.csv");
    if (userFile) {
        QVERIFY(QDir(dataHome.path()).mkpath("DAXO"));
        WriteFile(user, FirstLine);
    }
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // CountryFilePath looks for the user's file under XDG_DATA_HOME, so the temporary directory
    // stands in for it.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const QString found = QString::fromStdString(CountryFilePath());
    // The variable is restored before the comparison, so a failing row does not leave it changed
    // for later tests.
    qputenv("XDG_DATA_HOME", previous);
    // With no user file, the system file is expected only when it exists. Otherwise the result is
    // the empty string.
    const QString system = QFile::exists(SystemCountryFile) ? SystemCountryFile : "";
    QCOMPARE(found, userFile ? user : system);
}

void TestCountryTable::systemCountryFile_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dxccName"); // the entity of the DXCC number
    const auto row = [](const char* call, int dxcc, const char* name,
                        const char* dxccName = nullptr) {
        QTest::newRow(call) << QString(call) << dxcc << QString(name)
                            << QString(dxccName ? dxccName : name);
    };
    row("W1AW", 291, "United States");
    row("DL1ABC", 230, "Fed. Rep. of Germany");
    row("JA1XYZ", 339, "Japan");
    row("VK2ABC", 150, "Australia");
    row("UA9ABC", 15, "Asiatic Russia");
    row("UA1ABC/9", 15, "Asiatic Russia");
    row("KH6/W1AW", 110, "Hawaii");
    row("G4ABC/P", 223, "England");
    row("IT9ABC", 248, "Sicily", "Italy");
}

void TestCountryTable::systemCountryFile() {
    if (!QFile::exists(SystemCountryFile))
        QSKIP("hamradio-files is not installed");
    // static loads the large system file once for all rows, and only after the existence check.
    static const CountryTable system = LoadCountryTable(SystemCountryFile);
    QCOMPARE(system.SkippedLines(), 0);
    QFETCH(QString, call);
    QFETCH(int, dxcc);
    const CallLookup lookup = system.Resolve(call.toStdString());
    QCOMPARE(lookup.Outcome, CallOutcome::Found);
    const CountryEntity& entity = system.Entities()[lookup.Entity];
    QTEST(QString::fromStdString(entity.Name), "name");
    QCOMPARE(entity.Dxcc, dxcc);
    const int dxccEntity = system.EntityOfDxcc(dxcc);
    QVERIFY(dxccEntity >= 0);
    QTEST(QString::fromStdString(system.Entities()[dxccEntity].Name), "dxccName");
}

QTEST_APPLESS_MAIN(TestCountryTable)
#include "tst_countrytable.moc"
