#include "adif/LogText.h"

#include <QtTest>

#include <stdexcept>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    return QByteArray(literal, static_cast<int>(N - 1));
}

QByteArray Decode(const QByteArray& bytes) {
    const std::string text = DecodeLogText(std::string(bytes.constData(), bytes.size()));
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

QString FixturePath(const QString& name) {
    return QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data/") + name;
}

} // namespace

class TestLogText : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void asciiRunsOfEveryLength();
    void decodeFixtures_data();
    void decodeFixtures();
    void readsWholeFile_data();
    void readsWholeFile();
    void readsPipe();
    void namedPipeWithoutWriter();
    void readErrors_data();
    void readErrors();
};

void TestLogText::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("ASCII") << Bytes("<CALL:5>K1ABC<EOR>") << Bytes("<CALL:5>K1ABC<EOR>");
    QTest::newRow("UTF-8 BOM dropped") << Bytes("\xEF\xBB\xBF<EOR>") << Bytes("<EOR>");
    QTest::newRow("UTF-8 BOM alone") << Bytes("\xEF\xBB\xBF") << QByteArray();
    QTest::newRow("UTF-8 BOM, then not UTF-8")
        << Bytes("\xEF\xBB\xBFJos\xE9!") << Bytes("Jos\xEF\xBF\xBD!");
    QTest::newRow("UTF-8 kept") << Bytes("Jos\xC3\xA9 \xE5\xA4\xAA \xF0\x9F\x98\x80")
                                << Bytes("Jos\xC3\xA9 \xE5\xA4\xAA \xF0\x9F\x98\x80");
    QTest::newRow("Windows-1252 e acute") << Bytes("Jos\xE9") << Bytes("Jos\xC3\xA9");
    QTest::newRow("Windows-1252 euro, dash, quote")
        << Bytes("\x80\x96\x92") << Bytes("\xE2\x82\xAC\xE2\x80\x93\xE2\x80\x99");
    QTest::newRow("Windows-1252 unassigned bytes")
        << Bytes("\x81\x8D\x8F\x90\x9D") << Bytes("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    QTest::newRow("Windows-1252 y diaeresis") << Bytes("\xFF") << Bytes("\xC3\xBF");
    QTest::newRow("overlong UTF-8 is not UTF-8") << Bytes("\xC0\xAF") << Bytes("\xC3\x80\xC2\xAF");
    QTest::newRow("UTF-8 surrogate is not UTF-8")
        << Bytes("\xED\xA0\x80") << Bytes("\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    QTest::newRow("beyond U+10FFFF is not UTF-8")
        << Bytes("\xF4\x90\x80\x80") << Bytes("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC");
    QTest::newRow("UTF-8 cut at the end") << Bytes("Jos\xC3") << Bytes("Jos\xC3\x83");
    QTest::newRow("UTF-16 LE BOM") << Bytes("\xFF\xFE<\0E\0\xE9\0") << Bytes("<E\xC3\xA9");
    QTest::newRow("UTF-16 BE BOM") << Bytes("\xFE\xFF\0<\0E\0\xE9") << Bytes("<E\xC3\xA9");
    QTest::newRow("UTF-16 LE pair")
        << Bytes("\xFF\xFE\x3D\xD8\x00\xDE") << Bytes("\xF0\x9F\x98\x80");
    QTest::newRow("UTF-16 BE pair")
        << Bytes("\xFE\xFF\xD8\x3D\xDE\x00") << Bytes("\xF0\x9F\x98\x80");
    QTest::newRow("UTF-16 high surrogate at the end") << Bytes("\xFF\xFE"
                                                               "A\0\x3D\xD8")
                                                      << Bytes("A\xEF\xBF\xBD");
    QTest::newRow("UTF-16 high surrogate before a letter") << Bytes("\xFF\xFE\x3D\xD8"
                                                                    "A\0")
                                                           << Bytes("\xEF\xBF\xBD"
                                                                    "A");
    QTest::newRow("UTF-16 lone low surrogate") << Bytes("\xFF\xFE\x00\xDE"
                                                        "A\0")
                                               << Bytes("\xEF\xBF\xBD"
                                                        "A");
    QTest::newRow("UTF-16 odd last byte") << Bytes("\xFF\xFE"
                                                   "A\0B")
                                          << Bytes("A\xEF\xBF\xBD");
    QTest::newRow("UTF-16 LE without BOM") << Bytes("<\0E\0O\0R\0>\0") << Bytes("<EOR>");
    QTest::newRow("UTF-16 BE without BOM") << Bytes("\0<\0E\0O\0R\0>") << Bytes("<EOR>");
    QTest::newRow("NUL bytes alone are not UTF-16")
        << QByteArray(100, '\0') << QByteArray(100, '\0');
    QTest::newRow("a few NUL bytes stay")
        << Bytes("<CALL:5>K1ABC\0\0<EOR>") << Bytes("<CALL:5>K1ABC\0\0<EOR>");
}

void TestLogText::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(Decode(bytes), text);
}

