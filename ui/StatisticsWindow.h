#pragma once

#include "query/Statistics.h"
#include "ui/BandModeCounts.h"
#include "ui/StatisticsTables.h"

#include <QDialog>

class QTableWidget;
class QTabWidget;
class YearBars;

// The statistics of the contacts that pass the filters, in tables and a chart of the years.
// It keeps its own copy of the numbers, so a new log may replace the table it was computed from.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsWindow(QWidget* parent);

    // Fills the window and brings it to the front.
    void Show(const Statistics& statistics, const BandModeCounts& bandModes);
    // The numbers anew, leaving the window where it is: the filters change them while the
    // user types in the main window.
    void SetStatistics(const Statistics& statistics, const BandModeCounts& bandModes);

    QString CsvText() const;
    // Throws std::runtime_error naming the file when it cannot be written.
    void SaveCsv(const QString& path) const;

    QTableWidget* SummaryTable() const { return summary; }
    QTableWidget* BandsAndModesTable() const { return bandsAndModes; }
    QTableWidget* BandsTable() const { return bands; }
    QTableWidget* ContinentsTable() const { return continents; }
    YearBars* Years() const { return years; }

private:
    void Copy();
    void SaveCsvAs();
    QTableWidget* AddTable(QTabWidget* tabs, const QString& tabName);

    StatisticsTables tables;
    QTableWidget *summary, *bandsAndModes, *bands, *continents;
    YearBars* years;
};
