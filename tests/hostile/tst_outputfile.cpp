// An export that fails leaves the previous file as it was, and no temporary file beside it.
#include "export/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Written into map.kml before each failing write; it must read back unchanged afterwards.
const QByteArray Previous = "the previous export\n";

// Each value names one way the write is made to fail. failureKeepsPrevious sets up that case and
// expects the matching system error text.
enum class Failure { SizeLimit, FolderReadOnly, TargetReadOnly, TargetIsFolder, FolderMissing };

// Lets this process write no file larger than `bytes`, as a full disk would stop a write.
class FileSizeLimit {
public:
    // Only the soft limit changes, and the saved pair is kept so the destructor can put it back.
    // SIGXFSZ is ignored because its default action ends the process at the first write past the
    // limit. While it is ignored, that write fails with "File too large" instead.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both the limit and the signal's previous handler, so later rows write as before.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // Not copyable, since a copy's destructor would restore the limit and handler a second time,
    // too early.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int);
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that can't be opened yields a marker text that differs from Previous and from every
    // row's bytes, empty ones included. That way the comparison fails instead of matching.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList Entries(const QString& folder) {
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // still shows.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The message of the failure, or "(no failure)".
QString WriteFailure(const QString& path, const QByteArray& bytes) {
    try {
        // Only std::runtime_error is caught, and its text becomes the result compared with the
        // expected message.
        WriteOutputFile(QFile::encodeName(path).toStdString(), bytes.toStdString());
    } catch (const std::runtime_error& error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("(no failure)");
}

} // namespace

class TestOutputFile : public QObject {
    Q_OBJECT
private slots:
    void replacesPrevious_data();
    void replacesPrevious();
    void failureKeepsPrevious_data();
    void failureKeepsPrevious();
};

void TestOutputFile::replacesPrevious_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << false << QByteArray("{}\n");
    QTest::newRow("shorter than before") << true << QByteArray("x");
    QTest::newRow("empty") << true << QByteArray();
    // 3 << 20 is 3 MiB of 'k'.
    QTest::newRow("larger than any buffer") << true << QByteArray(3 << 20, 'k');
}

void TestOutputFile::replacesPrevious() {
    QFETCH(bool, existing);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString target = dir.filePath("map.kml");
    if (existing) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Previous) == Previous.size());
    }

    QCOMPARE(WriteFailure(target, bytes), "(no failure)");
    QCOMPARE(ReadAll(target), bytes);
    // Only map.kml may remain; any temporary file left beside it adds an entry and fails the row.
    QCOMPARE(Entries(dir.path()), QStringList{"map.kml"});
}

void TestOutputFile::failureKeepsPrevious_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason");

    // A small export fits in a file's write buffer and fails only when that is flushed.
    QTest::newRow("disk full after a few bytes") << Failure::SizeLimit << 3000 << "File too large";
    // 1 << 20 is 1 MiB, far past the 1000-byte limit set below, so the failure comes partway
    // through the data.
    QTest::newRow("disk full halfway") << Failure::SizeLimit << (1 << 20) << "File too large";
    QTest::newRow("folder read-only") << Failure::FolderReadOnly << 100 << "Permission denied";
    QTest::newRow("file read-only") << Failure::TargetReadOnly << 100 << "Permission denied";
    QTest::newRow("target is a folder") << Failure::TargetIsFolder << 100 << "Is a directory";
    QTest::newRow("folder missing") << Failure::FolderMissing << 100 << "No such file or directory";
}

void TestOutputFile::failureKeepsPrevious() {
    QFETCH(Failure, failure);
    QFETCH(int, size);
    QFETCH(QString, reason);
    const bool permissions =
        failure == Failure::FolderReadOnly || failure == Failure::TargetReadOnly;
    // These rows are skipped for root, whose writes ignore the modes set below.
    if (permissions && geteuid() == 0)
        QSKIP("root writes regardless of permissions");

    QTemporaryDir dir;
    QString target = dir.filePath("map.kml");
    // The target becomes an existing folder, while map.kml still sits beside it as an untouched
    // neighbour.
    if (failure == Failure::TargetIsFolder) {
        target = dir.filePath("folder.kml");
        QVERIFY(QDir(dir.path()).mkdir("folder.kml"));
    }
    if (failure == Failure::FolderMissing)
        target = dir.filePath("absent/map.kml");
    {
        // map.kml gets Previous in every row, even when the target points elsewhere, and every row
        // checks it afterwards.
        QFile file(dir.filePath("map.kml"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Previous) == Previous.size());
    }
    // Taken before any permission change, so the listing itself works. After the write the folder
    // must hold the same names.
    const QStringList before = Entries(dir.path());
    if (failure == Failure::TargetReadOnly)
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
    if (failure == Failure::FolderReadOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    QString message;
    {
        // The limit lasts only for this block, so the reads and listing below run without it. Rows
        // that pass RLIM_INFINITY write with no limit.
        const FileSizeLimit limit(failure == Failure::SizeLimit ? 1000 : RLIM_INFINITY);
        message = WriteFailure(target, QByteArray(size, 'n'));
    }
    // Restored before the checks, so the listing can run and the temporary folder can be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // For example, in the "folder missing" row the message is "Cannot write
    // <folder>/absent/map.kml: No such file or directory".
    QCOMPARE(message, "Cannot write " + target + ": " + reason);
    QCOMPARE(ReadAll(dir.filePath("map.kml")), Previous);
    QCOMPARE(Entries(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestOutputFile)

#include "tst_outputfile.moc"
