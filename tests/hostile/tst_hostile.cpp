// Logs that other programs' bugs, broken downloads or an attacker could hand us. Each goes the
// way of a log the user opens: read, then drawn into the map from its bytes. Each must end in a
// message that names the file or in a load whose summary counts what it drew; never a crash,
// and never memory far beyond the file's size.
#include "adif/LogText.h"
#include "map/MapModel.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

enum class Make {
    File,          // head, then fill repeated to fillBytes, then tail
    Directory,     // the temporary folder itself
    Deleted,       // written, then deleted before the read
    ShrinksOnRead, // written, then cut shorter and shorter while it is read
    DeletedOnRead, // written, then deleted while it is read
    Device,        // /dev/zero, which never ends
};

enum class Outcome { Message, Load, Either };

constexpr int Any = -1;

const QByteArray Header = "Hostile log\n<ADIF_VER:5>3.1.4 <MY_GRIDSQUARE:6>FN31pr "
                          "<STATION_CALLSIGN:4>W1AW <EOH>\n";
const QByteArray GoodQso = "<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n";
constexpr qint64 MiB = 1024 * 1024;

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    return QByteArray(literal, static_cast<int>(N - 1));
}

void AddRow(const char* name, Make make, const QByteArray& head, const QByteArray& fill,
            qint64 fillBytes, const QByteArray& tail, Outcome outcome, int qsos, int drawn) {
    QTest::newRow(name) << make << head << fill << fillBytes << tail << outcome << qsos << drawn;
}

void AddLog(const char* name, const QByteArray& bytes, int qsos, int drawn) {
    AddRow(name, Make::File, bytes, {}, 0, {}, Outcome::Load, qsos, drawn);
}

void AddLongLog(const char* name, const QByteArray& head, const QByteArray& fill, qint64 fillBytes,
                const QByteArray& tail, int qsos, int drawn) {
    AddRow(name, Make::File, head, fill, fillBytes, tail, Outcome::Load, qsos, drawn);
}

QByteArray Utf16LeWithoutBom(const QByteArray& ascii) {
    QByteArray out;
    for (const char c : ascii)
        out.append(c).append('\0');
    return out;
}

QByteArray Noise(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240611); // the same noise every run
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

void WriteLog(const QString& path, const QByteArray& head, const QByteArray& fill, qint64 fillBytes,
              const QByteArray& tail) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(head), head.size());
    if (fillBytes > 0) {
        const QByteArray chunk = fill.repeated(int(std::max<qint64>(1, MiB / fill.size())));
        for (qint64 left = fillBytes; left > 0; left -= chunk.size())
            QCOMPARE(file.write(chunk.constData(), std::min<qint64>(left, chunk.size())),
                     std::min<qint64>(left, chunk.size()));
    }
    QCOMPARE(file.write(tail), tail.size());
}

