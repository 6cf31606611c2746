#pragma once

#include "map/MapModel.h"

#include <QWidget>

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

    // Loads the page anew and replays the model into it.
    void Reload();

signals:
    void pageReadyChanged(bool ready);
    // The page has painted every element it was sent so far.
    void drawn(int lines, int markers);
    void noticeChanged(const QString& text);
    // A message went to the page (its size in bytes): one per turn of the event loop at most.
    void messageSent(qsizetype bytes);

private:
    void ScheduleFlush();
    void Flush();
    void OnPageReady();
    void Send(const std::string& message);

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
};
