/*
 * Shows the statistics in four read-only table tabs and a YearBars chart of the years. It can copy
 * them to the clipboard as tab-separated text and save them as CSV. SetStatistics rebuilds the
 * stored tables before filling the views, so the copied and saved text matches what the tabs show.
 */
#include "ui/StatisticsWindow.h"

#include "export/OutputFile.h"
#include "ui/HandlerGuard.h"
#include "ui/YearBars.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// clear() drops the old items and header labels first. The column count follows the header, so a
// row shorter than the header leaves its last cells empty.
void Fill(QTableWidget* view, const StatisticsTable& table) {
    view->clear();
    view->setColumnCount(static_cast<int>(table.Header.size()));
    view->setRowCount(static_cast<int>(table.Rows.size()));
    view->setHorizontalHeaderLabels(table.Header);
    for (int row = 0; row < table.Rows.size(); ++row)
        for (int column = 0; column < table.Rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(table.Rows[row][column]);
            // Counts line up on the right, as numbers do; the first column names the row.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            view->setItem(row, column, item);
        }
    view->resizeColumnsToContents();
}

} // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Statistics"));
    setModal(false);
    resize(640, 480);

    auto* tabs = new QTabWidget(this);
    summary = AddTable(tabs, QStringLiteral("S&ummary"));
    bandsAndModes = AddTable(tabs, QStringLiteral("Bands and &modes"));
    bands = AddTable(tabs, QStringLiteral("&Bands"));
    continents = AddTable(tabs, QStringLiteral("C&ontinents"));
    // The Years tab holds the chart, not a table, so the Years table appears only in the copied
    // and saved text.
    years = new YearBars(tabs);
    tabs->addTab(years, QStringLiteral("&Years"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("Co&py"), QDialogButtonBox::ActionRole);
    QPushButton* save =
        buttons->addButton(QStringLiteral("&Save as CSV…"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, GuardedSlot(this, &StatisticsWindow::Copy));
    connect(save, &QPushButton::clicked, this, GuardedSlot(this, &StatisticsWindow::SaveCsvAs));
    // Close emits rejected, and closing hides this non-modal dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

// Each table is read-only, has no row numbers and alternates row colours. The tab widget becomes
// its parent.
QTableWidget* StatisticsWindow::AddTable(QTabWidget* tabs, const QString& tabName) {
    auto* table = new QTableWidget(tabs);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    tabs->addTab(table, tabName);
    return table;
}

void StatisticsWindow::Show(const Statistics& statistics, const BandModeCounts& bandModes) {
    SetStatistics(statistics, bandModes);
    show();
    raise();
    activateWindow();
}

void StatisticsWindow::SetStatistics(const Statistics& statistics,
                                     const BandModeCounts& bandModes) {
    // The tables are kept because Copy and CsvText read them later, after the caller's statistics
    // may be gone.
    tables = MakeStatisticsTables(statistics, bandModes);
    Fill(summary, tables.Summary);
    Fill(bandsAndModes, tables.BandsAndModes);
    Fill(bands, tables.Bands);
    Fill(continents, tables.Continents);
    years->SetYears(statistics.Years);
}

QString StatisticsWindow::CsvText() const {
    return TablesText(tables, QLatin1Char(','));
}

void StatisticsWindow::SaveCsv(const QString& path) const {
    // The path and the text go to WriteOutputFile as std::string via toStdString, which gives
    // UTF-8. Any error it raises reaches the caller.
    WriteOutputFile(path.toStdString(), CsvText().toStdString());
}

void StatisticsWindow::Copy() {
    QApplication::clipboard()->setText(TablesText(tables, QLatin1Char('\t')));
}

void StatisticsWindow::SaveCsvAs() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as CSV"),
                                                      QStringLiteral("statistics.csv"),
                                                      QStringLiteral("CSV (*.csv);;Any (*)"));
    // An empty path means the chooser was cancelled, so nothing is written.
    if (!path.isEmpty())
        SaveCsv(path);
}
