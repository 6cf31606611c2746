#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

class LogPlotting;
class MapModel;
class MapView;
class StationPlotter;

// Draws a log in slices from the event loop, so the window answers input throughout, then
// waits for the page to show it all. A page that stays silent for PageTimeoutMs is a failure,
// never a success; a page that reports a failure of its own (MapView::failed, which the window
// shows) is not waited for. Cancel stops the scan and keeps what has been drawn.
class LogLoader : public QObject {
    Q_OBJECT
public:
    LogLoader(StationPlotter& plotter, MapModel& map, MapView& view, QObject* parent = nullptr);
    ~LogLoader() override;

    // Starts on the log's bytes; a load still under way is cancelled first. Throws, changing
    // nothing more, when the log cannot be prepared.
    void Start(const QString& path, std::string bytes);
    void Cancel();
    bool IsRunning() const { return phase != Phase::Idle; }
    QString Path() const { return path; }
    int Percent() const;
    std::string TakeBytes();

    int PageTimeoutMs = 30000;

signals:
    // Every tenth of a second once the load has taken half a second, until the page has it all.
    void progress(int percent, int contacts);
    // The scan has ended, cancelled or not: TakeBytes gives the log back for its text view.
    void scanned();
    // The page has drawn everything the load added, or has failed and said so; `cancelled`
    // when the scan was cut short.
    void finished(bool cancelled);
    // The load ended without the page showing it: the page stayed silent, or the scan failed.
    void failed(const QString& message);

private:
    enum class Phase { Idle, Scanning, Drawing };
    void Slice();
    void FinishScan();
    void EndScan();
    void StopWaiting();
    void Fail(const QString& message);
    void Stop();
    void CheckDrawn();
    void PageSilent();
    void ReportProgress();

    StationPlotter& plotter;
    MapModel& map;
    MapView& view;
    Phase phase = Phase::Idle;
    bool cancelled = false;
    QString path;
    std::string bytes;
    std::unique_ptr<LogPlotting> plotting;
    QTimer sliceTimer;
    QTimer pageTimer;
    QTimer progressTimer;
    QElapsedTimer sinceStart;
};
