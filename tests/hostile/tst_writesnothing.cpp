// The program keeps nothing of a run: no cache, cookies, settings or logs appear in the user's
// folders, whether it shows a log in its window or exports one from the command line. The
// test's own process and the program it starts get fresh HOME, XDG_* and TMPDIR folders; only
// the runtime folder, which Qt needs, may fill.
#include "map/MapView.h"
#include "ui/Main.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const Folders[][2] = {
    {"HOME", "home"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"XDG_STATE_HOME", "home/.local/state"},
    {"TMPDIR", "tmp"},
};

const QString Log = QStringLiteral(TESSERIN_TEST_DATA "/one_record_per_line.adi");

// Every file and folder under `root` but the runtime folder and the export's output folder,
// relative to `root`.
QStringList Found(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = base.relativeFilePath(it.next());
        const QString top = path.section('/', 0, 0);
        if (top != "runtime" && top != "out")
            found << path;
    }
    return found;
}

} // namespace

class TestWritesNothing : public QObject {
    Q_OBJECT
public:
    explicit TestWritesNothing(const QString& folders) : root(folders) {}

private slots:
    void windowRun();
    void exportRun();

private:
    // What appeared under the folders that the environment names, besides those folders.
    QStringList Written() const;
    QString root;
};

QStringList TestWritesNothing::Written() const {
    QStringList written = Found(root);
    for (const auto& folder : Folders)
        for (QString path = folder[1]; path != "."; path = QFileInfo(path).path())
            written.removeAll(path);
    return written;
}

void TestWritesNothing::windowRun() {
    {
        TMapMain window;
        window.show();
        window.LoadLog(Log);
        QTRY_VERIFY_WITH_TIMEOUT(window.MapWidget()->IsDrawn(), 120000);
        // A new service re-creates the page.
        window.Map()->SetService(MapService::OpenLayers);
        QTRY_VERIFY_WITH_TIMEOUT(window.MapWidget()->IsDrawn(), 120000);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(Written().isEmpty(), qPrintable(Written().join(", ")));
}

void TestWritesNothing::exportRun() {
    const QString picture = root + "/out/map.png";
    QVERIFY(QDir().mkpath(root + "/out"));
    QProcess program;
    program.start(TESSERIN_PROGRAM, {"--export", picture, Log});
    QVERIFY(program.waitForFinished(240000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFileInfo(picture).size() > 0);
    QVERIFY2(Written().isEmpty(), qPrintable(Written().join(", ")));
}

int main(int argc, char* argv[]) {
    // Before Qt and Chromium start, so that they see only these folders; the started program
    // inherits them.
    QTemporaryDir folders;
    if (!folders.isValid())
        return 1;
    for (const auto& folder : Folders) {
        QDir().mkpath(folders.filePath(folder[1]));
        qputenv(folder[0], QFile::encodeName(folders.filePath(folder[1])));
    }
    QDir().mkpath(folders.filePath("runtime"));
    QFile::setPermissions(folders.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.filePath("runtime")));

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWritesNothing test(folders.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writesnothing.moc"
