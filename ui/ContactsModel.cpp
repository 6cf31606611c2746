/*
 * Keeps the contacts of a ContactTable that pass a filter and an upper-cased call search as a
 * vector of table rows, and serves them to a Qt view. Refresh and SetSearch rebuild that vector
 * through Select inside a model reset. Select then reapplies the last sort through Order, so a new
 * log or search keeps its sort. Order computes one key per row and stable-sorts by it, with rows
 * lacking a value last, and sort also moves the view's persistent indexes. Cells are read from the
 * table in place, so the table must outlive each Refresh.
 */
#include "ui/ContactsModel.h"

#include "country/CountryTable.h"
#include "geo/Maidenhead.h"
#include "log/AdifDateTime.h"
#include "plot/Distance.h"
#include "query/BandOrder.h"
#include "query/ContactCountry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

namespace {

using Row = ContactTable::Row;
// NaN marks a numeric key with no value; IsMissing tests for it with isnan, since NaN compares
// unordered with every number.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Valued so that the sort agrees with the texts shown: LoTW, QSL, both.
enum QslBits { kLotw = 1, kQsl = 2 };

int QslOf(const ContactTable& table, Row row) {
    return (table.QslReceived(row) == 'Y' ? kQsl : 0) |
           (table.LotwQslReceived(row) == 'Y' ? kLotw : 0);
}

// Uses the entity name from the country table when CountryOf finds an entity (index 0 or more),
// and otherwise falls back to the country text held in the log.
std::string_view CountryName(const ContactTable& table, Row row, const CountryTable* countries) {
    const int entity = CountryOf(table, row, countries).Entity;
    if (countries && entity >= 0)
        return countries->Entities()[entity].Name;
    return table.Country(row);
}

// Date D and time T become D × 1,000,000 + T, so the six-digit time only orders rows within one
// day. A missing time counts as 0, so the row still sorts by its date; a missing date gives no
// value.
double DateTimeKey(const ContactTable& table, Row row) {
    if (table.QsoDate(row) == 0)
        return kNoValue;
    const std::uint32_t time = table.TimeOn(row);
    return table.QsoDate(row) * 1e6 + (time == NoAdifTime ? 0 : time);
}

bool IsMissing(double key) {
    return std::isnan(key);
}
bool IsMissing(std::string_view key) {
    return key.empty();
}
// A mode and submode pair counts as missing only when the mode is empty; an empty submode still
// sorts.
bool IsMissing(const std::pair<std::string_view, std::string_view>& key) {
    return key.first.empty();
}

} // namespace

ContactsModel::ContactsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ContactsModel::Refresh(const ContactTable& contacts, const ContactFilter& contactFilter,
                            const CountryTable* countryTable, PlacementRule placement) {
    beginResetModel();
    table = &contacts;
    filter = contactFilter;
    countries = countryTable;
    rule = placement;
    Select();
    endResetModel();
}

void ContactsModel::SetSearch(const QString& text) {
    // Trimmed and upper-cased to match calls as the table holds them; an unchanged search returns
    // early and skips the reset.
    std::string upper = text.trimmed().toUpper().toStdString();
    if (upper == search)
        return;
    beginResetModel();
    search = std::move(upper);
    Select();
    endResetModel();
}

void ContactsModel::Select() {
    // A fresh list: after a big log a small one does not keep the big one's room.
    std::vector<Row> selected;
    // With no table the list stays empty. A row is kept when it passes the filter and, unless the
    // search is empty, its call contains the search as a substring.
    if (table)
        for (Row row = 0; row < table->Size(); ++row)
            if (filter.Matches(*table, row) &&
                (search.empty() || table->Call(row).find(search) != std::string_view::npos))
                selected.push_back(row);
    rows.swap(selected);
    // The new list is in table order, so the last chosen sort column and order are applied again
    // here.
    Order(sortColumn, sortOrder);
}

