/*
 * Tests loading of the API key table. KeyText builds key files with many delimiters, line ends and
 * encodings, and NamedGrid sets up the grid as it stands before a load. The slots drive
 * KeyGrid::LoadFromCSV and LoadFromText directly, then LoadKeyFiles, which tries a user path and
 * then a default path and reports which was read, then the two functions that choose those paths.
 * Dump flattens a grid into rows of '|'-joined cells for one comparison, and each file-based test
 * writes into its own QTemporaryDir.
 */
#include "services/KeyFileLoading.h"
#include "services/KeyFilePath.h"
#include "services/KeyGrid.h"

#include <QStringEncoder>
#include <QtTest>

#include <cstring>

namespace {

// Index n is the service whose key KeyText writes as <prefix>n and which the grid holds in row n +
// 1.
const QStringList ServiceNames = {"Google",  "Here",       "Azure",   "Bing",   "TomTom",
                                  "Map Box", "OpenLayers", "Map Kit", "Leaflet"};

// Key("kü", 3) gives "kü3", the key written for Bing.
QString Key(const QString& prefix, int service) {
    return prefix + QString::number(service);
}

// A key file's text: the heading line (optional), the nine services with keys <prefix><n>, then
// `extra` lines.
QString KeyText(QChar delimiter, const QString& prefix, bool heading = true, int extra = 0,
                const QString& lineEnd = "\n") {
    QStringList lines;
    // With the heading the file has 10 lines; without it, 9, which moves every service up one grid
    // row.
    if (heading)
        lines << QString("Service%1Api Key").arg(delimiter);
    for (int i = 0; i < ServiceNames.size(); ++i)
        lines << ServiceNames[i] + delimiter + Key(prefix, i);
    // Extra lines push the file past the ten lines that a limited read keeps.
    for (int i = 0; i < extra; ++i)
        lines << QString("Extra%1%2").arg(delimiter).arg(i);
    // The line end also follows the last line, so every line, the last included, is terminated.
    return lines.join(lineEnd) + lineEnd;
}

// The mark is passed in and put before the encoded text, so each row picks its own mark bytes.
QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding, const QByteArray& bom) {
    QStringEncoder encoder(encoding);
    return bom + QByteArray(encoder(text));
}

// The grid as the main window prepares it before a load: headings, service names, no keys.
KeyGrid NamedGrid() {
    KeyGrid grid;
    // Column 0 holds names and column 1 keys; row 0 is the heading, so service i sits in row i +
    // 1.
    grid.SetCell(0, 0, "Service");
    grid.SetCell(1, 0, "Api Key");
    for (int i = 0; i < ServiceNames.size(); ++i)
        grid.SetCell(0, i + 1, ServiceNames[i].toStdString());
    return grid;
}

QString Cell(const KeyGrid& grid, int col, int row) {
    return QString::fromStdString(grid.Cell(col, row));
}

// Each row's cells joined by '|': one comparison checks contents, width and height.
QStringList Dump(const KeyGrid& grid) {
    QStringList rows;
    // Loops run to RowCount and ColCount, so empty cells inside that size still show as empty
    // strings between bars.
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << Cell(grid, col, row);
        rows << cells.join('|');
    }
    return rows;
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // On failure QVERIFY and QCOMPARE record it and return from this helper only; the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

// Each *_data slot fills a table that the slot of the same name then runs once per row.
class TestKeyFile : public QObject {
    Q_OBJECT
private slots:
    void serviceKeys_data();
    void serviceKeys();
    void fields_data();
    void fields();
    void unreadable_data();
    void unreadable();
    void loadKeyFiles_data();
    void loadKeyFiles();
    void userKeyFilePath_data();
    void userKeyFilePath();
    void defaultKeyFilePath_data();
    void defaultKeyFilePath();
};

