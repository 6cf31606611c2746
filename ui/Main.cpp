/*
 * The main window ties the controls, the map, the filter bar, the contacts table and the log
 * loader together. Nearly every handler runs through Guarded, so a failure ends up in the error
 * box. A log goes from LoadLog to LogLoader::Start. The loader's scanned signal fills the text
 * tab, and finished or failed leads to ReplotIfAsked and LogRedrawn, which refresh the band
 * choices and call ApplyFilter. ApplyFilter alone brings the map rows, the counts, the table and
 * open statistics into line with the filter. logOnMap decides whether anything is shown, and
 * replotAfterLoad holds a redraw until the load ends.
 */
#include "ui/Main.h"

#include "adif/LogText.h"
#include "country/CountryFile.h"
#include "export/ExportDialog.h"
#include "export/MapExport.h"
#include "export/MapSnapshot.h"
#include "geo/Maidenhead.h"
#include "map/MapView.h"
#include "log/Placement.h"
#include "plot/StationPlotter.h"
#include "query/BandOrder.h"
#include "query/Statistics.h"
#include "ui/BandModeCounts.h"
#include "services/KeyFileLoading.h"
#include "ui/ContactsView.h"
#include "ui/FilterBar.h"
#include "ui/HandlerGuard.h"
#include "ui/LogLoader.h"
#include "ui/SplashScreen.h"
#include "ui/StatisticsWindow.h"

#include "ui_Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

// One set of map-service keys for the whole program, read by LoadKeyGrid and SetServiceByName.
ServiceAPIKeys ServiceKeys;

TMapMain::TMapMain(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::TMapMain), map(new MapModel(this)),
      mapView(new MapView(map, this)), plotter(new StationPlotter(*map, this)),
      loader(new LogLoader(*plotter, *map, *mapView, this)), filterBar(new FilterBar(this)),
      contactsView(new ContactsView(this)) {
    // The designer's widgets must exist before anything below touches ui.
    ui->setupUi(this);
    // The log tab shows its placeholder until the first log arrives.
    ui->Memo1->setPlainText(QStringLiteral("Memo1"));
    // Layout order puts the filter bar above the map view.
    ui->Panel2->layout()->addWidget(filterBar);
    ui->Panel2->layout()->addWidget(mapView);
    ui->PageControl1->addTab(contactsView, tr("&Contacts"));
    setWindowIcon(QIcon(QStringLiteral(":/app/tesserin.svg")));
    setAcceptDrops(true);

    connect(ui->FetchADIF_Button, &QPushButton::clicked, this,
            GuardedSlot(this, &TMapMain::FetchADIF_ButtonClick));
    connect(ui->actionOpen, &QAction::triggered, this,
            GuardedSlot(this, &TMapMain::FetchADIF_ButtonClick));
    connect(ui->PlotDxButton, &QPushButton::clicked, this,
            GuardedSlot(this, &TMapMain::PlotDxButtonClick));
    connect(ui->ClrPlotsButton, &QPushButton::clicked, this,
            GuardedSlot(this, &TMapMain::ClrPlotsButtonClick));
    // activated is emitted only for a choice the user makes, so setCurrentIndex in LoadKeyGrid
    // does not run MapServiceComboChange.
    connect(ui->MapServiceCombo, &QComboBox::activated, this,
            GuardedSlot(this, &TMapMain::MapServiceComboChange));
    connect(map, &MapModel::mouseMoved, this, GuardedSlot(this, &TMapMain::MapMouseMove));
    connect(map, &MapModel::doubleClicked, this, GuardedSlot(this, &TMapMain::MapDblClick));
    connect(map, &MapModel::zoomLevelAnswered, this, GuardedSlot(this, &TMapMain::MapGetZoomLevel));
    connect(ui->actionAbout, &QAction::triggered, this, GuardedSlot(this, &TMapMain::ShowAbout));
    connect(ui->actionExport, &QAction::triggered, this,
            GuardedSlot(this, &TMapMain::ExportMapClick));
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    // The check box and the menu item are one option.
    connect(ui->EveryContactCheckBox, &QCheckBox::toggled, ui->actionEveryContact,
            &QAction::setChecked);
    // setChecked emits toggled only when the state changes, so these two connections stop after
    // one round instead of looping.
    connect(ui->actionEveryContact, &QAction::toggled, ui->EveryContactCheckBox,
            &QCheckBox::setChecked);
    // Only the check box reaches EveryContactChange; the menu item gets there through the box.
    connect(ui->EveryContactCheckBox, &QCheckBox::toggled, this,
            GuardedSlot(this, &TMapMain::EveryContactChange));
    connect(ui->actionLoadSummary, &QAction::triggered, this,
            GuardedSlot(this, &TMapMain::ShowLoadSummary));
    connect(filterBar, &FilterBar::filterChanged, this, GuardedSlot(this, &TMapMain::ApplyFilter));
    connect(ui->actionStatistics, &QAction::triggered, this,
            GuardedSlot(this, &TMapMain::ShowStatistics));
    connect(contactsView, &ContactsView::contactSelected, this,
            GuardedSlot(this, &TMapMain::ShowContactOnMap));
    // Enter or a double-click on a contact goes to the map, where it now is.
    connect(contactsView->Table(), &QAbstractItemView::activated, this, [this] {
        // The first tab is shown.
        Guarded(this, [this] { ui->PageControl1->setCurrentIndex(0); });
    });
    connect(ui->MapDxGridEdit, &QLineEdit::returnPressed, this,
            GuardedSlot(this, &TMapMain::PlotDxButtonClick));
    // eventFilter below watches this entry's mouse releases.
    ui->MapDxGridEdit->installEventFilter(this);
    // The entry takes two letters A–R and two digits, then optionally two letters A–X, or nothing
    // at all: "FN31" and "fn31pr" both pass.
    ui->HomeGridEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("([A-Ra-r]{2}[0-9]{2}([A-Xa-x]{2})?)?")), this));
    connect(ui->HomeGridEdit, &QLineEdit::editingFinished, this,
            GuardedSlot(this, &TMapMain::HomeGridEditDone));
    connect(loader, &LogLoader::progress, this, GuardedSlot(this, &TMapMain::ShowLoadProgress));
    connect(loader, &LogLoader::scanned, this, GuardedSlot(this, &TMapMain::ShowLogText));
    connect(loader, &LogLoader::finished, this, GuardedSlot(this, &TMapMain::LoadFinished));
    connect(loader, &LogLoader::failed, this, GuardedSlot(this, &TMapMain::LoadFailed));
    connect(mapView, &MapView::failed, this, GuardedSlot(this, &TMapMain::ReportFailure));
    // Esc cancels a load only while one runs: LoadLog enables the shortcut, and LoadFinished and
    // LoadFailed disable it.
    cancelLoadShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelLoadShortcut->setEnabled(false);
    connect(cancelLoadShortcut, &QShortcut::activated, loader, &LogLoader::Cancel);
    connect(plotter, &StationPlotter::qsoCountChanged, this, [this](int count) {
        // No contact yet reads as an empty box, not as 0.
        ui->QsoCountEdit->setText(count > 0 ? QString::number(count) : QString());
    });

    // The country table reaches the plotter before the station is reset and the map is set up.
    LoadKeyGrid();
    LoadCountryTable();
    plotter->ResetStation();
    FormCreate();
}

