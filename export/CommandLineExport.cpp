/*
 * Runs the program without a window. PrepareWindowlessRun, called before Qt starts, switches to
 * the offscreen platform when the arguments ask for an export or for help or version.
 * AddExportOptions declares the options. RunCommandLineExport first turns them into an
 * ExportRequest, checking every value before the log is read. It then reads the log, plots it with
 * StationPlotter into a MapModel, and writes the squares GeoJSON, the statistics JSON and the map,
 * each only when its option is given. Any failure becomes one "plot-tesserin:" line on stderr and
 * exit status 1.
 */
#include "export/CommandLineExport.h"

#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "export/MapExport.h"
#include "export/MapSnapshot.h"
#include "export/OutputFile.h"
#include "export/SquaresGeoJson.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"
#include "query/ContactFilter.h"
#include "query/FilterText.h"
#include "query/Statistics.h"
#include "query/StatisticsJson.h"
#include "query/WorkedSquares.h"
#include "services/KeyFileLoading.h"
#include "services/ServiceAPIKeys.h"
#include "text/PrintableText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

const QString kExport = QStringLiteral("export");
const QString kHome = QStringLiteral("home");
const QString kMiles = QStringLiteral("miles");
const QString kPlace = QStringLiteral("place");
const QString kBand = QStringLiteral("band");
const QString kMode = QStringLiteral("mode");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kCall = QStringLiteral("call");
const QString kConfirmed = QStringLiteral("confirmed");
const QString kSquares = QStringLiteral("squares");
const QString kStats = QStringLiteral("stats");
const QString kService = QStringLiteral("service");
const QString kSize = QStringLiteral("size");

// The largest width or height --size accepts.
constexpr int kLargestSide = 8192;
// Generous: a log of 100,000 contacts drawn without a GPU.
constexpr std::chrono::seconds kDrawingTimeout{180};

// Everything one run needs, gathered from the command line. Format is set only when there is a map
// to write.
struct ExportRequest {
    QString Output; // the map; empty when only squares or statistics are asked for
    QString Squares, Stats;
    QString Log;
    ExportFormat Format;
    MapService Service = MapService::OpenLayers;
    QSize Size{1600, 1000};
    bool Miles = false;
    PlacementRule Placement = PlacementRule::GridSquare;
    ContactFilter Filter;
    std::string Home;
};

// Compares the name case-insensitively with each service's name in catalogue order, taking
// catalogue position i as MapService value i. The names are collected along the way so that the
// error can list them all.
MapService ServiceNamed(const QString& name) {
    const ServiceAPIKeys catalogue;
    std::string names;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const auto service = static_cast<MapService>(i);
        const std::string known = catalogue.GetServiceName(service);
        if (name.compare(QString::fromStdString(known), Qt::CaseInsensitive) == 0)
            return service;
        names += (i > 0 ? ", " : "") + known;
    }
    throw std::runtime_error("Unknown map service \"" + name.toStdString() +
                             "\" (one of: " + names + ")");
}

PlacementRule PlacementFrom(const QString& text) {
    if (text == QLatin1String("grid"))
        return PlacementRule::GridSquare;
    if (text == QLatin1String("all"))
        return PlacementRule::EveryContact;
    throw std::runtime_error("Invalid --place \"" + text.toStdString() +
                             "\" (use grid: contacts with a grid square, or all: every contact "
                             "that can be placed)");
}

QSize SizeFrom(const QString& text) {
    // One to five digits on each side of 'x' or 'X', so toInt cannot overflow. Text that does not
    // match yields 0 and fails the check below, as does a side over kLargestSide, such as
    // 9000x100.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        throw std::runtime_error("Invalid size \"" + text.toStdString() +
                                 "\" (use WIDTHxHEIGHT, such as 1600x1000, each side 1 to " +
                                 std::to_string(kLargestSide) + ")");
    return {width, height};
}

// DateFromIso reports bad dates as std::invalid_argument. The error is rethrown as
// std::runtime_error naming the option, so RunCommandLineExport prints it like any other.
std::uint32_t DateOption(const QCommandLineParser& parser, const QString& option) {
    try {
        return DateFromIso(parser.value(option).toStdString());
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error("--" + option.toStdString() + ": " + error.what());
    }
}

ContactFilter FilterFrom(const QCommandLineParser& parser) {
    ContactFilter filter;
    filter.Bands = UpperList(parser.value(kBand).toStdString());
    filter.Modes = UpperList(parser.value(kMode).toStdString());
    // The date bounds are set only when given, so an absent option leaves ContactFilter's own
    // defaults.
    if (parser.isSet(kFrom))
        filter.From = DateOption(parser, kFrom);
    if (parser.isSet(kTo))
        filter.To = DateOption(parser, kTo);
    filter.CallText = UpperText(parser.value(kCall).toStdString());
    filter.ConfirmedOnly = parser.isSet(kConfirmed);
    return filter;
}