void TestLogText::asciiRunsOfEveryLength() {
    // Whatever the length of the ASCII run before it, a non-ASCII byte is seen, and a valid
    // sequence is kept whole.
    for (int before = 0; before < 40; ++before) {
        const QByteArray run(before, 'a');
        QCOMPARE(Decode(run + "\xC3\xA9" + run), run + "\xC3\xA9" + run);
        QCOMPARE(Decode(run + "\xE9" + run), run + "\xC3\xA9" + run);
    }
}

void TestLogText::decodeFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("excerpt");
    QTest::newRow("Windows-1252") << "windows1252_name.adi"
                                  << QString::fromUtf8("<NAME:4>José <QTH:6>Málaga");
    QTest::newRow("UTF-8") << "utf8_name.adi" << QString::fromUtf8("<NAME:2>太郎 <QTH:2>東京");
    QTest::newRow("UTF-16 LE") << "utf16le_bom.adi" << QString::fromUtf8("<NAME:3>Zoë <EOR>\r\n");
}

void TestLogText::decodeFixtures() {
    QFETCH(QString, file);
    QFETCH(QString, excerpt);
    const std::string text = DecodeLogText(ReadLogFile(FixturePath(file).toStdString()));
    const QString decoded = QString::fromStdString(text);
    QVERIFY(decoded.startsWith("Plot Tesserin test log:"));
    QVERIFY2(decoded.contains(excerpt), qPrintable(decoded));
}

void TestLogText::readsWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("small") << QByteArray("<CALL:5>K1ABC<EOR>\n");
    QTest::newRow("1 MiB with NULs") << QByteArray("<EOR>\0\xFF", 7).repeated(150000);
}

void TestLogText::readsWholeFile() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QFile file(dir.filePath("log.adi"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const std::string read = ReadLogFile(file.fileName().toStdString());
    QCOMPARE(QByteArray(read.data(), static_cast<int>(read.size())), bytes);
}

void TestLogText::readsPipe() {
    // A pipe reports no size: all that arrives is read, until the writer closes it.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const QByteArray bytes = QByteArray("<CALL:5>K1ABC<EOR>\n").repeated(20000);
    std::thread writer([&] {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(ends[1], bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        ::close(ends[1]);
    });
    const std::string read = ReadLogFile("/dev/fd/" + std::to_string(ends[0]));
    writer.join();
    ::close(ends[0]);
    QCOMPARE(QByteArray(read.data(), static_cast<int>(read.size())), bytes);
}

void TestLogText::namedPipeWithoutWriter() {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("pipe").toLocal8Bit();
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    QCOMPARE(ReadLogFile(path.toStdString()), std::string());
}

void TestLogText::readErrors_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString data = QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data");
    QTest::newRow("missing") << data + "/no such log.adi"
                             << "No such file or directory";
    QTest::newRow("directory") << data << "Is a directory";
    QTest::newRow("device") << "/dev/zero"
                            << "Not a regular file";
    QTest::newRow("below a file") << data + "/one_record_per_line.adi/x"
                                  << "Not a directory";
}

void TestLogText::readErrors() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    try {
        ReadLogFile(path.toStdString());
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromStdString(e.what()), "Cannot read " + path + ": " + reason);
    }
}

QTEST_APPLESS_MAIN(TestLogText)
#include "tst_logtext.moc"
