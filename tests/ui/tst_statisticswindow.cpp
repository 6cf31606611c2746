/*
 * Tests the statistics window against a fixed log: its band-and-mode, summary, band and continent
 * tables, the CSV text, the Copy button, the year bar chart, the empty state, the quoting of log
 * text and saving to a file. Most tests build a QuestionsStatistics fixture, pass its numbers to
 * StatisticsWindow::Show and then read the window's tables or text. Show has to come before any
 * table is read, and a later Show replaces everything an earlier one filled in. The filter and
 * table-text helpers are also called directly, without a window.
 */
#include "../query/QuestionsLog.h"
#include "query/Statistics.h"
#include "ui/BandModeCounts.h"
#include "ui/StatisticsTables.h"
#include "ui/StatisticsWindow.h"
#include "ui/YearBars.h"

#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// A table's row as one line of its cells, for comparing whole rows.
QString RowText(const QTableWidget* table, int row) {
    // A missing item gives an empty cell rather than failing, so a short row still shows up as a
    // comparable line.
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells.join(QLatin1Char(','));
}

// Reads the header item of every column without a null check, so the table must have a header item
// for each column.
QString HeaderText(const QTableWidget* table) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << table->horizontalHeaderItem(column)->text();
    return cells.join(QLatin1Char(','));
}

// The statistics of questions.adi, every contact, the way the main window asks for them.
struct QuestionsStatistics {
    // Log is declared before Numbers, so it is built first; the lambda captures this and reads
    // Log.Table, which would break if the members were reordered.
    QuestionsLog Log;
    // The empty filter passes every contact, and the lambda gives each row's distance in km from
    // MadeUpKm.
    Statistics Numbers =
        ComputeStatistics(Log.Table, {}, &Log.Countries,
                          [this](ContactTable::Row row) { return MadeUpKm(Log.Table, row); });
    BandModeCounts BandModes = CountBandModes(Log.Table, {});
};

// The sections are separated by a blank line, and each has a title line, a header line and its
// rows. The band rows of the Total column add up to 1+2+4+1+1+1+2 = 12, yet Total is 13, because
// one contact has no band or mode; the continents (2+3+5+2) and years (4+8) also come to 12.
const char* const kQuestionsCsv = "Summary\n"
                                  "Item,Value\n"
                                  "Contacts,13\n"
                                  "Placed,12\n"
                                  "Squares,11\n"
                                  "DXCC entities,7\n"
                                  "Farthest call,VK2ABC\n"
                                  "Farthest square,QF56OD\n"
                                  "Farthest distance (km),16612.4\n"
                                  "\n"
                                  "Contacts per band and mode\n"
                                  "Band,CW,FM,FT8,MFSK,SSB,Total\n"
                                  "80M,1,0,0,0,0,1\n"
                                  "40M,2,0,0,0,0,2\n"
                                  "20M,0,0,2,1,1,4\n"
                                  "15M,0,0,0,1,0,1\n"
                                  "10M,0,0,1,0,0,1\n"
                                  "6M,0,0,0,0,1,1\n"
                                  "2M,0,1,1,0,0,2\n"
                                  "Total,3,1,4,2,2,13\n"
                                  "\n"
                                  "Bands\n"
                                  "Band,Contacts,Squares,DXCC,Confirmed DXCC\n"
                                  "80M,1,0,1,1\n"
                                  "40M,2,2,2,2\n"
                                  "20M,4,4,3,1\n"
                                  "15M,1,1,0,0\n"
                                  "10M,1,1,1,0\n"
                                  "6M,1,4,1,1\n"
                                  "2M,2,3,2,1\n"
                                  "\n"
                                  "Continents\n"
                                  "Continent,Contacts\n"
                                  "AS,2\n"
                                  "EU,3\n"
                                  "NA,5\n"
                                  "OC,2\n"
                                  "\n"
                                  "Years\n"
                                  "Year,Contacts\n"
                                  "2023,4\n"
                                  "2024,8\n";

} // namespace

// Each slot with a _data partner runs once for every row that partner adds.
class TestStatisticsWindow : public QObject {
    Q_OBJECT
private slots:
    void bandsAndModes_data();
    void bandsAndModes();
    void filteredBandModes_data();
    void filteredBandModes();
    void bands_data();
    void bands();
    void csv();
    void copy();
    void yearBars();
    void noContacts();
    void textFromTheLog_data();
    void textFromTheLog();
    void saveCsv_data();
    void saveCsv();
};

// Checks the first row, a middle row, the last band row and the Total row; eight rows are the
// seven bands plus Total.
void TestStatisticsWindow::bandsAndModes_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cells");
    QTest::newRow("lowest band first") << 0 << "80M,1,0,0,0,0,1";
    QTest::newRow("a band of several modes") << 2 << "20M,0,0,2,1,1,4";
    QTest::newRow("highest band last") << 6 << "2M,0,1,1,0,0,2";
    QTest::newRow("totals, a contact without band or mode included") << 7 << "Total,3,1,4,2,2,13";
}

