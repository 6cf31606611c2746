#pragma once

#include "map/MapModel.h"
#include "query/ContactFilter.h"
#include "query/Statistics.h"
#include "services/KeyGrid.h"
#include "services/ServiceAPIKeys.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TMapMain;
}
class MapView;
class LogLoader;
class StationPlotter;
class TSplashScreenDlg;
class QShortcut;
class CountryTable;
class ContactsView;
class FilterBar;
class StatisticsWindow;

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
    LogLoader* Loader() const { return loader; }
    const KeyGrid& Keys() const { return keyGrid; }
    QString StatusText() const;

    const std::string& HomeGridSquare() const;
    const std::string& StationCallsign() const;
    int QsoCount() const;

    void SetServiceByName(const std::string& name);
    // The station's home square for logs without MY_GRIDSQUARE; empty for none. Throws when
    // it is not a grid square.
    void SetStationHome(const QString& grid);
    // Starts loading a log as "Get ADIF" does once a file is chosen; the event loop draws it.
    // Throws when it cannot be read or holds no ADIF, leaving everything as it was.
    void LoadLog(const QString& path);
    bool IsLoading() const;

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
    void HomeGridEditDone();
    // "Every contact": also places contacts without a grid square, on the log already drawn.
    void EveryContactChange(bool on);
    void ShowLoadSummary();
    // Shows on the map only the contacts the filter bar passes; the lines stay on the page.
    void ApplyFilter();
    // View > Statistics: the contacts that pass the filters, counted.
    void ShowStatistics();
    // A contact chosen on the Contacts tab: the map centres on it.
    void ShowContactOnMap(std::uint32_t row);
    ContactsView* ContactList() const { return contactsView; }
    FilterBar* Filters() const { return filterBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LoadKeyGrid();
    void LoadCountryTable();
    void FormCreate();
    void ShowPointerLatLon(double latitude, double longitude);
    void ShowStatus(const QString& text);
    void ShowLoadProgress(int percent, int contacts);
    void ShowLogText();
    void LoadFinished(bool cancelled);
    void LoadFailed(const QString& message);
    void ReplotIfAsked();
    // The log on the map was drawn anew: the filter bar's choices and the mask follow it.
    void LogRedrawn();
    ContactFilter ShownFilter() const;
    Statistics StatisticsOf(const ContactFilter& filter) const;
    void ReportFailure(const QString& message);

    Ui::TMapMain* ui;
    MapModel* map;
    MapView* mapView;
    StationPlotter* plotter;
    LogLoader* loader;
    FilterBar* filterBar;
    ContactsView* contactsView;
    QShortcut* cancelLoadShortcut;
    TSplashScreenDlg* about = nullptr;
    StatisticsWindow* statistics = nullptr;
    KeyGrid keyGrid;
    std::unique_ptr<CountryTable> countries;
    QString countryProblem; // why there is no country table, when there is none
    QString lastLogPath;   // names the exported document and opens the chooser in its folder
    bool logOnMap = false; // the last log is drawn and has not been cleared
    bool replotAfterLoad = false; // an option changed while a load was drawing
    std::vector<std::string> shownBands; // the filter bar's band choices
};
