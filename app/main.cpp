/*
 * Starts the program: environment variables and Qt attributes are set before QApplication exists,
 * then the command line either runs an export with no window or opens the map window and loads the
 * log given as the positional argument. A std::exception from any of this is printed, shown in a
 * dialog, and ends the program with 1.
 */
#include "ui/Main.h"
#include "app/ChromiumFlags.h"
#include "app/StrayFiles.h"
#include "export/CommandLineExport.h"
#include "ui/HandlerGuard.h"

#include <QApplication>
#include <QCommandLineParser>

#include <exception>
#include <string>

int main(int argc, char* argv[]) {
    PrepareWindowlessRun(argc, argv);
    PrepareChromiumFlags();
    PreventStrayFiles();
    // Qt takes this attribute only before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plot Tesserin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSERIN_VERSION));
    try {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("Draws the contacts of an ADIF log on a web map."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addPositionalArgument(QStringLiteral("LOG"),
                                     QStringLiteral("An ADIF log to load (or to export)."),
                                     QStringLiteral("[LOG]"));
        AddExportOptions(parser);
        // Qt would print an unknown option as typed.
        if (!parser.parse(QCoreApplication::arguments())) {
            PrintCommandLineError(parser.errorText().toStdString());
            return 1;
        }
        // process handles --help and --version, which print and exit.
        parser.process(app);
        if (ExportRequested(parser))
            return RunCommandLineExport(parser);

        const std::string home = StationHomeFrom(parser);
        TMapMain window;
        window.SetStationHome(QString::fromStdString(home));
        window.show();
        window.ShowAbout();
        if (!parser.positionalArguments().isEmpty()) {
            const QString log = parser.positionalArguments().first();
            Guarded(&window, [&] { window.LoadLog(log); });
        }
        return app.exec();
    } catch (const std::exception& error) {
        PrintCommandLineError(error.what());
        ShowError(nullptr, QString::fromUtf8(error.what()));
        return 1;
    }
}
