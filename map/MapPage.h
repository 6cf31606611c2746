#pragma once

#include <QWebEnginePage>

// The page stays on the map: no navigation elsewhere, no pop-up windows.
class MapPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

    static QUrl HomeUrl() { return QUrl(QStringLiteral("qrc:/map/index.html")); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
};
