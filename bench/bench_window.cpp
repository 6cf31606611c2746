// bench_window: a log loaded by the main window, until the page has drawn every element.
//
//   bench_window LOG [--auto-zoom]
//
// One log per run, so that the peak memory belongs to that log alone. --auto-zoom ticks the
// window's Auto Zoom box first, which fits the view to every contact as it is plotted. Headless
// unless told otherwise (QT_QPA_PLATFORM); WebEngine draws in software. Figures:
// - load_ms: from the call that "Get ADIF" makes once a file is chosen (TMapMain::LoadLog) to
//   the page reporting every line and marker drawn; load_return_ms is when that call returns,
//   load_last_message_ms when the last message left for the page (the rest is the page's);
// - load_max_freeze_ms: the longest time the window's event loop did not turn during the
//   load (timers stand still as long as paints do), and whether the status bar showed progress;
// - zoom_ms and pan_ms: from a change of the view in the model to the page's report that it
//   has drawn it again, the median of a few, with the whole world in view;
// - filter_ms: from hiding every other contact in the model (a filter's mask) to the page's
//   report that it has drawn that, the median of hiding them and showing them all again;
// - peak_mb: VmHWM of this process; page_peak_mb: the largest among its children, where
//   Chromium draws the page;
// - resident_mb: VmRSS after the log is drawn; after_small_log_mb: VmRSS once a log of ten
//   contacts has replaced it (what the big log leaves behind).

#include "bench/Figures.h"
#include "map/MapView.h"
#include "ui/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPageTimeoutMs = 60000;
constexpr int kDrawTimeoutMs = 600000;

// Runs the event loop until `done` or the time is up; false when the time ran out. The loop
// sleeps between events, leaving the other core to the page's process.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll, deadline;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

// The time from `change` to the page's next report that everything is drawn.
double TimeRedraw(MapView& view, const std::function<void()>& change) {
    bool drawn = false;
    const auto connection = QObject::connect(&view, &MapView::drawn, [&] { drawn = true; });
    Stopwatch watch;
    change();
    const bool ok = WaitFor([&] { return drawn && view.IsDrawn(); }, kDrawTimeoutMs);
    const double ms = watch.Milliseconds();
    QObject::disconnect(connection);
    return ok ? ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<int> ChildProcesses(int parent) {
    std::vector<int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks, so read from its ')'.
        const std::size_t close = line.rfind(')');
        int ppid = 0;
        if (close != std::string::npos &&
            std::sscanf(line.c_str() + close + 1, " %*c %d", &ppid) == 1 && ppid == parent)
            children.push_back(pid);
    }
    return children;
}

// The largest VmHWM among this process's descendants (WebEngine's zygote and renderers).
double DescendantsPeakMb(int pid) {
    double peak = -1;
    for (int child : ChildProcesses(pid)) {
        peak = std::max(peak, PeakMemoryMb(std::to_string(child)));
        peak = std::max(peak, DescendantsPeakMb(child));
    }
    return peak;
}

