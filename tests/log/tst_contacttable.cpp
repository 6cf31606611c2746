/*
 * Checks ContactTable, which stores ADIF records as rows of typed columns, and PlaceContact, which
 * finds a map position for a row from the first usable source it tries. PlacementSummary is also
 * checked, which reports counts of placed and unplaced contacts. Each test scans an ADI text with
 * AdifScanner and appends its first record, with a home grid square and station callsign. It then
 * reads the row back through the table's accessors. A small country table from the test data
 * directory supplies DXCC entities and prefixes.
 */
#include "adif/AdifScanner.h"
#include "country/CountryFile.h"
#include "log/AdifDateTime.h"
#include "log/ContactTable.h"
#include "log/Placement.h"
#include "log/PlacementCounts.h"

#include <QtTest>

#include <cmath>
#include <string>

namespace {

// The macro is joined to the file name by string-literal concatenation, so it must expand to a
// literal.
CountryTable SmallCountryTable() {
    return LoadCountryTable(TESSERIN_TEST_DATA "/cty_small.csv");
}

// The first record of an ADI text, appended to `table`.
ContactTable::Row AppendRecord(ContactTable& table, const std::string& fields,
                               std::string_view home = "FN31PR",
                               std::string_view station = "W1AW") {
    static std::string text; // the record views its bytes until the next call
    text = fields + "<EOR>";
    AdifScanner scanner(text);
    AdifRecord record;
    // A text with no record ends the whole run through qFatal.
    if (!scanner.Next(record))
        qFatal("no record in %s", text.c_str());
    // keepsEveryField reads row 0 after a later call has overwritten the text. Its expected values
    // hold only because Append keeps its own copy of what it stores.
    return table.Append(record, home, station);
}

} // namespace

// Registering the enums lets QTest carry them in data columns.
Q_DECLARE_METATYPE(PlacedBy)
Q_DECLARE_METATYPE(NotPlaced)
Q_DECLARE_METATYPE(PlacementRule)

class TestContactTable : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void keepsEveryField();
    void fullPoolDropsValuesWithoutLosingRows();
    void summary();
};

void TestContactTable::placement_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<PlacementRule>("rule");
    QTest::addColumn<PlacedBy>("source");
    QTest::addColumn<NotPlaced>("reason");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("withCountries");

    // With the GridSquare rule only the grid square is tried. With EveryContact the rows show the
    // order of sources: grid square, VUCC grids, LAT and LON, DXCC number, then the call's prefix.
    // Each unusable source falls through to the next.
    const auto every = PlacementRule::EveryContact;
    const auto grid = PlacementRule::GridSquare;
    const auto none = NotPlaced::NoGridSquare;
    // The grid is read regardless of case, and FN31pr's centre is about 41.7292 N 72.7083 W. Eight
    // characters give the same point as their first six.
    QTest::newRow("grid square") << "<CALL:4>W1AW<GRIDSQUARE:6>FN31pr" << grid << PlacedBy::Grid
                                 << none << 41.7292 << -72.7083 << "" << true;
    QTest::newRow("8 characters: the map's first six")
        << "<CALL:4>W1AW<GRIDSQUARE:8>FN31pr45" << grid << PlacedBy::Grid << none << 41.7292
        << -72.7083 << "" << true;
    QTest::newRow("no grid square, grid rule")
        << "<CALL:5>DL1AB<DXCC:3>230" << grid << PlacedBy::Nothing << NotPlaced::NoGridSquare
        << 0.0 << 0.0 << "" << true;
    QTest::newRow("unusable square, grid rule")
        << "<CALL:5>DL1AB<GRIDSQUARE:4>ZZ99" << grid << PlacedBy::Nothing
        << NotPlaced::UnusableGridSquare << 0.0 << 0.0 << "" << true;
    // ZZ99 is refused, so the pair FN31,FN32 places the contact at their shared edge, 42 N 73 W.
    QTest::newRow("unusable square, then VUCC")
        << "<CALL:4>W1AW<GRIDSQUARE:4>ZZ99<VUCC_GRIDS:9>FN31,FN32" << every << PlacedBy::Vucc
        << none << 42.0 << -73.0 << "" << true;
    QTest::newRow("four VUCC squares")
        << "<CALL:4>W1AW<VUCC_GRIDS:19>FN31,FN32,FN41,FN42" << every << PlacedBy::Vucc << none
        << 42.0 << -72.0 << "" << true;
    // Three squares are not a usable VUCC set, so LAT and LON are read: 41 + 30/60 = 41.5 and -(72
    // + 15/60) = -72.25.
    QTest::newRow("three VUCC squares, then the location")
        << "<CALL:4>W1AW<VUCC_GRIDS:14>FN31,FN32,FN41<LAT:11>N041 30.000<LON:11>W072 15.000"
        << every << PlacedBy::Location << none << 41.5 << -72.25 << "" << true;
    // N41 has two-digit degrees, so the location is skipped and DXCC 230 gives the entity's
    // position.
    QTest::newRow("malformed location, then the DXCC entity")
        << "<CALL:5>W1ABC<LAT:10>N41 30.000<LON:11>W072 15.000<DXCC:3>230" << every
        << PlacedBy::Dxcc << none << 51.0 << 10.0 << "Fed. Rep. of Germany" << true;
    QTest::newRow("DXCC of a part counts for its whole entity")
        << "<CALL:5>GM0AB<DXCC:3>279" << every << PlacedBy::Dxcc << none << 56.82 << -4.18
        << "Scotland" << true;
    // 998 is not in the small table, so the call's prefix decides.
    QTest::newRow("unknown DXCC number, then the prefix")
        << "<CALL:6>DL1ABC<DXCC:3>998" << every << PlacedBy::Prefix << none << 51.0 << 10.0
        << "Fed. Rep. of Germany" << true;
    // W6 has its own position in the table, 34.05 N 118.25 W, which is used in place of the
    // entity's.
    QTest::newRow("a prefix's own position") << "<CALL:5>W6ABC" << every << PlacedBy::Prefix
                                             << none << 34.05 << -118.25 << "United States" << true;
    // Calls ending /MM and /AM stay unplaced, each with its own reason.
    QTest::newRow("maritime mobile") << "<CALL:7>W1AW/MM" << every << PlacedBy::Nothing
                                     << NotPlaced::MaritimeMobile << 0.0 << 0.0 << "" << true;
    QTest::newRow("aeronautical mobile") << "<CALL:8>DL1AB/AM" << every << PlacedBy::Nothing
                                         << NotPlaced::AeronauticalMobile << 0.0 << 0.0 << "" << true;
    QTest::newRow("unknown prefix") << "<CALL:6>QQ1ABC" << every << PlacedBy::Nothing
                                    << NotPlaced::UnknownPrefix << 0.0 << 0.0 << "" << true;
    QTest::newRow("no call") << "<BAND:3>20M" << every << PlacedBy::Nothing << NotPlaced::NoCall
                             << 0.0 << 0.0 << "" << true;
    // Without a country table nothing is placed, even with a DXCC number present.
    QTest::newRow("no country table") << "<CALL:6>DL1ABC<DXCC:3>230" << every << PlacedBy::Nothing
                                      << NotPlaced::NoCountryTable << 0.0 << 0.0 << "" << false;
}