void TestKeyFile::serviceKeys_data() {
    QTest::addColumn<QByteArray>("content");
    // 0 reads every line, as the "12 lines, all read" row shows.
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("shift"); // the key of file line k belongs to service k - 2 + shift
    // Expected RowCount after the load.
    QTest::addColumn<int>("rows");
    // A non-ASCII letter in every key checks that text survives both the UTF-8 and the UTF-16
    // rows.
    const QString k = "kü";
    // Each of these ten delimiters must be found from the content alone; the heading plus nine
    // services give 10 rows.
    for (const char d : {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&'})
        QTest::addRow("delimiter 0x%02x", d) << KeyText(d, k).toUtf8() << 10 << 0 << 10;
    QTest::newRow("CRLF") << KeyText(',', k, true, 0, "\r\n").toUtf8() << 10 << 0 << 10;
    QTest::newRow("UTF-16 LE BOM")
        << Utf16(KeyText('\t', k), QStringConverter::Utf16LE, "\xFF\xFE") << 10 << 0 << 10;
    // Without the heading, Google lands in row 0, so row n + 1 holds service n + 1 and only 9 rows
    // exist.
    QTest::newRow("no heading line") << KeyText(',', k, false).toUtf8() << 10 << 1 << 9;
    // A limit of 10 keeps the heading and the nine services and drops both extra lines.
    QTest::newRow("12 lines, 10 read") << KeyText(',', k, true, 2).toUtf8() << 10 << 0 << 10;
    QTest::newRow("12 lines, all read") << KeyText(',', k, true, 2).toUtf8() << 0 << 0 << 12;
}

void TestKeyFile::serviceKeys() {
    QFETCH(QByteArray, content);
    QFETCH(int, maxRows);
    QFETCH(int, shift);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("API_Key");
    WriteFile(path, content);

    KeyGrid grid = NamedGrid();
    grid.LoadFromCSV(path.toStdString(), maxRows);
    QCOMPARE(grid.RowCount(), rows);
    // Two columns: each line split into name and key, and no extra column appeared.
    QCOMPARE(grid.ColCount(), 2);
    // Row n + 1 holds service n (Bing: row 4, file line 5); without the heading line it holds
    // what was written for the next service.
    for (int service = 0; service + shift < ServiceNames.size(); ++service) {
        QCOMPARE(Cell(grid, 0, service + 1), ServiceNames[service + shift]);
        QCOMPARE(Cell(grid, 1, service + 1), Key("kü", service + shift));
    }
}

void TestKeyFile::fields_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("grid");
    // Zero bytes leave the prepared grid exactly as NamedGrid made it.
    const QStringList named = Dump(NamedGrid());
    QTest::newRow("zero bytes") << QByteArray("") << named;
    QTest::newRow("quoted delimiter and doubled quote")
        << QByteArray("Service,Api Key\nBing,\"a,b\"\"c\"\n")
        << QStringList{"Service|Api Key", "Bing|a,b\"c"};
    // Blanks before a field are dropped, even before an opening quote, while blanks inside quotes
    // stay.
    QTest::newRow("leading blanks") << QByteArray("Service,  Api Key\nBing,   \"x, y\"")
                                    << QStringList{"Service|Api Key", "Bing|x, y"};
    // Text after the closing quote is joined to the field.
    QTest::newRow("text after the closing quote") << QByteArray("Service,Api Key\nBing,\"ab\"cd")
                                                  << QStringList{"Service|Api Key", "Bing|abcd"};
    // A line without a delimiter fills column 0 only, leaving that row's key empty.
    QTest::newRow("name without delimiter") << QByteArray("Service,Api Key\nBing\nHere,h")
                                            << QStringList{"Service|Api Key", "Bing|", "Here|h"};
    // Non-empty text cuts the grid to the text's two rows, yet cells no field writes keep their
    // old text. Here the heading's empty second field leaves "Api Key", and Bing's trailing comma
    // adds no third column.
    QTest::newRow("empty last field writes no cell")
        << QByteArray("Name,\nBing,b,") << QStringList{"Name|Api Key", "Bing|b"};
    // A third field on the heading line widens every row to three columns.
    QTest::newRow("more fields widen") << QByteArray("Service,Api Key,Note\nBing,b,n")
                                       << QStringList{"Service|Api Key|Note", "Bing|b|n"};
    // A quoted field may span lines, with its CRLF stored as one newline; the third field widens
    // the grid, so the other rows get an empty third cell.
    QTest::newRow("quoted field over lines")
        << QByteArray("Service,Api Key\r\nBing,\"one\r\ntwo\",x\r\nHere,h\r\n")
        << QStringList{"Service|Api Key|", "Bing|one\ntwo|x", "Here|h|"};
    // Without a closing quote the field runs to the end of the text, delimiters and inner newlines
    // included, so Here becomes part of Bing's key.
    QTest::newRow("unclosed quote takes the rest")
        << QByteArray("Service,Api Key\nBing,\"abc\nHere,h\n")
        << QStringList{"Service|Api Key", "Bing|abc\nHere,h"};
    // A vertical tab inside a field is stored as a newline.
    QTest::newRow("vertical tab") << QByteArray("Service,Api Key\nBing,a\vb")
                                  << QStringList{"Service|Api Key", "Bing|a\nb"};
    // Bytes that look like UTF-16 but carry no mark are read byte by byte, NULs kept, so one row
    // holds "a\0" and "\0b\0".
    QTest::newRow("UTF-16 without a mark is not guessed")
        << QByteArray("a\0,\0b\0", 6) << QStringList{QString::fromUtf8("a\0|\0b\0", 6)};
    // The delimiter, from the first two lines.
    QTest::newRow("equal counts beat higher ones")
        << QByteArray("a;b;c,d\ne;f,g") << QStringList{"a;b;c|d", "e;f|g"};
    // Both ',' (1 and 1) and ';' (2 and 2) are equal on the two lines, and the higher count, ';',
    // wins.
    QTest::newRow("highest equal count")
        << QByteArray("a,b;c;d\ne,f;g;h") << QStringList{"a,b|c|d", "e,f|g|h"};
    // ',' and ';' each appear once on each line; the tie goes to ',', met first.
    QTest::newRow("earlier on a tie")
        << QByteArray("a,b;c\nd,e;f") << QStringList{"a|b;c", "d|e;f"};
    // Counted inside the single quotes, ';' would be 2 on each line and win. Hidden, ';' has 0 and
    // 2 while ',' has 1 and 1, so ',' splits, and the quotes stay in the cell as text.
    QTest::newRow("single quotes hide delimiters")
        << QByteArray("'a;b;c',d\ne;f,g;h") << QStringList{"'a;b;c'|d", "e;f|g;h"};
    QTest::newRow("quotes ignored when nothing else qualifies")
        << QByteArray("\"a,b\"\nc,d") << QStringList{"a,b|Api Key", "c|d"};
    QTest::newRow("most frequent in either line")
        << QByteArray("a;b;c\nd,e") << QStringList{"a|b|c", "d,e||"};
    // With one line its counts alone decide: '#' twice beats '+' once.
    QTest::newRow("one line") << QByteArray("a#b+c#d") << QStringList{"a|b+c|d"};
    // No candidate appears, so each line becomes one field in column 0; a space never splits.
    QTest::newRow("no candidate: whole lines")
        << QByteArray("Service Key\nBing key") << QStringList{"Service Key|Api Key", "Bing key|"};
}

void TestKeyFile::fields() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, grid);
    KeyGrid keys = NamedGrid();
    // A limit of 0 reads the whole text.
    keys.LoadFromText(content.toStdString(), 0);
    QCOMPARE(Dump(keys), grid);
}