qint64 StatusKiB(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Makes the kernel's peak resident size start again from the present one.
bool ResetPeakMemory() {
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Runs `meddle(path)` in a second thread, over and over, until the object goes away.
class Meddler {
public:
    template <typename Action> Meddler(const std::string& path, Action meddle) {
        worker = std::thread([this, path, meddle]() mutable {
            while (!stop.load()) {
                meddle(path);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Meddler() {
        stop = true;
        worker.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread worker;
};

} // namespace

Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Outcome)

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void hostileLog_data();
    void hostileLog();
};

void TestHostile::hostileLog_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<qint64>("fillBytes");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("qsos");  // Any: whatever the bytes happen to hold
    QTest::addColumn<int>("drawn"); // Any: the same

    AddLog("empty file", {}, 0, 0);
    AddLog("only <EOR>", "<EOR>", 0, 0);
    AddLongLog("a million <EOR>", {}, "<EOR>", 5 * 1000 * 1000, {}, 0, 0);
    AddLog("binary noise", Noise(4 * MiB), Any, Any);
    AddLongLog("NUL bytes", {}, QByteArray(1, '\0'), 4 * MiB, {}, 0, 0);
    AddLog("NUL bytes inside a record",
           Header + Bytes("<CALL:5>K1\0BC <GRIDSQUARE:4>FN42\0 <EOR>\n\0\0"), 1, 1);
    AddLongLog("100 MB line", Header + "<CALL:5>K1ABC <GRIDSQUARE:4>FN42 <COMMENT:104857600>", "x",
               100 * MiB, "<EOR>" + GoodQso, 2, 2);
    AddLongLog("100 MB call sign", Header + "<GRIDSQUARE:4>FN42 <CALL:104857600>", "K", 100 * MiB,
               "<EOR>" + GoodQso, 2, 2);
    AddLongLog("100 MB of text without a tag", Header, "K1ABC FN42 20M ", 100 * MiB, GoodQso, 1, 1);
    // A length beyond the end would swallow the rest of the file: the tag is skipped, and the
    // record keeps its grid square.
    AddLog("<CALL:99999999999>",
           Header + GoodQso +
               "<CALL:99999999999>K2ABC <GRIDSQUARE:4>FN42 "
               "<EOR>\n" +
               GoodQso,
           3, 3);
    AddLog("<CALL:> with 30 digits",
           Header + "<CALL:999999999999999999999999999999>K2ABC <EOR>" + GoodQso, 1, 1);
    AddLog("<CALL:-5>", Header + "<CALL:-5>K2ABC <EOR>\n" + GoodQso, 1, 1);
    AddLog("<CALL:>", Header + "<CALL:>K2ABC <EOR>\n" + GoodQso, 1, 1);
    AddLog("<CALL:5:> with an empty type", Header + "<CALL:5:>K2ABC <EOR>\n" + GoodQso, 2, 1);
    AddLog("a tag that never closes", Header + GoodQso + "<CALL:5 K2ABC GRIDSQUARE FN42", 1, 1);
    AddLog("a value cut by the end of the file", Header + GoodQso + "<CALL:8>K2A", 1, 1);
    // The second GRIDSQUARE starts a contact without a CALL, which keeps its first square over
    // every later one: two contacts, not a million.
    AddLongLog("GRIDSQUARE a million times without <EOR>", Header + "<CALL:5>K1ABC ",
               "<GRIDSQUARE:4>FN42 ", 19 * 1000 * 1000, {}, 2, 2);
    AddLog("Windows-1252 euro signs before a tag in a value",
           Header + "<CALL:5>K1ABC <GRIDSQUARE:4>FN42 <NAME:20>" + QByteArray(8, '\x80') +
               "<CALL:4>EVIL <EOR>\n",
           1, 1);
    AddLongLog("10,000 nested <", Header, "<", 10000, GoodQso, 1, 1);
    AddLongLog("10,000 nested < inside a tag", Header + "<CALL", "<", 10000, ":5>K2ABC" + GoodQso,
               1, 1);
    AddLog("UTF-16 without BOM", Utf16LeWithoutBom(Header + GoodQso + GoodQso), 2, 2);
    AddLog("invalid UTF-8", Header + "<CALL:6>K1\xFF\xC3\x28Z <GRIDSQUARE:4>FN42 <EOR>\n" + GoodQso,
           2, 2);
    AddLog("UTF-8 cut inside a value", Header + "<CALL:4>K1\xE2\x82\xAC <GRIDSQUARE:4>FN42 <EOR>",
           1, 1);

    AddRow("a directory", Make::Directory, {}, {}, 0, {}, Outcome::Message, 0, 0);
    AddRow("deleted before the read", Make::Deleted, Header + GoodQso, {}, 0, {}, Outcome::Message,
           0, 0);
    AddRow("/dev/zero", Make::Device, {}, {}, 0, {}, Outcome::Message, 0, 0);
    AddRow("deleted while it is read", Make::DeletedOnRead, Header, GoodQso, 64 * MiB, {},
           Outcome::Either, Any, Any);
    AddRow("shrinks while it is read", Make::ShrinksOnRead, Header, GoodQso, 64 * MiB, {},
           Outcome::Load, Any, Any);
}

void TestHostile::hostileLog() {
    QFETCH(Make, make);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, fill);
    QFETCH(qint64, fillBytes);
    QFETCH(QByteArray, tail);
    QFETCH(Outcome, outcome);
    QFETCH(int, qsos);
    QFETCH(int, drawn);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("hostile.adi");
    if (make == Make::Directory)
        path = dir.path();
    else if (make == Make::Device)
        path = "/dev/zero";
    else
        WriteLog(path, head, fill, fillBytes, tail);
    if (QTest::currentTestFailed())
        return;
    const std::string file = QFile::encodeName(path).toStdString();
    if (make == Make::Deleted)
        QVERIFY(QFile::remove(path));

    MapModel map;
    StationPlotter plotter(map);
    QVERIFY(ResetPeakMemory());
    const qint64 residentBefore = StatusKiB("VmRSS");
    std::string message;
    try {
        std::string bytes;
        {
            std::unique_ptr<Meddler> meddler;
            if (make == Make::ShrinksOnRead)
                meddler = std::make_unique<Meddler>(
                    file, [size = QFileInfo(path).size()](const std::string& p) mutable {
                        size = size * 7 / 8;
                        if (size > 0 && ::truncate(p.c_str(), size) != 0)
                            size = 0; // nothing more to cut
                    });
            if (make == Make::DeletedOnRead)
                meddler = std::make_unique<Meddler>(
                    file, [](const std::string& p) { ::unlink(p.c_str()); });
            bytes = ReadLogFile(file);
        }
        PlotLog(plotter, map, bytes);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    const qint64 growthMiB = (StatusKiB("VmHWM") - residentBefore) / 1024;

    // Room for the bytes, a UTF-16 log's converted copy and the drawing, however the file is
    // made.
    const qint64 fileMiB = (head.size() + fillBytes + tail.size()) / MiB;
    QVERIFY2(growthMiB < 256 + 12 * fileMiB,
             qPrintable(QString("%1 MiB more for a %2 MiB file").arg(growthMiB).arg(fileMiB)));

    const LoadStats& stats = plotter.Stats();
    const QString summary = QString::fromStdString(plotter.LoadSummary());
    if (!message.empty()) {
        QVERIFY2(outcome != Outcome::Load, message.c_str());
        QVERIFY2(message.rfind("Cannot read " + file + ": ", 0) == 0, message.c_str());
        QCOMPARE(stats.Records, 0);
        return;
    }
    QVERIFY2(outcome != Outcome::Message, qPrintable(summary));
    if (qsos != Any)
        QCOMPARE(stats.Records, qsos);
    if (drawn != Any)
        QCOMPARE(stats.Drawn, drawn);
    // The summary tells the user what was drawn and what was left out.
    if (stats.Drawn > 0)
        QVERIFY2(summary.contains(QString(": %1 by grid square").arg(WithThousands(stats.Drawn).c_str())),
                 qPrintable(summary));
    if (stats.Records > stats.Drawn)
        QVERIFY2(summary.contains(QString("%1 not placed").arg(WithThousands(stats.Records - stats.Drawn).c_str())),
                 qPrintable(summary));
    QVERIFY2(stats.Drawn <= stats.Records, qPrintable(summary));
    QVERIFY2((stats.DamagedFields > 0) == summary.contains("damaged field"), qPrintable(summary));
    QVERIFY(map.Markers().size() >= std::size_t(stats.Drawn));
    if (make == Make::ShrinksOnRead || make == Make::DeletedOnRead)
        // What was read is intact: only the record at the cut can lack its square.
        QVERIFY2(stats.Drawn >= stats.Records - 1, qPrintable(summary));
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