TMapMain::~TMapMain() {
    // Closing takes the focus from the Home entry, whose editingFinished would then reach a
    // window that is no longer whole.
    disconnect(ui->HomeGridEdit, nullptr, this, nullptr);
    delete ui;
}

const std::string& TMapMain::HomeGridSquare() const {
    return plotter->HomeGridSquare();
}
const std::string& TMapMain::StationCallsign() const {
    return plotter->StationCallsign();
}
int TMapMain::QsoCount() const {
    return plotter->QsoCount();
}
QString TMapMain::StatusText() const {
    return statusBar()->currentMessage();
}

// In keyGrid, row 0 holds service names and row 1 holds keys. Column 0 is the heading, so combo
// entry i matches column i+1, which MapServiceComboChange relies on.
void TMapMain::LoadKeyGrid() {
    const int n = ServiceKeys.Count();
    ui->MapServiceCombo->clear();
    keyGrid.SetCell(0, 0, "Service");
    keyGrid.SetCell(1, 0, "Api Key");
    for (int i = 0; i < n; ++i) {
        const std::string name = ServiceKeys.GetServiceName(static_cast<MapService>(i));
        ui->MapServiceCombo->addItem(QString::fromStdString(name));
        keyGrid.SetCell(0, i + 1, name);
    }
    const KeyLoadResult result =
        LoadProgramKeyFiles(keyGrid, QCoreApplication::applicationDirPath().toStdString());
    // A status message appears only when no key file was found at all.
    if (result.Source == KeyLoadResult::Source::None)
        ShowStatus(QString::fromStdString(result.Message));
    ui->MapServiceCombo->setCurrentIndex(6);
}

void TMapMain::LoadCountryTable() {
    std::string problem;
    countries = LoadUsersCountryTable(problem);
    countryProblem = QString::fromStdString(problem);
    plotter->SetCountryTable(countries.get());
}

