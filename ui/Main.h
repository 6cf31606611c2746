#pragma once

#include "map/MapModel.h"
#include "services/KeyGrid.h"
#include "services/ServiceAPIKeys.h"

#include <QMainWindow>

#include <string>

namespace Ui {
class TMapMain;
}
class MapView;
class StationPlotter;
class TSplashScreenDlg;
class QElapsedTimer;
class QLabel;
class QProgressDialog;

// The catalogue of map services, built before any window.
extern ServiceAPIKeys ServiceKeys;

// The main window: the command panel above the map, the log's text on the second tab.
class TMapMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMapMain(QWidget* parent = nullptr);
    ~TMapMain() override;

    Ui::TMapMain* Form() const { return ui; }
    MapModel* Map() const { return map; }
    MapView* MapWidget() const { return mapView; }
    StationPlotter* Plotter() const { return plotter; }
    const KeyGrid& Keys() const { return keyGrid; }
    QString StatusText() const;

    const std::string& HomeGridSquare() const;
    const std::string& StationCallsign() const;
    int QsoCount() const;

    void SetServiceByName(const std::string& name);
    // Loads a log as "Get ADIF" does once a file is chosen. Throws when it cannot be read,
    // leaving everything as it was.
    void LoadLog(const QString& path);

    // Handlers, public so that tests can drive them as the controls do.
    void FetchADIF_ButtonClick();
    void PlotDxButtonClick();
    void ClrPlotsButtonClick();
    void MapServiceComboChange(int index);
    void MapMouseMove(double latitude, double longitude);
    void MapDblClick(double latitude, double longitude);
    void MapGetZoomLevel(double zoomLevel);
    void ShowAbout();
    void ExportMapClick();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LoadKeyGrid();
    void FormCreate();
    void ShowPointerLatLon(double latitude, double longitude);
    void ShowStatus(const QString& text);
    void PlotInSteps(const QString& path, const std::string& text);
    void WaitUntilDrawn(QProgressDialog& progress, const QElapsedTimer& sinceStart);

    Ui::TMapMain* ui;
    MapModel* map;
    MapView* mapView;
    StationPlotter* plotter;
    TSplashScreenDlg* about = nullptr;
    KeyGrid keyGrid;
    QString lastLogPath; // names the exported document and opens the chooser in its folder
};