int ContactsModel::ModelRow(Row tableRow) const {
    const auto at = std::find(rows.begin(), rows.end(), tableRow);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

int ContactsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ContactsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Fails when ContactEnds cannot place both the home station and the contact under the current
// rule; the distance and bearing cells then stay blank and sort last.
bool ContactsModel::CourseOf(Row row, Course& course) const {
    LatLon home{}, contact{};
    if (!ContactEnds(*table, row, rule, countries, home, contact))
        return false;
    course = {GreatCircleDistance(home, contact), InitialBearing(home, contact)};
    return true;
}

QString ContactsModel::Text(Row row, int column) const {
    switch (column) {
    case CallColumn:
        return FromView(table->Call(row));
    case DateColumn: {
        const std::uint32_t date = table->QsoDate(row);
        if (date == 0)
            return {};
        // /10000 takes the year, /100 % 100 the month and % 100 the day, each zero-padded to its
        // width.
        return QStringLiteral("%1-%2-%3")
            .arg(date / 10000, 4, 10, QLatin1Char('0'))
            .arg(date / 100 % 100, 2, 10, QLatin1Char('0'))
            .arg(date % 100, 2, 10, QLatin1Char('0'));
    }
    case TimeColumn: {
        const std::uint32_t time = table->TimeOn(row);
        if (time == NoAdifTime)
            return {};
        // The time is held as hours, minutes and seconds in one number, so 93005 reads 09:30:05.
        return QStringLiteral("%1:%2:%3")
            .arg(time / 10000, 2, 10, QLatin1Char('0'))
            .arg(time / 100 % 100, 2, 10, QLatin1Char('0'))
            .arg(time % 100, 2, 10, QLatin1Char('0'));
    }
    case BandColumn:
        return FromView(table->Band(row));
    case ModeColumn: {
        QString mode = FromView(table->Mode(row));
        if (!table->Submode(row).empty())
            mode += QLatin1Char('/') + FromView(table->Submode(row));
        return mode;
    }
    case GridColumn:
        return QString::fromStdString(FullGridSquare(*table, row));
    case CountryColumn:
        return FromView(CountryName(*table, row, countries));
    case DistanceColumn:
    case BearingColumn: {
        Course course{};
        if (!CourseOf(row, course))
            return {};
        if (column == DistanceColumn)
            return QString::number(std::lround(course.Metres / 1000.0));
        return QString::number(std::lround(course.Degrees) % 360); // 359.6 reads 0
    }
    case QslColumn:
        // QSL card and LoTW receipt are separate bits; neither set gives an empty cell.
        switch (QslOf(*table, row)) {
        case kQsl:
            return QStringLiteral("Y (QSL)");
        case kLotw:
            return QStringLiteral("Y (LoTW)");
        case kQsl | kLotw:
            return QStringLiteral("Y (QSL, LoTW)");
        default:
            return {};
        }
    }
    return {};
}

QVariant ContactsModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes from another model or with a parent, which keeps rows[index.row()] below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row row = rows[index.row()];
    if (row >= table->Size()) // the table was emptied before the next Refresh
        return {};
    if (role == Qt::DisplayRole)
        return Text(row, index.column());
    if (role == Qt::TextAlignmentRole &&
        (index.column() == DistanceColumn || index.column() == BearingColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ContactsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by Column, so this order must follow the enum.
    static const char* const titles[ColumnCount] = {
        "Call",        "Date",    "Time (UTC)",    "Band",        "Mode",
        "Grid square", "Country", "Distance (km)", "Bearing (°)", "QSL"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(titles[section]);
}

void ContactsModel::sort(int column, Qt::SortOrder order) {
    // Persistent indexes, such as the current row and selection, name model rows; their table rows
    // are noted first so each can follow its row to its new place.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<Row> shownBefore;
    shownBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        shownBefore.push_back(rows[index.row()]);

    sortColumn = column;
    sortOrder = order;
    Order(column, order);

    if (!before.isEmpty()) {
        // Maps each table row to its new model row; Order only permutes rows, so every noted row
        // is found.
        std::vector<int> positionOf(table->Size(), -1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            positionOf[rows[i]] = static_cast<int>(i);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.push_back(index(positionOf[shownBefore[i]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Each row's key is worked out once, so the comparisons read no table and make no text.
template <typename KeyOf, typename Less>
void ContactsModel::OrderBy(KeyOf keyOf, Less less, Qt::SortOrder order) {
    using Key = decltype(keyOf(Row{}));
    // Each key is paired with its row, so sorting the pairs carries the rows along.
    std::vector<std::pair<Key, Row>> keyed;
    keyed.reserve(rows.size());
    for (const Row row : rows)
        keyed.emplace_back(keyOf(row), row);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        // This test comes before the direction is applied, so rows without a key go after all
        // others in both orders. Two missing rows compare equal, and the stable sort keeps their
        // previous order.
        const bool aMissing = IsMissing(a.first), bMissing = IsMissing(b.first);
        if (aMissing || bMissing)
            return bMissing && !aMissing;
        return order == Qt::AscendingOrder ? less(a.first, b.first) : less(b.first, a.first);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        rows[i] = keyed[i].second;
}

void ContactsModel::Order(int column, Qt::SortOrder order) {
    if (!table)
        return;
    const ContactTable& t = *table;
    // Makes the key function for distance or bearing; a contact that cannot be placed yields NaN
    // and so sorts last.
    const auto courseKey = [&](bool distance) {
        return [this, distance](Row row) {
            Course course{};
            return CourseOf(row, course) ? (distance ? course.Metres : course.Degrees) : kNoValue;
        };
    };
    switch (column) {
    case CallColumn:
        return OrderBy([&](Row r) { return t.Call(r); }, std::less<>(), order);
    case DateColumn:
        return OrderBy([&](Row r) { return DateTimeKey(t, r); }, std::less<>(), order);
    case TimeColumn:
        return OrderBy(
            [&](Row r) { return t.TimeOn(r) == NoAdifTime ? kNoValue : double(t.TimeOn(r)); },
            std::less<>(), order);
    case BandColumn:
        // Bands sort as BandBefore orders them, not by their text.
        return OrderBy([&](Row r) { return t.Band(r); }, BandBefore, order);
    case ModeColumn:
        return OrderBy([&](Row r) { return std::make_pair(t.Mode(r), t.Submode(r)); },
                       std::less<>(), order);
    case GridColumn:
        return OrderBy([&](Row r) { return t.GridSquare(r); }, std::less<>(), order);
    case CountryColumn:
        return OrderBy([&](Row r) { return CountryName(t, r, countries); }, std::less<>(), order);
    case DistanceColumn:
        return OrderBy(courseKey(true), std::less<>(), order);
    case BearingColumn:
        return OrderBy(courseKey(false), std::less<>(), order);
    case QslColumn:
        // The QSL bits as a number, so ascending reads LoTW, QSL, then both; no confirmation
        // counts as missing.
        return OrderBy([&](Row r) { return QslOf(t, r) ? double(QslOf(t, r)) : kNoValue; },
                       std::less<>(), order);
    default:
        // Column -1 and any unknown column sort the table rows ascending, which is the log's own
        // order, reversed for descending.
        std::sort(rows.begin(), rows.end());
        if (order == Qt::DescendingOrder)
            std::reverse(rows.begin(), rows.end());
    }
}