// Watches the event loop during a load: the longest gap between two turns, and whether the
// status bar showed the load's progress.
class LoadWatcher {
public:
    explicit LoadWatcher(TMapMain& window) : window(window) {
        QObject::connect(&ticker, &QTimer::timeout, [this] { Tick(); });
        ticker.start(5);
        sinceTick.start();
    }
    void Tick() {
        longestGapMs = std::max(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        progressShown = progressShown || window.StatusText().contains(QStringLiteral("% ("));
    }
    double LongestGapMs() const { return longestGapMs; }
    bool ProgressShown() const { return progressShown; }

private:
    TMapMain& window;
    QTimer ticker;
    QElapsedTimer sinceTick;
    double longestGapMs = 0;
    bool progressShown = false;
};

int Run(const QString& path, bool autoZoom) {
    TMapMain window;
    window.resize(1280, 800);
    window.show();
    window.findChild<QCheckBox*>(QStringLiteral("AutoZoomCkBox"))->setChecked(autoZoom);
    MapView& view = *window.MapWidget();
    MapModel& map = *window.Map();
    PrintNote("log", QFileInfo(path).absoluteFilePath().toStdString());
    PrintFigure("file_mb", FileSizeMb(path.toStdString()), "MB");
    if (!WaitFor([&] { return view.IsPageReady() && view.IsDrawn(); }, kPageTimeoutMs)) {
        PrintNote("error", "the map page did not report ready and drawn within 60 s");
        return 1;
    }

    qsizetype sent = 0;
    double lastSentMs = 0;
    Stopwatch watch;
    QObject::connect(&view, &MapView::messageSent, [&](qsizetype bytes) {
        sent += bytes;
        lastSentMs = watch.Milliseconds();
    });
    bool drawnReported = false;
    const auto drawnConnection =
        QObject::connect(&view, &MapView::drawn, [&] { drawnReported = true; });
    double loadReturnMs = 0, freezeMs = 0;
    bool progressShown = false;
    watch.Restart();
    {
        LoadWatcher watcher(window);
        window.LoadLog(path);
        loadReturnMs = watch.Milliseconds();
        // The rest of the load (the last message, the page) runs in the event loop.
        const bool drawn = WaitFor(
            [&] { return drawnReported && !window.IsLoading() && view.IsDrawn(); }, kDrawTimeoutMs);
        watcher.Tick();
        freezeMs = watcher.LongestGapMs();
        progressShown = watcher.ProgressShown();
        if (!drawn) {
            PrintNote("error", "the page did not report every element drawn");
            return 1;
        }
    }
    const double loadMs = watch.Milliseconds();
    QObject::disconnect(drawnConnection);
    PrintFigure("contacts", window.QsoCount(), "");
    PrintFigure("lines", static_cast<double>(map.Polylines().size()), "");
    PrintFigure("markers", static_cast<double>(map.Markers().size()), "");
    PrintFigure("load_return_ms", loadReturnMs, "ms");
    PrintFigure("load_last_message_ms", lastSentMs, "ms");
    PrintFigure("load_ms", loadMs, "ms");
    PrintFigure("load_max_freeze_ms", freezeMs, "ms");
    PrintNote("load_progress_shown", progressShown ? "yes" : "no");
    PrintFigure("load_messages_mb", static_cast<double>(sent) / kBytesPerMb, "MB");

    // The whole world in view, then in and out by a level, and east and west a step at a time.
    TimeRedraw(view, [&] {
        map.SetCenterCoordinate(20, 0);
        map.SetZoomLevel(2);
    });
    std::vector<double> zooms, pans;
    for (int i = 0; i < 4; ++i)
        zooms.push_back(TimeRedraw(view, [&] { map.SetZoomLevel(i % 2 == 0 ? 3 : 2); }));
    for (int i = 0; i < 4; ++i)
        pans.push_back(TimeRedraw(view, [&] { map.SetCenterCoordinate(20, i % 2 == 0 ? 10 : 0); }));
    PrintFigure("zoom_ms", Median(zooms), "ms");
    PrintFigure("pan_ms", Median(pans), "ms");
    std::vector<double> filters;
    for (int i = 0; i < 4; ++i) {
        filters.push_back(TimeRedraw(view, [&] {
            map.ShowRows(MapLayer::Contacts,
                         [&](std::uint32_t row) { return i % 2 == 1 || row % 2 == 0; });
        }));
    }
    PrintFigure("filter_ms", Median(filters), "ms");

    PrintFigure("peak_mb", PeakMemoryMb(), "MB");
    PrintFigure("page_peak_mb",
                DescendantsPeakMb(static_cast<int>(QCoreApplication::applicationPid())), "MB");

    // What the log leaves behind once a small one replaces it.
    PrintFigure("resident_mb", ResidentMemoryMb(), "MB");
    QTemporaryFile small;
    if (!small.open())
        return 1;
    small.write("<MY_GRIDSQUARE:6>FN31pr <EOH>\n");
    for (int i = 0; i < 10; ++i)
        small.write("<CALL:5>K1ABC <BAND:3>20M <GRIDSQUARE:4>FN42 <EOR>\n");
    small.close();
    window.LoadLog(small.fileName());
    if (!WaitFor([&] { return !window.IsLoading(); }, kDrawTimeoutMs)) {
        PrintNote("error", "the small log did not load");
        return 1;
    }
    PrintFigure("after_small_log_mb", ResidentMemoryMb(), "MB");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Headless and without a GPU by default, as on the build machines.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char* flag : {"--no-sandbox", "--disable-gpu"})
        if (!flags.contains(flag))
            flags += QByteArray(" ") + flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const bool autoZoom = argc == 3 && std::strcmp(argv[2], "--auto-zoom") == 0;
    if (argc != 2 && !autoZoom) {
        std::fprintf(stderr, "usage: bench_window LOG [--auto-zoom]\n");
        return 2;
    }
    try {
        return Run(QString::fromLocal8Bit(argv[1]), autoZoom);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_window: %s\n", e.what());
        return 1;
    }
}