void TestKeyFile::unreadable_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<bool>("folder");        // the path names a folder
    QTest::addColumn<QString>("reason");
    // Reasons come from strerror, so they match the platform's own wording.
    QTest::newRow("missing") << QByteArray() << false << QString(std::strerror(ENOENT));
    QTest::newRow("folder") << QByteArray() << true << QString(std::strerror(EISDIR));
    // A file holding only a mark is reported as empty, while the zero-byte user file in
    // loadKeyFiles_data loads without error.
    QTest::newRow("UTF-8 BOM only") << QByteArray("\xEF\xBB\xBF") << false << "File is empty";
    QTest::newRow("UTF-16 BOM only") << QByteArray("\xFE\xFF") << false << "File is empty";
}

void TestKeyFile::unreadable() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("API_Key");
    // A folder where the file should be must fail with the folder error rather than be read.
    if (folder)
        QVERIFY(QDir(dir.path()).mkdir("API_Key"));
    else if (!content.isNull())
        WriteFile(path, content);

    KeyGrid grid = NamedGrid();
    try {
        grid.LoadFromCSV(path.toStdString(), 10);
        // Reached only if LoadFromCSV returns normally, which every row here counts as a failure.
        QFAIL("no error");
    } catch (const std::runtime_error& error) {
        // The message is the path, then ": ", then the reason.
        QCOMPARE(QString(error.what()), path + ": " + reason);
    }
    // A failed load leaves the prepared grid unchanged.
    QCOMPARE(Dump(grid), Dump(NamedGrid()));
}