// The map centres on the home grid square, or on 0,0 when that square does not convert.
void TMapMain::FormCreate() {
    SetServiceByName("OpenLayers");
    LatLon point{};
    if (GridToLatLon(HomeGridSquare(), point)) {
        map->SetDefaultLatitude(point.Lat);
        map->SetDefaultLongitude(point.Lon);
        map->SetCenterCoordinate(point.Lat, point.Lon);
    } else {
        map->SetDefaultLatitude(0);
        map->SetDefaultLongitude(0);
        map->SetCenterCoordinate(0, 0);
    }
    map->SetZoomLevel(12.0);
    plotter->ClearPlots();
}

void TMapMain::SetServiceByName(const std::string& name) {
    map->SetService(ServiceKeys.GetService(name));
}

void TMapMain::MapServiceComboChange(int index) {
    const std::string name = ui->MapServiceCombo->currentText().toStdString();
    // The answer comes later through zoomLevelAnswered, in MapGetZoomLevel.
    map->GetZoomLevel();
    SetServiceByName(name);
    // With no entry chosen there is no key to give (the heading row is not a key).
    const std::string key = index >= 0 ? keyGrid.Cell(1, index + 1) : std::string();
    map->SetAPIKey(QString::fromStdString(key));
    map->SetZoomLevel(3.0);
}

void TMapMain::FetchADIF_ButtonClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open ADIF log"), QFileInfo(lastLogPath).absolutePath(),
        tr("ADIF (*.adi *.adif *.adx);;Text (*.txt);;Any (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    LoadLog(path);
}

void TMapMain::LoadLog(const QString& path) {
    // Read before anything is cleared: a file that cannot be read changes nothing.
    std::string bytes = ReadAdifLogFile(QFile::encodeName(path).toStdString());
    replotAfterLoad = false; // the log it was for goes
    loader->Cancel(); // a load under way ends before its text and status are replaced
    lastLogPath = path;
    logOnMap = true;
    ShowStatus(tr("Loading %1…").arg(QFileInfo(path).fileName()));

    ui->Memo1->clear();
    ui->QsoCountEdit->clear();
    plotter->Miles = ui->DistanceCheckBox->isChecked();
    plotter->AutoZoom = ui->AutoZoomCkBox->isChecked();
    // If Start throws, nothing below runs: the shortcut stays off and the error goes to the
    // caller's Guarded.
    loader->Start(path, std::move(bytes));
    // The table now holds the new log only, and it is still coming: nothing listed or counted
    // may stand for the old one meanwhile.
    ApplyFilter();
    // Esc is the map's and the entries' own key whenever no load is under way.
    cancelLoadShortcut->setEnabled(true);
}

bool TMapMain::IsLoading() const {
    return loader->IsRunning();
}

// The loader sends this only after the load has run for a while, so short loads show just the
// opening status.
void TMapMain::ShowLoadProgress(int percent, int contacts) {
    ShowStatus(tr("Loading %1… %2% (%3 contacts so far; Esc cancels)")
                   .arg(QFileInfo(loader->Path()).fileName())
                   .arg(percent)
                   .arg(contacts));
}

void TMapMain::ShowLogText() {
    // TakeBytes moves the bytes out of the loader, which then holds no copy of its own.
    ui->Memo1->SetText(DecodeLogText(loader->TakeBytes()));
}

void TMapMain::LoadFinished(bool cancelled) {
    cancelLoadShortcut->setEnabled(false);
    // The replot comes first, so the bands and counts that LogRedrawn takes match the final
    // drawing.
    ReplotIfAsked();
    LogRedrawn();
    const QString summary = QString::fromStdString(plotter->LoadSummary());
    ShowStatus(cancelled ? tr("Loading cancelled: %1").arg(summary) : summary);
}

void TMapMain::LoadFailed(const QString& message) {
    cancelLoadShortcut->setEnabled(false);
    ReplotIfAsked(); // what was drawn before the failure stays, drawn one way
    LogRedrawn();
    ReportFailure(message);
}

void TMapMain::ReplotIfAsked() {
    // exchange reads and clears the request in one step, so each request replots at most once.
    if (std::exchange(replotAfterLoad, false))
        plotter->Replot();
}

void TMapMain::ReportFailure(const QString& message) {
    ShowStatus(message);
    ShowError(this, message);
}

void TMapMain::SetStationHome(const QString& grid) {
    plotter->SetStationHome(grid.toStdString());
    // The entry shows the home the plotter kept, not the raw typed text.
    ui->HomeGridEdit->setText(QString::fromStdString(plotter->StationHome()));
}

