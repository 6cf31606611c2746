/*
 * Exercises the contacts table model and its view, using the fixed rows of a questions log and
 * some tables built inside the tests. Each test builds a fresh model and refreshes it from the
 * shared log's table with a filter, the country table and a placement rule, then reads display
 * text through index(). The model keeps a map from its rows to table rows: TableRow reads it and
 * ModelRow inverts it. Sorting, sort(-1), the search text and the filter change only that map. The
 * view tests drive selection from both sides: a selection made in code must stay silent, and one
 * made in the table must signal the contact's table row.
 */
#include "../query/QuestionsLog.h"
#include "ui/ContactsModel.h"
#include "ui/ContactsView.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <string>
#include <string_view>

namespace {

// Rows of questions.adi, in the log's order.
enum LogRow : ContactTable::Row {
    K1ABC,
    DL1XYZ,
    JA1ZZZ,
    VK2ABC,
    W1VUC,
    N1VUC,
    K1BOR,
    G4XYZ,
    UA9XX,
    ZZ9ZZ,
    OE1ABC,
    KH6ABC,
    K1ABC_40M
};

// Reads one column's display text in the model's current row order, so the result shows the effect
// of sorting and searching.
QStringList ColumnTexts(const ContactsModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Values in `order`, every empty one after the rest.
void VerifyOrdered(const QStringList& texts, bool numeric, Qt::SortOrder order) {
    // Numeric columns compare as numbers, because as text "283" would sort before "47".
    const auto before = [&](const QString& a, const QString& b) {
        return numeric ? a.toDouble() < b.toDouble() : a < b;
    };
    // Ties pass, because each check only asks that the later value is not strictly before the
    // earlier one. An empty b is skipped whatever precedes it. A non-empty b after an empty a
    // fails, which keeps all empties at the end in both orders.
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const QString &a = texts[i - 1], &b = texts[i];
        if (b.isEmpty())
            continue;
        QVERIFY2(!a.isEmpty(), qPrintable(QStringLiteral("empty before ") + b));
        QVERIFY2(order == Qt::AscendingOrder ? !before(b, a) : !before(a, b),
                 qPrintable(a + QStringLiteral(" then ") + b));
    }
}

} // namespace

class TestContactsModel : public QObject {
    Q_OBJECT
private:
    // One fixture shared by every slot of this test object; each test builds its own model over
    // it.
    QuestionsLog log;