void TestContactTable::placement() {
    QFETCH(QString, fields);
    QFETCH(PlacementRule, rule);
    QFETCH(PlacedBy, source);
    QFETCH(NotPlaced, reason);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, country);
    QFETCH(bool, withCountries);
    // The table is loaded for every row but handed over only when the row asks for it.
    const CountryTable countries = SmallCountryTable();
    ContactTable table;
    const auto row = AppendRecord(table, fields.toStdString());
    const ContactPlace place =
        PlaceContact(table, row, rule, withCountries ? &countries : nullptr);
    QCOMPARE(place.Source, source);
    // An unplaced contact carries only a reason, so position and entity are not checked.
    if (source == PlacedBy::Nothing) {
        QCOMPARE(place.Reason, reason);
        return;
    }
    // Positions need only agree within 0.001 degrees, the precision the expected values are
    // written to.
    QVERIFY2(std::abs(place.Position.Lat - lat) < 0.001 &&
                 std::abs(place.Position.Lon - lon) < 0.001,
             qPrintable(QString("%1 %2").arg(place.Position.Lat).arg(place.Position.Lon)));
    // A negative entity means no country. Otherwise the name comes from the table's entity list by
    // index.
    const QString placedIn =
        place.Entity < 0 ? QString()
                         : QString::fromStdString(countries.Entities()[place.Entity].Name);
    QCOMPARE(placedIn, country);
}

