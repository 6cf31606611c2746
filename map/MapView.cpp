#include "map/MapView.h"

#include "map/MapBridge.h"
#include "map/MapMessage.h"
#include "map/MapPage.h"
#include "map/RequestPolicy.h"
#include "services/KeyFilePath.h"

#include <QChildEvent>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <exception>

MapView::MapView(MapModel* mapModel, QWidget* parent)
    : QWidget(parent), model(mapModel),
      // A profile without a storage name is off the record: no cache or cookies on disk.
      profile(new QWebEngineProfile(this)), policy(new RequestPolicy(this)),
      page(new MapPage(profile, this)), view(new QWebEngineView(this)),
      channel(new QWebChannel(this)), bridge(new MapBridge(this)) {
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Tile servers such as OpenStreetMap's ask clients to name themselves.
    profile->setHttpUserAgent(profile->httpUserAgent() + QStringLiteral(" PlotTesserin/") +
                              QStringLiteral(TESSERIN_VERSION));
    profile->setUrlRequestInterceptor(policy);

    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    channel->registerObject(QStringLiteral("bridge"), bridge);
    page->setWebChannel(channel);
    KeepDropsFromTheBrowser(view);
    view->setPage(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    connect(model, &MapModel::changed, this, &MapView::ScheduleFlush);
    connect(model, &MapModel::serviceChanged, this, &MapView::Reload);
    connect(bridge, &MapBridge::pageReadyReported, this, &MapView::OnPageReady);
    connect(bridge, &MapBridge::zoomAnswered, model, &MapModel::AnswerZoomLevel);
    connect(bridge, &MapBridge::viewChangeReported, model, &MapModel::ReportViewChanged);
    connect(bridge, &MapBridge::mouseMoveReported, model, &MapModel::ReportMouseMove);
    connect(bridge, &MapBridge::dblClickReported, model, &MapModel::ReportDblClick);
    connect(bridge, &MapBridge::drawnReported, this, [this](int lines, int markers) {
        drawnLines = lines;
        drawnMarkers = markers;
        drawnAfterLastSend = true;
        failure.clear();
        unreportedFailures = 0;
        emit drawn(lines, markers);
    });
    connect(bridge, &MapBridge::drawFailureReported, this,
            [this](const QString& text) { Fail(tr("The map could not be drawn: %1").arg(text)); });
    connect(bridge, &MapBridge::noticeReported, this,
            [this](const QString& text) { notice = text; });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                // Queued: the page must not be reloaded from inside its own crash report.
                QMetaObject::invokeMethod(this, &MapView::Reload, Qt::QueuedConnection);
            });

    Reload();
}

MapView::~MapView() {
    // The page must go before the profile it was made with.
    view->setPage(nullptr);
    delete page;
}

bool MapView::IsDrawn() const {
    return pageReady && !flushScheduled && !model->HasPendingChanges() && drawnAfterLastSend &&
           drawnLines == static_cast<int>(model->Polylines().size()) &&
           drawnMarkers == static_cast<int>(model->Markers().size());
}

std::string MapView::DrawnSoFar() const {
    return "drawn " + std::to_string(drawnLines) + " of " +
           std::to_string(model->Polylines().size()) + " lines and " +
           std::to_string(drawnMarkers) + " of " + std::to_string(model->Markers().size()) +
           " markers";
}

void MapView::Reload() {
    pageReady = false;
    failure.clear();
    unreportedFailures = 0;
    policy->SetService(model->Service());
    model->TakeChanges();
    page->load(MapPage::HomeUrl());
}

void MapView::ScheduleFlush() {
    if (flushScheduled)
        return;
    flushScheduled = true;
    QMetaObject::invokeMethod(this, &MapView::Flush, Qt::QueuedConnection);
}

void MapView::Flush() {
    flushScheduled = false;
    if (model->UpdateDepth() > 0)
        return; // the batch's end asks again
    Guarded("updated", [this] {
        const std::vector<MapChange> changes = model->TakeChanges();
        if (!pageReady || changes.empty())
            return; // a page that is not ready gets the whole model when it is
        Send(MapMessage::FromChanges(*model, changes));
    });
}

void MapView::OnPageReady() {
    Guarded("shown", [this] {
        model->TakeChanges();
        const std::string serviceName = catalogue.GetServiceName(model->Service());
        pageReady = true;
        Send(MapMessage::Replay(*model, serviceName, UserKeyFilePath()));
        if (exportMode)
            Send(MapMessage::ExportMode(true));
    });
}

void MapView::SetExportMode(bool on) {
    if (on == exportMode)
        return;
    exportMode = on;
    Guarded(on ? "prepared for a picture" : "shown again after a picture", [this] {
        if (pageReady)
            Send(MapMessage::ExportMode(exportMode));
    });
}

// These run from the event loop, which must never see an exception, and from the destructors
// that put the page back after a picture.
template <typename Step> void MapView::Guarded(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        Fail(tr("The map could not be %1: %2")
                 .arg(QLatin1String(what), QString::fromUtf8(error.what())));
    } catch (...) {
        Fail(tr("The map could not be %1.").arg(QLatin1String(what)));
    }
}

// During a load a message goes out every few milliseconds: a page that fails them all would
// otherwise open an error box for each.
void MapView::Fail(const QString& message) {
    if (!failure.isEmpty()) {
        ++unreportedFailures;
        return;
    }
    failure = message;
    emit failed(message);
}

// A widget that takes no drops passes them to its parent, up to the window: the browser's own
// drop handling (which crashes on a file dropped from outside) is never reached.
void MapView::KeepDropsFromTheBrowser(QObject* object) {
    if (!object->isWidgetType())
        return;
    static_cast<QWidget*>(object)->setAcceptDrops(false);
    object->installEventFilter(this);
    for (QObject* child : object->children())
        KeepDropsFromTheBrowser(child);
}

bool MapView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        // The browser makes its render widget when it needs one, and sets it up after adding it.
        KeepDropsFromTheBrowser(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::DragLeave:
        // Only a widget that took drops again gets here: refuse this drag, pass the next one.
        static_cast<QWidget*>(watched)->setAcceptDrops(false);
        event->ignore();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MapView::Send(const std::string& message) {
    drawnAfterLastSend = false;
    emit bridge->apply(QString::fromStdString(message));
    emit messageSent(static_cast<qsizetype>(message.size()));
}