void TMapMain::HomeGridEditDone() {
    // Comparing before and after keeps a focus change with no new home from reloading. The reload
    // reads the file from disk again.
    const std::string before = plotter->StationHome();
    SetStationHome(ui->HomeGridEdit->text());
    // A log on the map without a home of its own is drawn again from the new one.
    if (logOnMap && !plotter->LogHasHome() && plotter->StationHome() != before)
        LoadLog(lastLogPath);
}

void TMapMain::EveryContactChange(bool on) {
    plotter->Placement = on ? PlacementRule::EveryContact : PlacementRule::GridSquare;
    plotter->Miles = ui->DistanceCheckBox->isChecked(); // the titles are made anew
    // The note appears only with every-contact placement and no country table, and it carries the
    // reason the table failed to load.
    const QString missing =
        on && !countries
            ? tr("%1 Contacts without a position of their own stay off the map.")
                  .arg(countryProblem)
            : QString();
    // A load under way draws the rest of the log the new way: what it drew before follows.
    if (loader->IsRunning())
        replotAfterLoad = true;
    else if (logOnMap) {
        plotter->Replot();
        LogRedrawn();
    }
    // A summary is shown only when a log is on the map and no load runs. Otherwise only the note,
    // if there is one.
    if (logOnMap && !loader->IsRunning())
        ShowStatus((QString::fromStdString(plotter->LoadSummary()) + ' ' + missing).trimmed());
    else if (!missing.isEmpty())
        ShowStatus(missing);
}

void TMapMain::LogRedrawn() {
    std::vector<std::string> bands;
    const StringPool& pool = plotter->Contacts().Bands();
    // Ids start at 1: the pool's entry 0 is not taken as a band.
    for (std::size_t id = 1; id < pool.Size(); ++id)
        bands.emplace_back(pool[static_cast<StringPool::Id>(id)]);
    std::sort(bands.begin(), bands.end(), BandBefore);
    // A new log brings its own bands: each passes at first; the other choices stay.
    if (bands != shownBands) {
        shownBands = bands;
        filterBar->SetBands(bands);
    }
    // The placement choice is offered only while every contact is placed.
    filterBar->OfferPlacement(plotter->Placement == PlacementRule::EveryContact);
    ApplyFilter();
}

ContactFilter TMapMain::ShownFilter() const {
    ContactFilter filter = filterBar->Filter();
    // A cleared map keeps the table until the next log, but shows none of it.
    filter.PassesNothing = filter.PassesNothing || !logOnMap;
    return filter;
}

void TMapMain::ApplyFilter() {
    const ContactFilter filter = ShownFilter();
    const ContactTable& contacts = plotter->Contacts();
    map->ShowRows(MapLayer::Contacts,
                  [&](std::uint32_t row) { return filter.Matches(contacts, row); });
    long long shown = 0; // on the map: placed, and passed
    // The bool adds 0 or 1: a row counts only when it was placed and it passes the filter.
    for (ContactTable::Row row = 0; row < contacts.Size(); ++row)
        shown += contacts.Placement(row) != PlacedBy::Nothing && filter.Matches(contacts, row);
    // A cleared map reports 0 of 0, even though the table still holds the last log.
    filterBar->ShowCounts(shown, logOnMap ? static_cast<long long>(contacts.Size()) : 0);
    contactsView->ShowContacts(*plotter, filter);
    // Open statistics follow the filters, without taking the keyboard from the filter bar.
    if (statistics && statistics->isVisible())
        statistics->SetStatistics(StatisticsOf(filter), CountBandModes(contacts, filter));
}

Statistics TMapMain::StatisticsOf(const ContactFilter& filter) const {
    // Distances come from the plotter row by row, through the callback.
    return ComputeStatistics(plotter->Contacts(), filter, countries.get(),
                             [this](ContactTable::Row row) { return plotter->DistanceKm(row); });
}

void TMapMain::ShowContactOnMap(std::uint32_t row) {
    const ContactTable& contacts = plotter->Contacts();
    // A row past the table's end is ignored. An unplaced contact leaves the map where it is.
    if (row >= contacts.Size())
        return;
    const ContactPlace place = PlaceContact(contacts, row, plotter->Placement, countries.get());
    if (place.Source != PlacedBy::Nothing)
        map->SetCenterCoordinate(place.Position.Lat, place.Position.Lon);
}

void TMapMain::ShowStatistics() {
    // The window is made once and owned by this one. ApplyFilter updates it later only while it is
    // visible.
    if (!statistics)
        statistics = new StatisticsWindow(this);
    const ContactFilter filter = ShownFilter();
    statistics->Show(StatisticsOf(filter), CountBandModes(plotter->Contacts(), filter));
}