// Row 0 has only a call and a band, so it serves as the row whose absent values are checked near
// the end.
void TestContactTable::keepsEveryField() {
    ContactTable table;
    AppendRecord(table, "<CALL:4>K1ZZ<BAND:3>40M<EOR>");
    // Field names are read regardless of case, and the call is stored upper-cased. The last two
    // arguments are stored with the row as its home grid square and station callsign.
    const auto row = AppendRecord(
        table,
        "<call:5>dl1ab<FREQ:9>14.074123<MODE:4>MFSK<SUBMODE:3>FT4<QSO_DATE:8>20240229"
        "<TIME_ON:4>2359<GRIDSQUARE:8>jo62qm45<GRIDSQUARE_EXT:2>ab<VUCC_GRIDS:9>JO62,JO63"
        "<LAT:11>N052 30.000<LON:11>E013 24.000<DXCC:3>230<COUNTRY:20>Fed. Rep. of Germany"
        "<CONT:2>EU<CQZ:2>14<ITUZ:2>28<NAME:4>Jörg<QSL_RCVD:1>Y<LOTW_QSL_RCVD:1>n",
        "JO62QM", "DL0XX");
    QCOMPARE(table.Size(), std::size_t(2));
    QCOMPARE(table.Call(row), "DL1AB");
    QCOMPARE(table.Band(row), "20M"); // from the frequency
    QVERIFY(table.BandFromFrequency(row));
    QVERIFY(!table.BandFromFrequency(0));
    QCOMPARE(table.Band(0), "40M");
    QCOMPARE(table.FrequencyMhz(row), 14.074123);
    QCOMPARE(table.Mode(row), "MFSK");
    QCOMPARE(table.Submode(row), "FT4");
    QCOMPARE(table.QsoDate(row), 20240229u);
    // "2359" is stored as HHMMSS, 235900, with the missing seconds taken as zero.
    QCOMPARE(table.TimeOn(row), 235900u);
    QCOMPARE(table.GridSquare(row), "JO62QM45");
    // FullGridSquare joins GRIDSQUARE and GRIDSQUARE_EXT, upper-casing the extension.
    QCOMPARE(FullGridSquare(table, row), "JO62QM45AB");
    QCOMPARE(table.VuccGrids(row), "JO62,JO63");
    QCOMPARE(table.Latitude(row), 52.5);
    // E013 24.000 is 13 + 24/60 = 13.4, compared here at float precision.
    QCOMPARE(table.Longitude(row), 13.4f);
    QCOMPARE(table.Dxcc(row), 230);
    QCOMPARE(table.Country(row), "Fed. Rep. of Germany");
    QCOMPARE(table.Continent(row), "EU");
    QCOMPARE(table.CqZone(row), 14);
    QCOMPARE(table.ItuZone(row), 28);
    QCOMPARE(QString::fromUtf8(table.Name(row).data(), int(table.Name(row).size())), "Jörg");
    QCOMPARE(table.QslReceived(row), 'Y');
    // QSL flags are kept as single upper-case characters, so 'n' reads back as 'N'.
    QCOMPARE(table.LotwQslReceived(row), 'N');
    QCOMPARE(table.StationCallsign(row), "DL0XX");
    QCOMPARE(table.MyGridSquare(row), "JO62QM");
    // Absent values read as absent, not as zeros that mean something.
    QCOMPARE(table.Dxcc(0), ContactTable::kNone);
    QCOMPARE(table.TimeOn(0), NoAdifTime);
    QVERIFY(std::isnan(table.Latitude(0)) && std::isnan(table.FrequencyMhz(0)));
    QCOMPARE(table.QslReceived(0), '\0');
    // Placement stays Nothing until SetPlacement records a source and an entity index.
    QCOMPARE(table.Placement(row), PlacedBy::Nothing);
    table.SetPlacement(row, PlacedBy::Prefix, 3);
    QCOMPARE(table.Placement(row), PlacedBy::Prefix);
    QCOMPARE(table.Entity(row), 3);
    table.Clear();
    QCOMPARE(table.Size(), std::size_t(0));
}

void TestContactTable::fullPoolDropsValuesWithoutLosingRows() {
    ContactTable table;
    // Each mode text is distinct: 100000 + i with its leading 1 dropped gives five digits, so row
    // 0 holds M00000 and row 69999 holds M69999. The rows outnumber the pool, so later texts are
    // dropped and read as empty. Every row is still appended and counted.
    const int rows = 70000;
    for (int i = 0; i < rows; ++i)
        AppendRecord(table, "<CALL:4>W1AW<MODE:6>M" + std::to_string(100000 + i).substr(1));
    QCOMPARE(table.Size(), std::size_t(rows));
    QCOMPARE(table.Mode(0), "M00000");
    QCOMPARE(table.Mode(rows - 1), ""); // past the pool's 65,535 texts
    QVERIFY(table.DroppedValues() > 0);
}

// The total adds every placed and unplaced count: 612 + 40 + 511 + 38 + 3 = 1,204. Zero counts are
// left out, and the unplaced total is followed by its breakdown in parentheses.
void TestContactTable::summary() {
    PlacementCounts counts;
    counts.Placed[std::size_t(PlacedBy::Grid)] = 612;
    counts.Placed[std::size_t(PlacedBy::Location)] = 40;
    counts.Placed[std::size_t(PlacedBy::Prefix)] = 511;
    counts.Unplaced[std::size_t(NotPlaced::MaritimeMobile)] = 38;
    counts.Unplaced[std::size_t(NotPlaced::UnknownPrefix)] = 3;
    QCOMPARE(PlacementSummary(counts),
             "1,204 contacts: 612 by grid square, 40 by location, 511 by country prefix, 41 not "
             "placed (38 maritime mobile, 3 unknown prefix)");
    counts = PlacementCounts{};
    counts.Placed[std::size_t(PlacedBy::Grid)] = 1;
    counts.MalformedLocations = 1;
    // One contact takes the singular, and a malformed-location count follows a semicolon.
    QCOMPARE(PlacementSummary(counts), "1 contact: 1 by grid square; 1 malformed location ignored");
    QCOMPARE(PlacementSummary(PlacementCounts{}), "0 contacts");
    // Commas go every three digits from the right, so 999 needs none.
    QCOMPARE(WithThousands(1234567), "1,234,567");
    QCOMPARE(WithThousands(999), "999");
}

QTEST_GUILESS_MAIN(TestContactTable)
#include "tst_contacttable.moc"
