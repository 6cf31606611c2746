#include "map/MapView.h"

#include "map/MapBridge.h"
#include "map/MapMessage.h"
#include "map/MapPage.h"
#include "map/RequestPolicy.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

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
        emit drawn(lines, markers);
    });
    connect(bridge, &MapBridge::noticeReported, this, [this](const QString& text) {
        notice = text;
        emit noticeChanged(text);
    });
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

void MapView::Reload() {
    pageReady = false;
    emit pageReadyChanged(false);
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
    const std::vector<MapChange> changes = model->TakeChanges();
    if (!pageReady || changes.empty())
        return; // a page that is not ready gets the whole model when it is
    Send(MapMessage::FromChanges(*model, changes));
}

void MapView::OnPageReady() {
    model->TakeChanges();
    const std::string serviceName = catalogue.GetServiceName(model->Service());
    pageReady = true;
    Send(MapMessage::Replay(*model, serviceName));
    emit pageReadyChanged(true);
}

void MapView::Send(const std::string& message) {
    drawnAfterLastSend = false;
    emit bridge->apply(QString::fromStdString(message));
    emit messageSent(static_cast<qsizetype>(message.size()));
}