    // Refreshes with the grid-square rule and, by default, an empty filter, which the "no filter"
    // row shows lets all 13 rows through.
    void Show(ContactsModel& model, const ContactFilter& filter = {}) {
        model.Refresh(log.Table, filter, &log.Countries, PlacementRule::GridSquare);
    }

private slots:
    void rowsPassTheFilter_data() {
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<bool>("confirmedOnly");
        QTest::addColumn<int>("rows");
        QTest::newRow("no filter") << QStringList() << false << 13;
        QTest::newRow("20 m") << QStringList{"20M"} << false << 4;
        QTest::newRow("confirmed 40 m") << QStringList{"40M"} << true << 2;
        QTest::newRow("no such band") << QStringList{"23CM"} << false << 0;
    }
    void rowsPassTheFilter() {
        QFETCH(QStringList, bands);
        QFETCH(bool, confirmedOnly);
        QFETCH(int, rows);
        ContactFilter filter;
        for (const QString& band : bands)
            filter.Bands.push_back(band.toStdString());
        filter.ConfirmedOnly = confirmedOnly;
        ContactsModel model;
        Show(model, filter);
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.columnCount(), int(ContactsModel::ColumnCount));
        // Besides the count, every shown row must pass the same filter when that filter is checked
        // directly against the table row it maps to.
        for (int row = 0; row < model.rowCount(); ++row)
            QVERIFY(filter.Matches(log.Table, model.TableRow(row)));
    }

    void cells_data() {
        QTest::addColumn<uint>("tableRow");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // Each row names a table row and a column; an empty text expects the cell to show nothing.
        QTest::newRow("call") << uint(DL1XYZ) << int(ContactsModel::CallColumn) << "DL1XYZ";
        QTest::newRow("date") << uint(K1ABC) << int(ContactsModel::DateColumn) << "2023-01-15";
        QTest::newRow("no date") << uint(ZZ9ZZ) << int(ContactsModel::DateColumn) << "";
        QTest::newRow("time") << uint(JA1ZZZ) << int(ContactsModel::TimeColumn) << "00:30:00";
        QTest::newRow("no time") << uint(ZZ9ZZ) << int(ContactsModel::TimeColumn) << "";
        QTest::newRow("band") << uint(DL1XYZ) << int(ContactsModel::BandColumn) << "40M";
        QTest::newRow("band of FREQ") << uint(KH6ABC) << int(ContactsModel::BandColumn) << "20M";
        QTest::newRow("mode") << uint(DL1XYZ) << int(ContactsModel::ModeColumn) << "CW";
        QTest::newRow("submode") << uint(JA1ZZZ) << int(ContactsModel::ModeColumn) << "MFSK/FT4";
        QTest::newRow("grid") << uint(DL1XYZ) << int(ContactsModel::GridColumn) << "JO62QM";
        QTest::newRow("country of DXCC")
            << uint(K1ABC) << int(ContactsModel::CountryColumn) << "United States";
        QTest::newRow("country of call")
            << uint(DL1XYZ) << int(ContactsModel::CountryColumn) << "Fed. Rep. of Germany";
        QTest::newRow("no country") << uint(ZZ9ZZ) << int(ContactsModel::CountryColumn) << "";
        QTest::newRow("distance") << uint(K1BOR) << int(ContactsModel::DistanceColumn) << "109";
        QTest::newRow("not placed") << uint(G4XYZ) << int(ContactsModel::DistanceColumn) << "";
        QTest::newRow("bearing") << uint(DL1XYZ) << int(ContactsModel::BearingColumn) << "47";
        QTest::newRow("bearing west") << uint(KH6ABC) << int(ContactsModel::BearingColumn) << "283";
        QTest::newRow("QSL") << uint(K1ABC) << int(ContactsModel::QslColumn) << "Y (QSL)";
        QTest::newRow("LoTW") << uint(DL1XYZ) << int(ContactsModel::QslColumn) << "Y (LoTW)";
        QTest::newRow("QSL N") << uint(VK2ABC) << int(ContactsModel::QslColumn) << "";
    }
    void cells() {
        QFETCH(uint, tableRow);
        QFETCH(int, column);
        QFETCH(QString, text);
        ContactsModel model;
        Show(model);
        // ModelRow turns a table row into its current model row and gives -1 for a row that is not
        // shown. The test therefore stops here before index() could be given a bad row.
        const int row = model.ModelRow(tableRow);
        QVERIFY(row >= 0);
        QCOMPARE(model.index(row, column).data().toString(), text);
    }

    void gridSquareWithExtension() {
        ContactTable table;
        AdifRecord record;
        record.Set(AdifField::Call, "K1EXT");
        record.Set(AdifField::GridSquare, "FN31pr12");
        record.Set(AdifField::GridSquareExt, "ab");
        // Append takes FN31pr as its second argument. The contact lies inside that subsquare, so
        // the distance cell below shows 0.
        table.Append(record, "FN31pr", "W1AW");
        ContactsModel model;
        // No country table is passed, and with grid-square placement the model still fills the
        // grid and distance cells.
        model.Refresh(table, {}, nullptr, PlacementRule::GridSquare);
        // The square and its extension are joined and upper-cased: FN31pr12 plus ab shows as
        // FN31PR12AB.
        QCOMPARE(model.index(0, ContactsModel::GridColumn).data().toString(), "FN31PR12AB");
        QCOMPARE(model.index(0, ContactsModel::DistanceColumn).data().toString(), "0");
    }

    void sorts_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("first");
        const auto up = Qt::AscendingOrder, down = Qt::DescendingOrder;
        QTest::newRow("call up") << int(ContactsModel::CallColumn) << up << false << "DL1XYZ";
        QTest::newRow("call down") << int(ContactsModel::CallColumn) << down << false << "ZZ9ZZ";
        // Sorting dates up starts at K1ABC. Sorting down starts at G4XYZ, not ZZ9ZZ, because the
        // contact without a date stays last in both orders.
        QTest::newRow("date up") << int(ContactsModel::DateColumn) << up << false << "K1ABC";
        QTest::newRow("date down") << int(ContactsModel::DateColumn) << down << false << "G4XYZ";
        QTest::newRow("distance up") << int(ContactsModel::DistanceColumn) << up << true << "K1ABC";
        QTest::newRow("distance down")
            << int(ContactsModel::DistanceColumn) << down << true << "VK2ABC";
        QTest::newRow("bearing up") << int(ContactsModel::BearingColumn) << up << true << "DL1XYZ";
        // As text "Y (QSL)" ranks above "Y (LoTW)" because Q follows L, so K1ABC leads the
        // descending QSL order.
        QTest::newRow("QSL down") << int(ContactsModel::QslColumn) << down << false << "K1ABC";
    }
    void sorts() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(bool, numeric);
        QFETCH(QString, first);
        ContactsModel model;
        Show(model);
        model.sort(column, order);
        QCOMPARE(model.rowCount(), 13);
        QCOMPARE(model.index(0, ContactsModel::CallColumn).data().toString(), first);
        VerifyOrdered(ColumnTexts(model, column), numeric, order);
        // Dates sort with their times: the two contacts of 2024-02 in the order of the day.
        if (column == ContactsModel::DateColumn) {
            const QStringList calls = ColumnTexts(model, ContactsModel::CallColumn);
            QCOMPARE(calls.indexOf("W1VUC") < calls.indexOf("N1VUC"), order == Qt::AscendingOrder);
        }
        // Column -1 drops the sort, after which every model row must map back to the same table
        // row, which is the log's order.
        model.sort(-1);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.TableRow(row), ContactTable::Row(row));
    }

    void searchNarrowsTheFilter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("calls");
        // Search ignores case and surrounding spaces and matches anywhere in the call. K1ABC
        // appears twice because two log rows share that call.
        QTest::newRow("any case") << "k1"
                                  << "" << QStringList{"K1ABC", "K1BOR", "K1ABC"};
        QTest::newRow("with a band") << " K1 "
                                     << "20M" << QStringList{"K1ABC", "K1BOR"};
        QTest::newRow("none") << "XX9"
                              << "" << QStringList{};
        // An empty search narrows nothing, so the band filter alone picks G4XYZ.
        QTest::newRow("empty") << ""
                               << "80M" << QStringList{"G4XYZ"};
    }
    void searchNarrowsTheFilter() {
        QFETCH(QString, search);
        QFETCH(QString, band);
        QFETCH(QStringList, calls);
        ContactFilter filter;
        if (!band.isEmpty())
            filter.Bands.push_back(band.toStdString());
        ContactsModel model;
        // The search is set before Refresh and still applies after it, so it is model state that
        // survives a refresh.
        model.SetSearch(search);
        Show(model, filter);
        QCOMPARE(ColumnTexts(model, ContactsModel::CallColumn), calls);
    }

    void viewSearchesAndSelects() {
        ContactsView view;
        view.Model().Refresh(log.Table, {}, &log.Countries, PlacementRule::GridSquare);
        QCOMPARE(view.SearchField()->placeholderText(), "Search calls");
        QVERIFY(view.SearchField()->isClearButtonEnabled());
        QSignalSpy selected(&view, &ContactsView::contactSelected);

        // The view sorts through its model, so SelectContact must find G4XYZ by its table row
        // whatever the display order is.
        view.Table()->sortByColumn(ContactsModel::CallColumn, Qt::AscendingOrder);
        view.SelectContact(G4XYZ);
        const auto currentCall = [&] {
            return view.Table()->currentIndex().siblingAtColumn(0).data().toString();
        };
        QCOMPARE(currentCall(), "G4XYZ");
        QCOMPARE(selected.count(), 0); // no echo back to the map

        // A sort keeps the same contact selected.
        view.Table()->sortByColumn(ContactsModel::DateColumn, Qt::DescendingOrder);
        // G4XYZ leads the descending date order, so the current row becomes 0: the selection moved
        // with the contact.
        QCOMPARE(view.Table()->currentIndex().row(), 0);
        QCOMPARE(currentCall(), "G4XYZ");

        // Selecting a row in the table is what emits contactSelected, and the signal carries the
        // table row as a 32-bit unsigned value.
        view.Table()->selectRow(view.Model().ModelRow(VK2ABC));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.takeFirst().at(0).value<std::uint32_t>(), std::uint32_t(VK2ABC));

        // Five calls contain abc in any case: K1ABC twice, VK2ABC, OE1ABC and KH6ABC.
        view.SearchField()->setText("abc");
        QCOMPARE(view.Model().rowCount(), 5);
        view.SelectContact(G4XYZ); // hidden by the search: nothing happens
        QVERIFY(!view.Table()->selectionModel()->hasSelection());
        view.SelectContact(OE1ABC);
        QCOMPARE(currentCall(), "OE1ABC");
        QCOMPARE(selected.count(), 0);
    }

    void emptyTable() {
        ContactsModel model;
        // Both a never-refreshed model and one refreshed from an empty table must accept sorting
        // and searching and keep their header text.
        QCOMPARE(model.rowCount(), 0);
        model.sort(ContactsModel::CallColumn);
        const ContactTable empty;
        model.Refresh(empty, {}, nullptr, PlacementRule::EveryContact);
        model.SetSearch("K1");
        model.sort(ContactsModel::DistanceColumn, Qt::DescendingOrder);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.ModelRow(0), -1);
        QCOMPARE(model.headerData(ContactsModel::CallColumn, Qt::Horizontal).toString(), "Call");
    }

    void millionRowsSort() {
        ContactTable table;
        // Reserve sizes the table for the million appends that follow. The one record object is
        // reused and cleared before each fill.
        table.Reserve(1'000'000);
        AdifRecord record;
        for (int i = 0; i < 1'000'000; ++i) {
            // Call numbers follow i × 7919 mod 1,000,003, so the table is not in call order. For
            // example, i = 0, 1, 2 give K0, K7919 and K15838, and as text K15838 sorts before
            // K7919.
            const std::string call = "K" + std::to_string(i * 7919LL % 1'000'003);
            // Squares cycle through the letters A to R and the digits: i = 19 gives BB91. The
            // trailing 0 ends the string.
            const char square[] = {char('A' + i % 18), char('A' + i / 18 % 18), char('0' + i % 10),
                                   char('0' + i / 10 % 10), 0};
            record.Clear();
            record.Set(AdifField::Call, call);
            record.Set(AdifField::GridSquare, square);
            table.Append(record, "FN31pr", "W1AW");
        }
        ContactsModel model;
        model.Refresh(table, {}, nullptr, PlacementRule::GridSquare);
        QCOMPARE(model.rowCount(), 1'000'000);
        model.sort(ContactsModel::CallColumn);
        // Order is checked on the table's own call values by comparing neighbours; equal calls
        // pass.
        for (int row = 1; row < model.rowCount(); ++row)
            QVERIFY(table.Call(model.TableRow(row - 1)) <= table.Call(model.TableRow(row)));
        model.sort(ContactsModel::DistanceColumn, Qt::DescendingOrder);
        QCOMPARE(model.rowCount(), 1'000'000);
        // The search text is lower case while the calls hold K99, so this also checks case folding
        // at full size. The expected count comes from a plain substring scan of every table row.
        model.SetSearch("k99");
        int k99 = 0;
        for (ContactTable::Row row = 0; row < table.Size(); ++row)
            k99 += table.Call(row).find("K99") != std::string_view::npos;
        QCOMPARE(model.rowCount(), k99);
        QVERIFY(k99 > 0);
    }
};

QTEST_MAIN(TestContactsModel)
#include "tst_contactsmodel.moc"
