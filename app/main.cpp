#include "ui/Main.h"
#include "app/ChromiumFlags.h"
#include "export/CommandLineExport.h"
#include "ui/HandlerGuard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    PrepareWindowlessRun(argc, argv);
    PrepareChromiumFlags();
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
        parser.process(app);
        if (ExportRequested(parser))
            return RunCommandLineExport(parser);

        TMapMain window;
        window.show();
        window.ShowAbout();
        if (!parser.positionalArguments().isEmpty()) {
            const QString log = parser.positionalArguments().first();
            Guarded(&window, [&] { window.LoadLog(log); });
        }
        return app.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plot-tesserin: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Plot Tesserin"),
                              QString::fromUtf8(error.what()));
        return 1;
    }
}
