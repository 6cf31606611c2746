// The program keeps nothing of a run: no cache, cookies, settings, dialog history or logs appear
// in the user's folders, whether it shows a log in its window or exports one from the command
// line. The test's own process and the program it starts get fresh HOME, XDG_* and TMPDIR
// folders; only the runtime folder, which Qt needs, may fill. The window runs in this process,
// set up by the program's own start-up, so that its file dialogs can be answered.
#include "app/StrayFiles.h"
#include "map/MapView.h"
#include "ui/Main.h"
#include "ui_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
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

// The user's certificate store, which Chromium opens, and creates when it is missing, at the
// first HTTPS connection (docs/FILES-WRITTEN.md). A machine without a network never makes one.
const QString CertificateStore = QStringLiteral("home/.pki");

const QString Log = QStringLiteral(TESSERIN_TEST_DATA "/one_record_per_line.adi");

// Every file and folder under `root` but the runtime folder and the exports' folder, relative
// to `root`.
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

// Answers the next file dialog with `path`, as a user who types it and presses Enter.
class DialogAnswer : public QObject {
public:
    explicit DialogAnswer(const QString& path) {
        connect(&timer, &QTimer::timeout, this, [this, path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                timer.stop();
                // Typed: selectFile() leaves a name entry that has the focus as it is.
                if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                    name->setText(path);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        timer.start(20);
    }

private:
    QTimer timer;
};

} // namespace

class TestWritesNothing : public QObject {
    Q_OBJECT
public:
    explicit TestWritesNothing(const QString& folders) : root(folders) {}

private slots:
    void shaderCachesOff_data();
    void shaderCachesOff();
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
    written.removeIf([](const QString& path) {
        return path == CertificateStore || path.startsWith(CertificateStore + '/');
    });
    return written;
}

// Without a GPU no driver compiles a shader here, so the switches are checked themselves.
void TestWritesNothing::shaderCachesOff_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("Mesa") << QByteArray("MESA_SHADER_CACHE_DISABLE") << QByteArray("true");
    QTest::newRow("NVIDIA") << QByteArray("__GL_SHADER_DISK_CACHE") << QByteArray("0");
}

void TestWritesNothing::shaderCachesOff() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QCOMPARE(qgetenv(variable.constData()), value);
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DisableShaderDiskCache));
}

void TestWritesNothing::windowRun() {
    const QString exported = root + "/out/map.geojson";
    QVERIFY(QDir().mkpath(root + "/out"));
    {
        TMapMain window;
        window.show();
        {
            const DialogAnswer answer(Log);
            window.FetchADIF_ButtonClick();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsLoading() && window.MapWidget()->IsDrawn(), 120000);
        QVERIFY(window.QsoCount() > 0);
        // A new service re-creates the page.
        QComboBox* services = window.Form()->MapServiceCombo;
        services->setCurrentIndex(services->findText("Leaflet"));
        window.MapServiceComboChange(services->currentIndex());
        QCOMPARE(window.Map()->Service(), MapService::Leaflet);
        QTRY_VERIFY_WITH_TIMEOUT(window.MapWidget()->IsDrawn(), 120000);
        {
            const DialogAnswer answer(exported);
            window.ExportMapClick();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QFileInfo(exported).size() > 0);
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

    PreventStrayFiles();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWritesNothing test(folders.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writesnothing.moc"
