/*
 * Keeps the page on its home page, opens no pop-up windows, and passes the page's script errors on
 * as warnings.
 */
#include "map/MapPage.h"

#include <QDebug>

bool MapPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (!isMainFrame)
        return false;
    // Query and fragment are ignored, so the home page loads with any parameters, while sub-frames
    // never navigate.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == HomeUrl();
}

QWebEnginePage* MapPage::createWindow(WebWindowType) {
    return nullptr;
}

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                       int lineNumber, const QString& sourceID) {
    if (level == ErrorMessageLevel)
        qWarning().noquote() << "map page:" << sourceID << lineNumber << message;
}
