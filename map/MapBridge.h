#pragma once

#include <QObject>
#include <QString>

// The object the page reaches through the web channel as `bridge`.
class MapBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // To the page: a JSON array of ops.
    void apply(const QString& message);

    // From the page, passed on to the view.
    void pageReadyReported();
    void zoomAnswered(int id, double level);
    void viewChangeReported(double lat, double lon, double zoom);
    void mouseMoveReported(double lat, double lon);
    void dblClickReported(double lat, double lon);
    void drawnReported(int lines, int markers);
    void drawFailureReported(const QString& text);
    void noticeReported(const QString& text);

public slots:
    void pageReady() { emit pageReadyReported(); }
    void zoomAnswer(int id, double level) { emit zoomAnswered(id, level); }
    void viewChanged(double lat, double lon, double zoom) {
        emit viewChangeReported(lat, lon, zoom);
    }
    void mouseMove(double lat, double lon) { emit mouseMoveReported(lat, lon); }
    void dblClick(double lat, double lon) { emit dblClickReported(lat, lon); }
    void drawn(int lines, int markers) { emit drawnReported(lines, markers); }
    void drawFailed(const QString& text) { emit drawFailureReported(text); }
    void notice(const QString& text) { emit noticeReported(text); }
};
