#pragma once

#include <string>

class QCommandLineParser;

// Before QApplication is made: an export, --help and --version need no display, so for them
// the offscreen platform is chosen, and the page is drawn without a GPU.
void PrepareWindowlessRun(int argc, char* argv[]);

// --export OUT and the options that go with it: --miles, --service NAME, --size WxH; and
// --home GRID, which the window takes too.
void AddExportOptions(QCommandLineParser& parser);
bool ExportRequested(const QCommandLineParser& parser);
// --home as a station square, or empty when not given. Throws when it is not a grid square.
std::string StationHomeFrom(const QCommandLineParser& parser);

// "plot-tesserin: " and the message as one line on standard error, as command line tools
// write them: first word in lower case, control characters escaped.
void PrintCommandLineError(std::string message);

// Loads the log named on the command line, writes the export and answers the exit status.
// The load's summary goes to standard error, and so does any failure, as one line that names
// the file and the problem.
int RunCommandLineExport(const QCommandLineParser& parser);