// Show makes the window visible and non-modal, with the title "Statistics".
void TestStatisticsWindow::bandsAndModes() {
    QFETCH(int, row);
    QFETCH(QString, cells);
    const QuestionsStatistics questions;
    StatisticsWindow window(nullptr);
    window.Show(questions.Numbers, questions.BandModes);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Statistics"));
    QVERIFY(!window.isModal());
    const QTableWidget* table = window.BandsAndModesTable();
    QCOMPARE(HeaderText(table), QStringLiteral("Band,CW,FM,FT8,MFSK,SSB,Total"));
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(RowText(table, row), cells);
}

// An empty band or mode list puts no limit on that field, and PassesNothing empties the result
// whatever the lists hold. FT4 is counted under MFSK, giving one contact each on 15M and 20M.
void TestStatisticsWindow::filteredBandModes_data() {
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<bool>("passesNothing");
    QTest::addColumn<QString>("cells");
    QTest::newRow("one band") << QStringList{"20M"} << QStringList{} << false
                              << "20M FT8 2, 20M MFSK 1, 20M SSB 1";
    QTest::newRow("a mode group") << QStringList{} << QStringList{"CW"} << false
                                  << "40M CW 2, 80M CW 1";
    QTest::newRow("a submode, counted under its mode")
        << QStringList{} << QStringList{"FT4"} << false << "15M MFSK 1, 20M MFSK 1";
    QTest::newRow("nothing passes") << QStringList{} << QStringList{} << true << "";
}

// The result is walked in its own key order, so "40M" comes before "80M" here, while the window
// lists bands from lowest to highest.
void TestStatisticsWindow::filteredBandModes() {
    QFETCH(QStringList, bands);
    QFETCH(QStringList, modes);
    QFETCH(bool, passesNothing);
    QFETCH(QString, cells);
    const QuestionsLog log;
    ContactFilter filter;
    for (const QString& band : bands)
        filter.Bands.push_back(band.toStdString());
    for (const QString& mode : modes)
        filter.Modes.push_back(mode.toStdString());
    filter.PassesNothing = passesNothing;
    QStringList counted;
    for (const auto& [band, byMode] : CountBandModes(log.Table, filter))
        for (const auto& [mode, contacts] : byMode)
            counted << QStringLiteral("%1 %2 %3")
                           .arg(QString::fromStdString(band), QString::fromStdString(mode))
                           .arg(contacts);
    QCOMPARE(counted.join(QStringLiteral(", ")), cells);
}

// The summary rows are Contacts 0, Placed 1, Squares 2, DXCC 3, Farthest call 4, Farthest square 5
// and Farthest distance 6.
void TestStatisticsWindow::bands_data() {
    QTest::addColumn<int>("table"); // 0 summary, 1 bands, 2 continents
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cells");
    // A band can have more squares than contacts: on 6M, one contact with several VUCC grids
    // counts 4 squares.
    QTest::newRow("squares and entities of a band") << 1 << 2 << "20M,4,4,3,1";
    QTest::newRow("squares of VUCC grids") << 1 << 5 << "6M,1,4,1,1";
    QTest::newRow("a continent") << 2 << 2 << "NA,5";
    QTest::newRow("farthest call") << 0 << 4 << "Farthest call,VK2ABC";
    QTest::newRow("farthest distance") << 0 << 6 << "Farthest distance (km),16612.4";
}

void TestStatisticsWindow::bands() {
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(QString, cells);
    const QuestionsStatistics questions;
    StatisticsWindow window(nullptr);
    window.Show(questions.Numbers, questions.BandModes);
    const QTableWidget* tables[] = {window.SummaryTable(), window.BandsTable(),
                                    window.ContinentsTable()};
    QCOMPARE(RowText(tables[table], row), cells);
}

// The whole text has to match, including the newline after the last year row.
void TestStatisticsWindow::csv() {
    const QuestionsStatistics questions;
    StatisticsWindow window(nullptr);
    window.Show(questions.Numbers, questions.BandModes);
    QCOMPARE(window.CsvText(), QString::fromUtf8(kQuestionsCsv));
}

// The button is found by its text with the '&' mnemonic markers removed, and the clipboard is
// cleared first so an old value cannot pass the check.
void TestStatisticsWindow::copy() {
    const QuestionsStatistics questions;
    StatisticsWindow window(nullptr);
    window.Show(questions.Numbers, questions.BandModes);
    QPushButton* copy = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Copy"))
            copy = button;
    QVERIFY(copy);
    QGuiApplication::clipboard()->clear();
    copy->click();
    // The copied text is the CSV with tabs for commas; swapping every comma works only because no
    // cell in this log holds one.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromUtf8(kQuestionsCsv).replace(QLatin1Char(','), QLatin1Char('\t')));
}