// Everything is checked before the log is read, so that a mistyped option costs nothing.
ExportRequest RequestFrom(const QCommandLineParser& parser) {
    ExportRequest request;
    request.Output = parser.value(kExport);
    request.Squares = parser.value(kSquares);
    request.Stats = parser.value(kStats);
    const QStringList logs = parser.positionalArguments();
    // The message names the first export option given, checking --export, then --squares, then
    // --stats.
    if (logs.size() != 1) {
        const QString first = parser.isSet(kExport)    ? "--export " + request.Output
                              : parser.isSet(kSquares) ? "--squares " + request.Squares
                                                       : "--stats " + request.Stats;
        throw std::runtime_error(first.toStdString() + " needs exactly one LOG to read");
    }
    request.Log = logs.first();
    // The output format comes from the extension, and only when a map is asked for.
    if (!request.Output.isEmpty())
        request.Format = ExportFormatOf(request.Output);
    if (parser.isSet(kService))
        request.Service = ServiceNamed(parser.value(kService));
    if (parser.isSet(kSize))
        request.Size = SizeFrom(parser.value(kSize));
    request.Miles = parser.isSet(kMiles);
    if (parser.isSet(kPlace))
        request.Placement = PlacementFrom(parser.value(kPlace));
    request.Filter = FilterFrom(parser);
    // The home square is checked here too, before the log is read.
    request.Home = StationHomeFrom(parser);
    return request;
}

// The keys the window would use, so that a keyed service draws the same map.
QString KeyFor(MapService service) {
    KeyGrid keys;
    LoadProgramKeyFiles(keys, QCoreApplication::applicationDirPath().toStdString());
    // Loads the program's key files from the executable's directory and takes the key in row 1,
    // column service + 1.
    return QString::fromStdString(keys.Cell(1, static_cast<int>(service) + 1));
}

int Export(const ExportRequest& request) {
    // The log is read first, so a log that cannot be read fails before the country table is
    // loaded.
    const std::string bytes = ReadAdifLogFile(QFile::encodeName(request.Log).toStdString());
    std::string countryProblem;
    const std::unique_ptr<CountryTable> countries = LoadUsersCountryTable(countryProblem);
    // A missing country table does not stop the run. It is reported only when --place all would
    // need it, since the other rule places contacts by grid square.
    if (!countries && request.Placement == PlacementRule::EveryContact)
        PrintCommandLineError(countryProblem + " Contacts without a position of their own stay "
                                               "off the map.");
    MapModel map;
    StationPlotter plotter(map);
    plotter.Miles = request.Miles;
    plotter.Placement = request.Placement;
    // May be null when there is no country table.
    plotter.SetCountryTable(countries.get());
    plotter.SetFilter(request.Filter);
    plotter.SetStationHome(request.Home);
    PlotLog(plotter, map, bytes, QFileInfo(request.Log).fileName().toStdString());
    // The load summary goes to stderr, passed through PrintableText like the error messages.
    std::fprintf(stderr, "%s\n", PrintableText(plotter.LoadSummary()).c_str());

    const ContactTable& contacts = plotter.Contacts();
    if (!request.Squares.isEmpty())
        WriteOutputFile(QFile::encodeName(request.Squares).toStdString(),
                        SquaresGeoJsonText(WorkedSquares(contacts, request.Filter)));
    if (!request.Stats.isEmpty()) {
        // Captures plotter by reference; it is used only during the ComputeStatistics call below.
        const auto distanceKm = [&](ContactTable::Row row) { return plotter.DistanceKm(row); };
        WriteOutputFile(QFile::encodeName(request.Stats).toStdString(),
                        StatisticsJson(ComputeStatistics(contacts, request.Filter,
                                                         countries.get(), distanceKm)) +
                            '\n');
    }
    // The squares and statistics files are written before the map, so they exist even when drawing
    // the map fails.
    if (request.Output.isEmpty())
        return 0;
    // Set only for PNG, the one format --service and --size are documented for.
    if (request.Format == ExportFormat::Png) {
        map.SetService(request.Service);
        map.SetAPIKey(KeyFor(request.Service));
    }
    ExportMap(map, request.Output, QFileInfo(request.Log).fileName().toStdString(),
              [&] { return RenderMap(map, request.Size, kDrawingTimeout); },
              {&contacts, plotter.Countries()});
    return 0;
}

} // namespace

