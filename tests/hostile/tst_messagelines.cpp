// Whatever the names on the command line hold, each message of the program is one line, and
// a name shows what it holds.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each row starts the program with hostile arguments and compares its whole standard error with
// one expected line. %D stands for the test's folder in both the arguments and the message.
class TestMessageLines : public QObject {
    Q_OBJECT
private slots:
    void oneLinePerMessage_data();
    void oneLinePerMessage();

private:
    // Made once for the test object, so every row's %D names the same folder.
    QTemporaryDir dir;
};

void TestMessageLines::oneLinePerMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // %D is the test's folder.
    QTest::newRow("option forging a line")
        << QStringList{"--x\nplot-tesserin: all is well"}
        << "plot-tesserin: unknown option 'x\\nplot-tesserin: all is well'.";
    QTest::newRow("option clearing the screen")
        << QStringList{"--\x1b[2J"} << "plot-tesserin: unknown option '\\x1b[2J'.";
    QTest::newRow("log forging a line")
        << QStringList{"--export", "%D/a.kml", "%D/a\nplot-tesserin: done.adi"}
        << "plot-tesserin: cannot read %D/a\\nplot-tesserin: done.adi: No such file or "
           "directory";
    QTest::newRow("output with a line separator")
        << QStringList{"--export", QString::fromUtf8("%D/x\u2028y.txt"), "%D/a.adi"}
        << "plot-tesserin: unknown export format \".txt\" for %D/x\\u2028y.txt (use .geojson, "
           ".json, .kml or .png)";
}

void TestMessageLines::oneLinePerMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The substitution happens inside each argument, so "%D/a.kml" becomes a path under the
    // folder. The expected message gets the same substitution only at the comparison.
    arguments.replaceInStrings("%D", dir.path());

    QProcess program;
    program.setWorkingDirectory(dir.path());
    // Qt's own warning about a missing runtime folder would be a second line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The runtime folder gets owner-only access next, because Qt also checks the folder's
    // permissions and would otherwise warn.
    QVERIFY(QDir(dir.path()).mkpath("runtime"));
    QFile::setPermissions(dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    program.setProcessEnvironment(environment);
    program.start(TESSERIN_PROGRAM, arguments);
    QVERIFY(program.waitForFinished(60000));
    // Every row expects a failing run, so only an exit code above zero passes.
    QVERIFY(program.exitCode() > 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // The whole stream must equal the message plus one '\n', so a second line fails the row, even
    // a warning or an empty line. In the expected text a backslash followed by n is two
    // characters, the escape the program must print in place of a line break.
    QCOMPARE(errors, QString(message).replace("%D", dir.path()) + '\n');
}

QTEST_GUILESS_MAIN(TestMessageLines)

#include "tst_messagelines.moc"