// Contacts is 2+8+6 = 16, and the years 2021 to 2023 have no entry, so no bar.
void TestStatisticsWindow::yearBars() {
    Statistics statistics;
    statistics.Contacts = 16;
    statistics.Years = {{2019, 2}, {2020, 8}, {2024, 6}};
    StatisticsWindow window(nullptr);
    window.Show(statistics, {});
    YearBars* bars = window.Years();
    QCOMPARE(bars->BarCount(), 3);
    // Bar geometry depends on the widget's size, so the widget is sized before any rectangle is
    // read.
    bars->resize(400, 300);
    const QRect first = bars->BarRect(2019), most = bars->BarRect(2020), last = bars->BarRect(2024);
    QVERIFY(first.right() < most.left() && most.right() < last.left());
    // Heights follow the counts 2 < 6 < 8, and every bar sits on the same bottom edge.
    QVERIFY(first.height() < last.height() && last.height() < most.height());
    QCOMPARE(first.bottom(), most.bottom());
    QVERIFY(bars->rect().contains(most));
    QVERIFY(bars->BarRect(2021).isNull());

    // Bars follow the widget's size.
    bars->resize(800, 600);
    QVERIFY(bars->BarRect(2020).height() > most.height());
    QVERIFY(bars->BarRect(2024).left() > last.left());
    QVERIFY(!bars->grab().isNull());
}

// With no farthest contact, the summary drops its three farthest rows and keeps four. The
// band-and-mode table has no mode columns, leaving Band and Total and a single Total row.
void TestStatisticsWindow::noContacts() {
    StatisticsWindow window(nullptr);
    window.Show({}, {});
    QCOMPARE(RowText(window.SummaryTable(), 0), QStringLiteral("Contacts,0"));
    QCOMPARE(window.SummaryTable()->rowCount(), 4); // no farthest contact
    QCOMPARE(HeaderText(window.BandsAndModesTable()), QStringLiteral("Band,Total"));
    QCOMPARE(window.BandsAndModesTable()->rowCount(), 1);
    QCOMPARE(RowText(window.BandsAndModesTable(), 0), QStringLiteral("Total,0"));
    QCOMPARE(window.BandsTable()->rowCount(), 0);
    QCOMPARE(window.ContinentsTable()->rowCount(), 0);
    QCOMPARE(window.Years()->BarCount(), 0);
    QVERIFY(!window.Years()->grab().isNull());
    // An empty Years section still writes its title and header.
    QVERIFY(window.CsvText().endsWith(QStringLiteral("Years\nYear,Contacts\n")));

    // A new log's numbers replace the old ones.
    const QuestionsStatistics questions;
    // Filling the window first and then showing empty numbers checks that the old rows and bars
    // are cleared, not just left behind.
    window.Show(questions.Numbers, questions.BandModes);
    window.Show({}, {});
    QCOMPARE(window.BandsTable()->rowCount(), 0);
    QCOMPARE(window.Years()->BarCount(), 0);
}

void TestStatisticsWindow::textFromTheLog_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");
    // In CSV, a cell holding a comma, quote or tab is wrapped in quotes, with each quote doubled:
    // A,"B"<tab>C becomes "A,""B""<tab>C".
    QTest::newRow("CSV quotes") << ","
                                << "Farthest call,\"A,\"\"B\"\"\tC\"";
    // Tab-separated text turns the tab inside the cell into a space and leaves the comma and
    // quotes as they are.
    QTest::newRow("tab-separated text has no stray tab") << "\t"
                                                         << "Farthest call\tA,\"B\" C";
}

void TestStatisticsWindow::textFromTheLog() {
    QFETCH(QString, separator);
    QFETCH(QString, line);
    Statistics statistics;
    // The first field is the text shown on the Farthest call row; it holds a comma, quotes and a
    // tab.
    statistics.Farthest = FarthestContact{"A,\"B\"\tC", "", 1};
    // The separator column holds one character, and only that first character is passed on.
    const QString text = TablesText(MakeStatisticsTables(statistics, {}), separator.at(0));
    QVERIFY2(text.contains(line + QLatin1Char('\n')), qPrintable(text));
}

// The second row names a folder that does not exist, so the write has to fail.
void TestStatisticsWindow::saveCsv_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << "statistics.csv" << true;
    QTest::newRow("folder missing") << "missing/statistics.csv" << false;
}

// QTemporaryDir removes the folder and its file when the test returns.
void TestStatisticsWindow::saveCsv() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    const QuestionsStatistics questions;
    StatisticsWindow window(nullptr);
    window.Show(questions.Numbers, questions.BandModes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    try {
        // A failed write throws std::runtime_error, and its message has to name the path; the
        // return skips reading a file that was never written.
        window.SaveCsv(path);
        QVERIFY(written);
    } catch (const std::runtime_error& error) {
        QVERIFY2(!written, error.what());
        QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString::fromUtf8(kQuestionsCsv));
}

// QTEST_MAIN creates the application that the widgets and the clipboard need, and the moc include
// is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
