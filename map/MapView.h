#pragma once

#include "map/MapModel.h"

#include <QWidget>

#include <string>

class MapBridge;
class MapPage;
class RequestPolicy;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

// Shows a MapModel in an embedded browser. Everything the model changes during one turn of
// the event loop reaches the page as one message; a new page (service change, reload, crash)
// gets the whole model again.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(MapModel* model, QWidget* parent = nullptr);
    ~MapView() override;

    MapModel* Model() const { return model; }
    QWebEngineView* WebView() const { return view; }
    MapPage* Page() const { return page; }
    RequestPolicy* Requests() const { return policy; }
    bool IsPageReady() const { return pageReady; }
    QString Notice() const { return notice; }
    int DrawnLines() const { return drawnLines; }
    int DrawnMarkers() const { return drawnMarkers; }
    bool IsDrawn() const;
    // "drawn 3 of 5 lines and 4 of 6 markers": how far the page has come, for messages.
    std::string DrawnSoFar() const;
    // The failure reported since the page last drew successfully or was loaded anew (empty when
    // none), and how many more came meanwhile without being reported.
    QString Failure() const { return failure; }
    int UnreportedFailures() const { return unreportedFailures; }

    // Loads the page anew and replays the model into it.
    void Reload();

    // Leaves the page's controls, notices and tooltip out, for a picture of the map. The page
    // reports drawn once it shows the change. Never throws: what goes wrong is reported as failed.
    void SetExportMode(bool on);
    bool ExportMode() const { return exportMode; }

signals:
    // The page has painted every element it was sent so far.
    void drawn(int lines, int markers);
    // Something the page was sent could not be shown, or could not be sent: the map is not what
    // the model holds. The text says what went wrong, in a sentence. Once per spell of failures:
    // a page that fails every message of a load is reported once, and again only after it has
    // drawn successfully or been loaded anew.
    void failed(const QString& message);
    // A message went to the page (its size in bytes): one per turn of the event loop at most.
    void messageSent(qsizetype bytes);

protected:
    // Keeps drags and drops away from the browser: they go to the window as if it were not there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleFlush();
    void Flush();
    void OnPageReady();
    template <typename Step> void Guarded(const char* what, Step step);
    void Fail(const QString& message);
    void Send(const std::string& message);
    void KeepDropsFromTheBrowser(QObject* widget);

    MapModel* model;
    QWebEngineProfile* profile;
    RequestPolicy* policy;
    MapPage* page;
    QWebEngineView* view;
    QWebChannel* channel;
    MapBridge* bridge;
    ServiceAPIKeys catalogue;
    bool pageReady = false;
    bool flushScheduled = false;
    QString notice;
    int drawnLines = 0;
    int drawnMarkers = 0;
    bool drawnAfterLastSend = false;
    bool exportMode = false;
    QString failure;
    int unreportedFailures = 0;
};
