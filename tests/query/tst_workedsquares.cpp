/*
 * Checks WorkedSquares against the fixed table of QuestionsLog. Each data row sets a
 * confirmed-only flag and an optional band, and squares() turns them into a ContactFilter and runs
 * the query. It then flattens every returned WorkedSquare into one line of text, so a single list
 * comparison checks the squares, their order and their fields.
 */
#include "QuestionsLog.h"
#include "query/WorkedSquares.h"

#include <QtTest>

class TestWorkedSquares : public QObject {
    Q_OBJECT
private slots:
    void squares_data();
    void squares();
};

void TestWorkedSquares::squares_data() {
    // Each row gives the filter inputs; an empty band means no band filter, as squares() shows.
    QTest::addColumn<bool>("confirmedOnly");
    QTest::addColumn<QString>("band");
    // "SQUARE contacts confirmed bands south west", by square.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("every contact") << false << "" << QStringList{
        "BL11 1 0 20M 21 -158",
        "FN30 1 1 6M 40 -74",
        "FN31 3 1 20M,6M,2M 41 -74",
        "FN32 2 0 20M,2M 42 -74",
        "FN40 1 1 6M 40 -72",
        "FN41 1 1 6M 41 -72",
        "FN42 2 2 40M,20M 42 -72",
        "JN88 1 1 2M 48 16",
        "JO62 1 1 40M 52 12",
        "PM95 1 0 15M 35 138",
        "QF56 1 0 10M -34 150",
    };
    // Only confirmed contacts count here. BL11, FN32, PM95 and QF56 have none and vanish, and FN31
    // drops from 3 contacts on three bands to 1 on 6M.
    QTest::newRow("confirmed") << true << "" << QStringList{
        "FN30 1 1 6M 40 -74",
        "FN31 1 1 6M 41 -74",
        "FN40 1 1 6M 40 -72",
        "FN41 1 1 6M 41 -72",
        "FN42 2 2 40M,20M 42 -72",
        "JN88 1 1 2M 48 16",
        "JO62 1 1 40M 52 12",
    };
    // K1BOR's square FN32aa is also in its VUCC squares: FN32 counts once.
    QTest::newRow("20m") << false << "20M" << QStringList{
        "BL11 1 0 20M 21 -158",
        "FN31 1 0 20M 41 -74",
        "FN32 1 0 20M 42 -74",
        "FN42 1 1 20M 42 -72",
    };
    // A band that matches nothing yields an empty list, not squares with zero counts.
    QTest::newRow("a band without squares") << false << "80M" << QStringList{};
}

void TestWorkedSquares::squares() {
    QFETCH(bool, confirmedOnly);
    QFETCH(QString, band);
    QFETCH(QStringList, expected);

    // Static, so the log is built once and shared by every data row.
    static const QuestionsLog log;
    ContactFilter filter;
    filter.ConfirmedOnly = confirmedOnly;
    // Bands keeps its default unless a band is given, so an empty string means every band.
    if (!band.isEmpty())
        filter.Bands = {band.toStdString()};
    QStringList got;
    for (const WorkedSquare& square : WorkedSquares(log.Table, filter)) {
        QStringList bands;
        for (const std::string& name : square.Bands)
            bands << QString::fromStdString(name);
        // Same field order as the expected strings: square, contacts, confirmed, bands, South,
        // West.
        got << QString("%1 %2 %3 %4 %5 %6")
                   .arg(QString::fromStdString(square.Square))
                   .arg(square.Contacts)
                   .arg(square.Confirmed)
                   .arg(bands.join(','))
                   .arg(square.South)
                   .arg(square.West);
    }
    // Whole-list comparison also catches extra, missing or reordered squares.
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestWorkedSquares)
#include "tst_workedsquares.moc"
