#pragma once

#include "log/ContactTable.h"
#include "log/Placement.h"
#include "query/ContactFilter.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <vector>

class CountryTable;

// The contacts of a table that pass a filter and a search, one row each, for a QTableView.
// It reads the table in place: it keeps only the table rows it shows, in the order shown, so a
// log of a million contacts costs four bytes a contact here.
class ContactsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        CallColumn,
        DateColumn,
        TimeColumn,
        BandColumn,
        ModeColumn,
        GridColumn,
        CountryColumn,
        DistanceColumn,
        BearingColumn,
        QslColumn,
        ColumnCount
    };

    explicit ContactsModel(QObject* parent = nullptr);

    // Shows the rows of `table` that pass `filter`, positioned as `rule` places them. The table
    // and `countries` must outlive the model or the next Refresh: call it again whenever the
    // table changes (a log replaced or grown).
    void Refresh(const ContactTable& table, const ContactFilter& filter,
                 const CountryTable* countries, PlacementRule rule);
    // Narrows the rows to calls that contain `text`, in any case; empty shows every row.
    void SetSearch(const QString& text);

    // The table row shown at `modelRow`, and the model row showing `tableRow` or -1.
    ContactTable::Row TableRow(int modelRow) const { return rows[modelRow]; }
    int ModelRow(ContactTable::Row tableRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Column -1 is the log's order. Rows without a value come last in either order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Course {
        double Metres;
        double Degrees;
    };
    bool CourseOf(ContactTable::Row row, Course& course) const;
    QString Text(ContactTable::Row row, int column) const;
    void Select();
    void Order(int column, Qt::SortOrder order);
    template <typename KeyOf, typename Less>
    void OrderBy(KeyOf keyOf, Less less, Qt::SortOrder order);

    const ContactTable* table = nullptr;
    const CountryTable* countries = nullptr;
    ContactFilter filter;
    PlacementRule rule = PlacementRule::GridSquare;
    std::string search; // upper case, as the table holds calls
    std::vector<ContactTable::Row> rows;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};
