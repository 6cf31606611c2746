#include "ui/LogLoader.h"

#include "map/MapModel.h"
#include "map/MapView.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QFileInfo>

#include <exception>
#include <utility>

namespace {

// Long enough to scan tens of thousands of records, short enough that a click or a key
// waits no longer than a frame or two.
constexpr qint64 kSliceMs = 40;
constexpr std::size_t kRecordsPerCheck = 2000;
constexpr qint64 kQuietStartMs = 500;
constexpr qint64 kProgressEveryMs = 100;
} // namespace

LogLoader::LogLoader(StationPlotter& stationPlotter, MapModel& mapModel, MapView& mapView,
                     QObject* parent)
    : QObject(parent), plotter(stationPlotter), map(mapModel), view(mapView) {
    sliceTimer.setSingleShot(true);
    pageTimer.setSingleShot(true);
    connect(&sliceTimer, &QTimer::timeout, this, &LogLoader::Slice);
    progressTimer.setInterval(kProgressEveryMs);
    connect(&progressTimer, &QTimer::timeout, this, &LogLoader::ReportProgress);
    connect(&pageTimer, &QTimer::timeout, this, &LogLoader::PageSilent);
    connect(&view, &MapView::drawn, this, [this] {
        if (phase != Phase::Drawing)
            return;
        pageTimer.start(PageTimeoutMs);
        CheckDrawn();
    });
    connect(&view, &MapView::failed, this, [this] {
        if (phase == Phase::Drawing)
            StopWaiting();
    });
}

LogLoader::~LogLoader() = default;

void LogLoader::Start(const QString& logPath, std::string logBytes) {
    Cancel();
    path = logPath;
    bytes = std::move(logBytes);
    cancelled = false;
    try {
        plotting = std::make_unique<LogPlotting>(plotter, map, bytes,
                                                 QFileInfo(path).fileName().toStdString());
    } catch (...) {
        bytes.clear();
        throw;
    }
    phase = Phase::Scanning;
    sinceStart.start();
    progressTimer.start();
    sliceTimer.start(0);
}

void LogLoader::Cancel() {
    if (phase == Phase::Scanning) {
        cancelled = true;
        FinishScan();
    }
    if (phase == Phase::Drawing)
        StopWaiting();
}

// The page goes on drawing what it was sent; nobody waits for it any more.
void LogLoader::StopWaiting() {
    Stop();
    emit finished(cancelled);
}

void LogLoader::Stop() {
    sliceTimer.stop();
    pageTimer.stop();
    progressTimer.stop();
    phase = Phase::Idle;
}

int LogLoader::Percent() const {
    return plotting ? static_cast<int>(plotting->Fraction() * 100) : 100;
}

std::string LogLoader::TakeBytes() {
    return std::move(bytes);
}

void LogLoader::Slice() {
    if (phase != Phase::Scanning)
        return;
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    // A timer's slot must not throw into the event loop: the load ends as a failure.
    try {
        while (more && slice.elapsed() < kSliceMs)
            more = plotting->Step(kRecordsPerCheck);
    } catch (const std::exception& error) {
        Fail(tr("Loading %1 stopped: %2").arg(path, QString::fromUtf8(error.what())));
        return;
    } catch (...) {
        Fail(tr("Loading %1 stopped by an unexpected error.").arg(path));
        return;
    }
    if (!more) {
        EndScan();
        return;
    }
    sliceTimer.start(0);
}

void LogLoader::ReportProgress() {
    if (sinceStart.elapsed() >= kQuietStartMs)
        emit progress(Percent(), plotter.QsoCount());
}

// The scan is over, whole or not: the legend shows what was drawn, the text goes to its view.
void LogLoader::FinishScan() {
    sliceTimer.stop();
    if (cancelled)
        map.SetLegend(plotter.BandLegend()); // a whole scan has set it already
    plotting.reset();
    phase = Phase::Drawing;
    emit scanned();
}

void LogLoader::EndScan() {
    FinishScan();
    if (!view.Failure().isEmpty()) {
        StopWaiting();
        return;
    }
    pageTimer.start(PageTimeoutMs);
    CheckDrawn();
}

void LogLoader::Fail(const QString& message) {
    cancelled = true;
    if (phase == Phase::Scanning)
        FinishScan();
    Stop();
    emit failed(message);
}

void LogLoader::CheckDrawn() {
    if (!view.IsDrawn())
        return;
    Stop();
    emit finished(false);
}

void LogLoader::PageSilent() {
    if (phase != Phase::Drawing)
        return;
    Fail(tr("The map page did not answer for %1 s: it has %2 of %3.")
             .arg(PageTimeoutMs / 1000)
             .arg(QString::fromStdString(view.DrawnSoFar()), path));
}