void TMapMain::ShowLoadSummary() {
    const QString text = logOnMap ? QString::fromStdString(plotter->LoadSummary())
                                  : tr("No log is loaded.");
    QMessageBox::information(this, tr("Load summary"),
                             logOnMap ? QFileInfo(lastLogPath).fileName() + "\n\n" + text : text);
}

void TMapMain::PlotDxButtonClick() {
    plotter->Miles = ui->DistanceCheckBox->isChecked();
    plotter->AutoZoom = ui->AutoZoomCkBox->isChecked();
    // The masked entry leaves unfilled places out of its text; they count as blanks.
    const QString entry = ui->MapDxGridEdit->text().leftJustified(6, QLatin1Char(' '));
    // "FN31" becomes "FN31  " before plotting.
    plotter->PlotDx(entry.toStdString());
}

void TMapMain::ClrPlotsButtonClick() {
    replotAfterLoad = false;
    // The load is cancelled before the plots go. With logOnMap false, ShownFilter passes nothing,
    // so the table keeps its rows but shows none.
    loader->Cancel();
    logOnMap = false;
    plotter->ClearPlots();
    ApplyFilter();
    statusBar()->clearMessage();
}

void TMapMain::MapMouseMove(double latitude, double longitude) {
    ui->MouseGridSquareEdit->setText(QString::fromStdString(LatLonToGrid(latitude, longitude)));
    ShowPointerLatLon(latitude, longitude);
}

void TMapMain::ShowPointerLatLon(double latitude, double longitude) {
    char text[64];
    // Six decimals with a width of at least 4; the 64-byte buffer holds any double printed this
    // way.
    std::snprintf(text, sizeof text, "%4.6f", latitude);
    ui->LatEdit->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%4.6f", longitude);
    ui->LonEdit->setText(QString::fromLatin1(text));
}

void TMapMain::MapDblClick(double latitude, double longitude) {
    ui->MapDxGridEdit->setText(QString::fromStdString(LatLonToGrid(latitude, longitude)));
}

void TMapMain::MapGetZoomLevel(double zoomLevel) {
    // Half a level below the answer: 12 becomes 11.5.
    map->SetZoomLevel(zoomLevel + -0.5f);
}

void TMapMain::ShowAbout() {
    if (!about)
        about = new TSplashScreenDlg(this);
    about->ShowOverParent();
}

void TMapMain::ExportMapClick() {
    // The throw reaches Guarded through GuardedSlot, so the message appears in the error box.
    if (loader->IsRunning())
        throw std::runtime_error("The log is still loading: export it once it is drawn, or press "
                                 "Esc to stop the load and export what is drawn.");
    const QFileInfo log(lastLogPath);
    const bool noLog = lastLogPath.isEmpty();
    const QString path = AskExportPath(
        this, log.dir().filePath(noLog ? QStringLiteral("map") : log.completeBaseName()));
    if (path.isEmpty())
        return;
    const QString document = noLog ? QStringLiteral("Plot Tesserin") : log.fileName();
    // The map view is grabbed through the callback, only when ExportMap calls it.
    ExportMap(*map, path, document.toStdString(), [this] { return GrabMapView(*mapView); },
              {&plotter->Contacts(), plotter->Countries()});
    ShowStatus(tr("Map exported to %1").arg(QDir::toNativeSeparators(path)));
}

void TMapMain::ShowStatus(const QString& text) {
    statusBar()->showMessage(text);
}

bool TMapMain::eventFilter(QObject* watched, QEvent* event) {
    // A click past the typed letters of the masked DX entry would put the cursor among blanks,
    // where the letters then typed are lost: it goes to the first empty place instead.
    if (watched == ui->MapDxGridEdit && event->type() == QEvent::MouseButtonRelease) {
        QLineEdit* entry = ui->MapDxGridEdit;
        // The text's length is where the first unfilled place begins.
        const int firstEmpty = static_cast<int>(entry->text().size());
        if (entry->cursorPosition() > firstEmpty && !entry->hasSelectedText())
            entry->setCursorPosition(firstEmpty);
    }
    // The event always goes on to the base class; it is never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void TMapMain::dragEnterEvent(QDragEnterEvent* event) {
    // Any list of URLs is accepted here; dropEvent then checks that the first is a local file.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMapMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first URL is loaded. Guarded shows a failed read in the error box, because this
    // handler is not a GuardedSlot.
    Guarded(this, [&] { LoadLog(urls.first().toLocalFile()); });
}