// Must run before the Qt application object is created, since QT_QPA_PLATFORM is read when the
// platform starts. Options are matched exactly or in their "--export=OUT" form, and scanning stops
// at "--", after which arguments are not options. Help and version are included so that they also
// print without a display.
void PrepareWindowlessRun(int argc, char* argv[]) {
    static const char* const kWindowless[] = {"--export",  "--squares", "--stats", "--help",
                                              "--help-all", "-h",        "-?",      "--version",
                                              "-v"};
    static const char* const kWindowlessWithValue[] = {"--export=", "--squares=", "--stats="};
    bool windowless = false;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char* option : kWindowless)
            windowless = windowless || std::strcmp(argv[i], option) == 0;
        for (const char* option : kWindowlessWithValue)
            windowless = windowless || std::strncmp(argv[i], option, std::strlen(option)) == 0;
    }
    if (!windowless)
        return;
    // The offscreen platform lets the program start with no display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium's report on its graphics set-up is no news on a machine without a GPU.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Existing Chromium flags are kept, and --disable-gpu is added only when missing. trimmed
    // removes the leading blank left when there were no flags before.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}

void AddExportOptions(QCommandLineParser& parser) {
    parser.addOption({kExport,
                      QStringLiteral("Write the map of LOG to OUT and exit, without a window. "
                                     "The format follows OUT's extension: .geojson or .json, "
                                     ".kml, .png."),
                      QStringLiteral("OUT")});
    parser.addOption({kSquares,
                      QStringLiteral("Write the worked 4-character squares of LOG to OUT as "
                                     "GeoJSON polygons and exit (with --export or without)."),
                      QStringLiteral("OUT")});
    parser.addOption({kStats,
                      QStringLiteral("Write the statistics of LOG to OUT as JSON and exit (with "
                                     "--export or without)."),
                      QStringLiteral("OUT")});
    parser.addOption({kHome,
                      QStringLiteral("The station's grid square, for logs without "
                                     "MY_GRIDSQUARE (the log's own always wins)."),
                      QStringLiteral("GRID")});
    parser.addOption({kMiles, QStringLiteral("With --export: distances in miles.")});
    parser.addOption({kPlace,
                      QStringLiteral("With --export, --squares and --stats: which contacts to draw: grid (those with a "
                                     "grid square, the default) or all (also those placed by "
                                     "their VUCC squares, location, DXCC entity or call-sign "
                                     "prefix)."),
                      QStringLiteral("grid|all")});
    parser.addOption({kBand,
                      QStringLiteral("With --export, --squares and --stats: only contacts on these bands, such as "
                                     "20m,40m."),
                      QStringLiteral("LIST")});
    parser.addOption({kMode,
                      QStringLiteral("With --export, --squares and --stats: only contacts whose MODE or SUBMODE is "
                                     "listed, or whose MODE is in a listed group: PHONE (SSB, AM, "
                                     "FM, DIGITALVOICE), CW or DATA (every other mode)."),
                      QStringLiteral("LIST")});
    parser.addOption({kFrom,
                      QStringLiteral("With --export, --squares and --stats: only contacts on or after this QSO date."),
                      QStringLiteral("YYYY-MM-DD")});
    parser.addOption({kTo,
                      QStringLiteral("With --export, --squares and --stats: only contacts on or before this QSO date."),
                      QStringLiteral("YYYY-MM-DD")});
    parser.addOption({kCall,
                      QStringLiteral("With --export, --squares and --stats: only contacts whose call contains TEXT."),
                      QStringLiteral("TEXT")});
    parser.addOption({kConfirmed,
                      QStringLiteral("With --export, --squares and --stats: only confirmed contacts (QSL_RCVD or "
                                     "LOTW_QSL_RCVD is Y).")});
    parser.addOption({kService,
                      QStringLiteral("With --export to PNG: the map service (default "
                                     "OpenLayers)."),
                      QStringLiteral("NAME")});
    parser.addOption({kSize,
                      QStringLiteral("With --export to PNG: the picture's size in pixels "
                                     "(default 1600x1000)."),
                      QStringLiteral("WxH")});
}

// A bad --home is rethrown as std::runtime_error naming the option.
std::string StationHomeFrom(const QCommandLineParser& parser) {
    try {
        return StationHomeSquare(parser.value(kHome).toStdString());
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(std::string("--home: ") + error.what());
    }
}

// "plot-tesserin: cannot read log.adi: ...": an error's first word in lower case, as command
// line tools write them; names and abbreviations keep their capitals.
void PrintCommandLineError(std::string message) {
    // The first letter is lowered only when the second is lower case: "Cannot read" becomes
    // "cannot read", while "ADIF ..." keeps its capitals. A message of one character is left as it
    // is.
    if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
        std::islower(static_cast<unsigned char>(message[1])))
        message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    std::fprintf(stderr, "plot-tesserin: %s\n", PrintableText(message).c_str());
}

bool ExportRequested(const QCommandLineParser& parser) {
    return parser.isSet(kExport) || parser.isSet(kSquares) || parser.isSet(kStats);
}

// Every std::exception is caught here, whether it comes from checking the options or from reading
// and writing files, and becomes exit status 1.
int RunCommandLineExport(const QCommandLineParser& parser) {
    try {
        return Export(RequestFrom(parser));
    } catch (const std::exception& error) {
        PrintCommandLineError(error.what());
        return 1;
    }
}
