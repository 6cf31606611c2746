#pragma once

#include "services/ServiceAPIKeys.h"

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets the page load its own resources and the chosen service's hosts, nothing else, so a
// service's key never reaches another host and a log's text cannot make the page call out.
class RequestPolicy : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void SetService(MapService value) { service = value; }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    static bool IsOwnResource(const QUrl& url);

signals:
    void requestSeen(const QUrl& url, bool allowed);

private:
    MapService service = MapService::OpenLayers;
};
