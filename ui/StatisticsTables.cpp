/*
 * Turns a Statistics result and the per-band mode counts into five text tables: summary, band by
 * mode, bands, continents and years. Each table is a title, a header and rows of strings.
 * TablesText writes the tables in that fixed order and passes every field through Field, which
 * makes it fit the chosen separator.
 */
#include "ui/StatisticsTables.h"

#include <initializer_list>
#include <type_traits>

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Count(std::size_t n) {
    return QString::number(n);
}

// There are always four rows. The three farthest-contact rows are added only when Farthest holds a
// value, and the distance gets one decimal, so 1234.56 km becomes "1234.6".
StatisticsTable Summary(const Statistics& statistics) {
    StatisticsTable table{
        QStringLiteral("Summary"), {QStringLiteral("Item"), QStringLiteral("Value")}, {}};
    table.Rows = {{QStringLiteral("Contacts"), Count(statistics.Contacts)},
                  {QStringLiteral("Placed"), Count(statistics.Placed)},
                  {QStringLiteral("Squares"), Count(statistics.Squares)},
                  {QStringLiteral("DXCC entities"), Count(statistics.Dxcc)}};
    if (statistics.Farthest) {
        const FarthestContact& farthest = *statistics.Farthest;
        table.Rows +=
            {{QStringLiteral("Farthest call"), Text(farthest.Call)},
             {QStringLiteral("Farthest square"), Text(farthest.Square)},
             {QStringLiteral("Farthest distance (km)"), QString::number(farthest.Km, 'f', 1)}};
    }
    return table;
}

// The header is Band, then one column per mode in statistics.Modes order, then Total. A band or
// mode missing from bandModes gives a 0 cell, so every row is as long as the header. A row's total
// is band.Contacts, not the sum of its cells.
StatisticsTable BandsAndModes(const Statistics& statistics, const BandModeCounts& bandModes) {
    StatisticsTable table{
        QStringLiteral("Contacts per band and mode"), {QStringLiteral("Band")}, {}};
    for (const auto& [mode, contacts] : statistics.Modes)
        table.Header << Text(mode);
    table.Header << QStringLiteral("Total");
    for (const BandStatistics& band : statistics.Bands) {
        QStringList row{Text(band.Band)};
        const auto modes = bandModes.find(band.Band);
        for (const auto& [mode, contacts] : statistics.Modes) {
            std::size_t cell = 0;
            if (modes != bandModes.end()) {
                const auto found = modes->second.find(mode);
                cell = found == modes->second.end() ? 0 : found->second;
            }
            row << Count(cell);
        }
        table.Rows << (row << Count(band.Contacts));
    }
    // Totals of every contact with the mode, and of every contact: those without a band too.
    QStringList totals{QStringLiteral("Total")};
    for (const auto& [mode, contacts] : statistics.Modes)
        totals << Count(contacts);
    table.Rows << (totals << Count(statistics.Contacts));
    return table;
}

StatisticsTable Bands(const Statistics& statistics) {
    StatisticsTable table{QStringLiteral("Bands"),
                          {QStringLiteral("Band"), QStringLiteral("Contacts"),
                           QStringLiteral("Squares"), QStringLiteral("DXCC"),
                           QStringLiteral("Confirmed DXCC")},
                          {}};
    for (const BandStatistics& band : statistics.Bands)
        table.Rows << QStringList{Text(band.Band), Count(band.Contacts), Count(band.Squares),
                                  Count(band.Dxcc), Count(band.ConfirmedDxcc)};
    return table;
}

// Writes one row per map entry in key order. String keys are read as UTF-8, and numeric keys such
// as years are printed in decimal.
template <typename Key>
StatisticsTable Counts(const QString& title, const QString& keyName,
                       const std::map<Key, std::size_t>& counts) {
    StatisticsTable table{title, {keyName, QStringLiteral("Contacts")}, {}};
    for (const auto& [key, contacts] : counts) {
        if constexpr (std::is_same_v<Key, std::string>)
            table.Rows << QStringList{Text(key), Count(contacts)};
        else
            table.Rows << QStringList{QString::number(key), Count(contacts)};
    }
    return table;
}

// With any separator but a comma, the separator, CR and LF inside the field become spaces, so a
// tab in "a<tab>b" cannot start a new column. With a comma, the field is quoted only when it needs
// it, and inner quotes are doubled: a,"b" becomes "a,""b""".
QString Field(QString text, QChar separator) {
    if (separator != QLatin1Char(','))
        return text.replace(separator, QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString Line(const QStringList& fields, QChar separator) {
    QStringList line;
    for (const QString& field : fields)
        line << Field(field, separator);
    // Every line ends in a newline, the last one of a table too.
    return line.join(separator) + QLatin1Char('\n');
}

} // namespace

StatisticsTables MakeStatisticsTables(const Statistics& statistics,
                                      const BandModeCounts& bandModes) {
    return {
        Summary(statistics), BandsAndModes(statistics, bandModes), Bands(statistics),
        Counts(QStringLiteral("Continents"), QStringLiteral("Continent"), statistics.Continents),
        Counts(QStringLiteral("Years"), QStringLiteral("Year"), statistics.Years)};
}

// The title goes out as a one-field line above the header. From the second table on, text is no
// longer empty, so a blank line separates each table from the one before.
QString TablesText(const StatisticsTables& tables, QChar separator) {
    QString text;
    for (const StatisticsTable* table : {&tables.Summary, &tables.BandsAndModes, &tables.Bands,
                                         &tables.Continents, &tables.Years}) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += Line({table->Title}, separator) + Line(table->Header, separator);
        for (const QStringList& row : table->Rows)
            text += Line(row, separator);
    }
    return text;
}
