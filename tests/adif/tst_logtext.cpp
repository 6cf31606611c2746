/*
 * Tests the log-reading layer through three functions: ReadLogFile returns a file's raw bytes,
 * DecodeLogText turns those bytes into UTF-8 text, and ReadAdifLogFile reads a file but throws
 * when it holds no ADIF. Reading is exercised on empty, large and NUL-bearing files, on a pipe fed
 * by a second thread, on a FIFO that has no writer, and on paths that cannot be read. For the
 * paths that cannot be read, the exception text must match exactly. Decoding is checked on
 * fixtures in three encodings, and each one must begin with the same heading once decoded.
 */
#include "adif/LogText.h"

#include <QtTest>

#include <stdexcept>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString FixturePath(const QString& name) {
    return QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data/") + name;
}

// `bytes` as the file log.adi in `dir`; its path, or empty when it cannot be written.
std::string WriteLog(const QTemporaryDir& dir, const QByteArray& bytes) {
    // WriteOnly creates or truncates the file. A short write is treated as failure, so no test
    // reads back a partial file.
    QFile file(dir.filePath("log.adi"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName().toStdString();
}

} // namespace

class TestLogText : public QObject {
    Q_OBJECT
private slots:
    void guessesUtf16WithoutBom();
    void decodeFixtures_data();
    void decodeFixtures();
    void readsWholeFile_data();
    void readsWholeFile();
    void readsPipe();
    void namedPipeWithoutWriter();
    void readErrors_data();
    void readErrors();
    void holdsNoAdif_data();
    void holdsNoAdif();
};

// The ten-byte length keeps the NULs that a plain char pointer would stop at. Each
// character-and-zero pair then collapses to one ASCII character.
void TestLogText::guessesUtf16WithoutBom() {
    // A log without a mark may still be UTF-16; a key file is not read that way.
    QCOMPARE(DecodeLogText(std::string("<\0E\0O\0R\0>\0", 10)), std::string("<EOR>"));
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
    // ReadLogFile returns bytes as stored, so the encoding is worked out only by DecodeLogText.
    const std::string text = DecodeLogText(ReadLogFile(FixturePath(file).toStdString()));
    const QString decoded = QString::fromStdString(text);
    QVERIFY(decoded.startsWith("Plot Tesserin test log:"));
    // On a failure, the whole decoded text is printed, which shows where the decoding went wrong.
    QVERIFY2(decoded.contains(excerpt), qPrintable(decoded));
}

void TestLogText::readsWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("small") << QByteArray("<CALL:5>K1ABC<EOR>\n");
    // Seven bytes repeated 150000 times gives 1,050,000 bytes, just over one MiB. Each repeat
    // holds a NUL and a 0xFF byte, so reading must stop neither at a NUL nor on bytes that are not
    // text.
    QTest::newRow("1 MiB with NULs") << QByteArray("<EOR>\0\xFF", 7).repeated(150000);
}

void TestLogText::readsWholeFile() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const std::string path = WriteLog(dir, bytes);
    QVERIFY(!path.empty());
    const std::string read = ReadLogFile(path);
    QCOMPARE(QByteArray(read.data(), static_cast<int>(read.size())), bytes);
}

void TestLogText::readsPipe() {
    // A pipe reports no size: all that arrives is read, until the writer closes it.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    // 19 bytes times 20000 is 380,000 bytes, more than a typical pipe buffer holds. The writer
    // therefore blocks until the reader drains the pipe, which is why it runs in its own thread.
    const QByteArray bytes = QByteArray("<CALL:5>K1ABC<EOR>\n").repeated(20000);
    std::thread writer([&] {
        for (qsizetype done = 0; done < bytes.size();) {
            // write may accept fewer bytes than asked for, so the loop resumes at done.
            const ssize_t n = ::write(ends[1], bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        ::close(ends[1]);
    });
    // The pipe is opened by name through /dev/fd, the same way a log path would be.
    const std::string read = ReadLogFile("/dev/fd/" + std::to_string(ends[0]));
    // The join comes after the read. Joining first would deadlock, because the writer waits on a
    // full pipe.
    writer.join();
    ::close(ends[0]);
    QCOMPARE(QByteArray(read.data(), static_cast<int>(read.size())), bytes);
}

void TestLogText::namedPipeWithoutWriter() {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("pipe").toLocal8Bit();
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // A FIFO that no writer has opened must yield an empty result, not an exception.
    QCOMPARE(ReadLogFile(path.toStdString()), std::string());
}

void TestLogText::readErrors_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString data = QStringLiteral(TESSERIN_SOURCE_DIR "/tests/data");
    QTest::newRow("missing") << data + "/no such log.adi"
                             << "No such file or directory";
    QTest::newRow("directory") << data << "Is a directory";
    // /dev/zero can be opened but has no end, so it is refused as not being a regular file.
    QTest::newRow("device") << "/dev/zero"
                            << "Not a regular file";
    // One component of this path is a regular file, so the path below it fails with the
    // not-a-directory reason.
    QTest::newRow("below a file") << data + "/one_record_per_line.adi/x"
                                  << "Not a directory";
}

void TestLogText::readErrors() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    try {
        ReadLogFile(path.toStdString());
        // Reached only when ReadLogFile returned without throwing.
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromStdString(e.what()), "Cannot read " + path + ": " + reason);
    }
}

void TestLogText::holdsNoAdif_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("holds");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("notes") << QByteArray("Dear OM, tnx for the QSO. 73\n") << false;
    QTest::newRow("binary") << QByteArray("\x7F"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << false;
    QTest::newRow("a header without records")
        << QByteArray("ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n") << true;
    QTest::newRow("a record") << QByteArray("<CALL:5>K1ABC<EOR>") << true;
}

void TestLogText::holdsNoAdif() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, holds);
    QTemporaryDir dir;
    const std::string path = WriteLog(dir, bytes);
    QVERIFY(!path.empty());
    try {
        // When the file holds ADIF, the bytes come back unchanged. Otherwise the function throws a
        // message that names the path.
        const std::string read = ReadAdifLogFile(path);
        // Fails a row that was expected to be rejected but was accepted.
        QVERIFY2(holds, "no error");
        QCOMPARE(QByteArray(read.data(), static_cast<int>(read.size())), bytes);
    } catch (const std::runtime_error& e) {
        QVERIFY2(!holds, e.what());
        QCOMPARE(QString::fromStdString(e.what()),
                 QString::fromStdString(path) + " holds no ADIF records");
    }
}

// The application is never created, since none of these tests uses an event loop.
QTEST_APPLESS_MAIN(TestLogText)
#include "tst_logtext.moc"
