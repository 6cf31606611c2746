/*
 * Decides for each request the page makes whether it may go out: the page's own qrc, data and blob
 * resources always, and otherwise only HTTPS to the current service's hosts; every request is
 * reported with its verdict.
 */
#include "map/RequestPolicy.h"

#include "map/ServiceHosts.h"

bool RequestPolicy::IsOwnResource(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("qrc") || scheme == QLatin1String("data") ||
           scheme == QLatin1String("blob");
}

void RequestPolicy::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    // HostAllowedFor compares exactly, so the host is lowercased first.
    const bool allowed =
        IsOwnResource(url) || (url.scheme() == QLatin1String("https") &&
                               HostAllowedFor(service, url.host().toLower().toStdString()));
    if (!allowed)
        info.block(true);
    emit requestSeen(url, allowed);
}