void TestKeyFile::loadKeyFiles_data() {
    QTest::addColumn<QByteArray>("user");     // null: no file
    QTest::addColumn<QByteArray>("fallback"); // null: no file
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("bingKey");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message"); // <user> and <default> stand for the paths
    // Both files have 12 lines but different delimiters and key prefixes, so Bing's key and the
    // row count show which file was read and how much of it.
    const QByteArray user = KeyText(',', "user", true, 2).toUtf8();
    const QByteArray fallback = KeyText(';', "default", true, 2).toUtf8();
    // The user file is cut to 10 lines.
    QTest::newRow("user file, at most 10 lines")
        << user << fallback << int(KeyLoadResult::Source::User) << "user3" << 10
        << "API keys read from <user>";
    // The default file is read whole, 12 rows, and the message adds the user file's error.
    QTest::newRow("no user file: default read whole")
        << QByteArray() << fallback << int(KeyLoadResult::Source::Default) << "default3" << 12
        << "API keys read from <default> (<user>: No such file or directory)";
    // A zero-byte user file still counts as read. It is the source, but Bing's key stays empty and
    // the 10 prepared rows remain.
    QTest::newRow("zero-byte user file: no keys")
        << QByteArray("") << fallback << int(KeyLoadResult::Source::User) << "" << 10
        << "API keys read from <user>";
    // A user file holding only a mark fails as empty, so the default is used.
    QTest::newRow("user file BOM only")
        << QByteArray("\xEF\xBB\xBF") << fallback << int(KeyLoadResult::Source::Default)
        << "default3" << 12 << "API keys read from <default> (<user>: File is empty)";
    // With no file read, Source is None, the grid keeps its names with empty keys, and only the
    // default file's error is reported.
    QTest::newRow("neither file")
        << QByteArray() << QByteArray() << int(KeyLoadResult::Source::None) << "" << 10
        << "No API key file could be read (<default>: No such file or directory); the API keys "
           "are empty, so map services that need a key will show the offline map.";
    QTest::newRow("default BOM only")
        << QByteArray() << QByteArray("\xEF\xBB\xBF") << int(KeyLoadResult::Source::None) << ""
        << 10
        << "No API key file could be read (<default>: File is empty); the API keys are empty, "
           "so map services that need a key will show the offline map.";
}

void TestKeyFile::loadKeyFiles() {
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, fallback);
    QFETCH(int, source);
    QFETCH(QString, bingKey);
    QFETCH(int, rows);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Both paths sit in the temporary folder, so no real key file is touched.
    const QString userPath = dir.filePath("API_Key");
    const QString defaultPath = dir.filePath("API_Key_default");
    if (!user.isNull())
        WriteFile(userPath, user);
    if (!fallback.isNull())
        WriteFile(defaultPath, fallback);

    KeyGrid grid = NamedGrid();
    const KeyLoadResult result =
        LoadKeyFiles(grid, userPath.toStdString(), defaultPath.toStdString());
    QCOMPARE(int(result.Source), source);
    // The placeholders are swapped for the temporary paths before comparing.
    QCOMPARE(QString::fromStdString(result.Message),
             QString(message).replace("<user>", userPath).replace("<default>", defaultPath));
    // Row 4 is Bing in every case, whether a file wrote it or the prepared grid kept it.
    QCOMPARE(Cell(grid, 0, 4), QString("Bing"));
    QCOMPARE(Cell(grid, 1, 4), bingKey);
    QCOMPARE(grid.RowCount(), rows);
}

void TestKeyFile::userKeyFilePath_data() {
    QTest::addColumn<QByteArray>("dataHome"); // null: unset
    QTest::addColumn<QString>("path");
    QTest::newRow("XDG_DATA_HOME") << QByteArray("/data") << "/data/DAXO/API_Key";
    // Unset, empty and relative XDG_DATA_HOME all fall back to $HOME/.local/share.
    QTest::newRow("unset") << QByteArray() << "/home/op/.local/share/DAXO/API_Key";
    QTest::newRow("empty") << QByteArray("") << "/home/op/.local/share/DAXO/API_Key";
    QTest::newRow("relative") << QByteArray("data") << "/home/op/.local/share/DAXO/API_Key";
}

void TestKeyFile::userKeyFilePath() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, path);
    // These variables stay set for the rest of the process; HOME is fixed so the fallback path is
    // known.
    qputenv("HOME", "/home/op");
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(QString::fromStdString(UserKeyFilePath()), path);
}

void TestKeyFile::defaultKeyFilePath_data() {
    QTest::addColumn<bool>("inCurrentDir");
    QTest::addColumn<QString>("path");
    QTest::newRow("current directory") << true << "API_Key_default";
    // With no file in the current directory, the name is joined to the given program folder.
    QTest::newRow("beside the program") << false << "/opt/tesserin/API_Key_default";
}

void TestKeyFile::defaultKeyFilePath() {
    QFETCH(bool, inCurrentDir);
    QFETCH(QString, path);
    QTemporaryDir dir;
    // Only the current-directory case needs the file to exist.
    if (inCurrentDir)
        WriteFile(dir.filePath("API_Key_default"), "Service,Api Key\n");
    const QString previous = QDir::currentPath();
    // DefaultKeyFilePath looks in the current directory, so the test moves into the temporary
    // folder and moves back before comparing, so a failed comparison cannot leave it changed.
    QVERIFY(QDir::setCurrent(dir.path()));
    // A file found in the current directory comes back as the bare name, not a full path.
    const std::string found = DefaultKeyFilePath("/opt/tesserin");
    QDir::setCurrent(previous);
    QCOMPARE(QString::fromStdString(found), path);
}

QTEST_APPLESS_MAIN(TestKeyFile)
#include "tst_keyfile.moc"
