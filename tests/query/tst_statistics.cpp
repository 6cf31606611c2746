/*
 * Tests statistics computed over the questions log by comparing StatisticsJson output with
 * expected JSON. Runs vary the filter, whether the country table is given and whether distances
 * are given. Other slots build a Statistics by hand to check the JSON escaping and km rounding.
 * They also check confirmed entities per band and the BandBefore order used to list bands.
 */
#include "QuestionsLog.h"
#include "query/BandOrder.h"
#include "query/FilterText.h"
#include "query/Statistics.h"
#include "query/StatisticsJson.h"

#include <QtTest>

#include <cmath>
#include <map>

namespace {

// No filter, with the country table and distances. Of 13 contacts 12 are placed; ZZ9ZZ is not. The
// farthest is therefore VK2ABC at 16612.4 km, not ZZ9ZZ at 20000. Band keys are lower case and run
// from 80m to 2m by frequency.
const char* const kEveryContact =
    R"({"contacts": 13, "placed": 12, "bands": {)"
    R"("80m": {"contacts": 1, "squares": 0, "dxcc": 1}, )"
    R"("40m": {"contacts": 2, "squares": 2, "dxcc": 2}, )"
    R"("20m": {"contacts": 4, "squares": 4, "dxcc": 3}, )"
    R"("15m": {"contacts": 1, "squares": 1, "dxcc": 0}, )"
    R"("10m": {"contacts": 1, "squares": 1, "dxcc": 1}, )"
    R"("6m": {"contacts": 1, "squares": 4, "dxcc": 1}, )"
    R"("2m": {"contacts": 2, "squares": 3, "dxcc": 2}}, )"
    R"("modes": {"CW": 3, "FM": 1, "FT8": 4, "MFSK": 2, "SSB": 2}, "squares": 11, "dxcc": 7, )"
    R"("continents": {"AS": 2, "EU": 3, "NA": 5, "OC": 2}, "years": {"2023": 4, "2024": 8}, )"
    R"("farthest": {"call": "VK2ABC", "km": 16612.4}})";

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void json_data();
    void json();
    void confirmedEntitiesPerBand_data();
    void confirmedEntitiesPerBand();
    void jsonTexts_data();
    void jsonTexts();
    void bandOrder_data();
    void bandOrder();
};

void TestStatistics::json_data() {
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("notPlaced");
    QTest::addColumn<bool>("withCountries");
    QTest::addColumn<bool>("withDistances");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every contact") << "" << "" << false << true << true << kEveryContact;
    // Without the country table only the records' own DXCC counts, so entities fall from 7 to 4.
    // Without a distance function the farthest is null.
    QTest::newRow("no country table, no distances")
        << "" << "" << false << false << false
        << R"({"contacts": 13, "placed": 12, "bands": {)"
           R"("80m": {"contacts": 1, "squares": 0, "dxcc": 1}, )"
           R"("40m": {"contacts": 2, "squares": 2, "dxcc": 0}, )"
           R"("20m": {"contacts": 4, "squares": 4, "dxcc": 1}, )"
           R"("15m": {"contacts": 1, "squares": 1, "dxcc": 0}, )"
           R"("10m": {"contacts": 1, "squares": 1, "dxcc": 1}, )"
           R"("6m": {"contacts": 1, "squares": 4, "dxcc": 0}, )"
           R"("2m": {"contacts": 2, "squares": 3, "dxcc": 1}}, )"
           R"("modes": {"CW": 3, "FM": 1, "FT8": 4, "MFSK": 2, "SSB": 2}, "squares": 11, )"
           R"("dxcc": 4, "continents": {"AS": 1, "EU": 1, "NA": 1, "OC": 1}, )"
           R"("years": {"2023": 4, "2024": 8}, "farthest": null})";
    // Of the 20m calls only K1BOR has a made-up distance; the others get NaN, so K1BOR at 300.0 km
    // is the farthest.
    QTest::newRow("20m") << "20m" << "" << false << true << true
        << R"({"contacts": 4, "placed": 4, "bands": {)"
           R"("20m": {"contacts": 4, "squares": 4, "dxcc": 3}}, )"
           R"("modes": {"FT8": 2, "MFSK": 1, "SSB": 1}, "squares": 4, "dxcc": 3, )"
           R"("continents": {"AS": 1, "NA": 2, "OC": 1}, "years": {"2023": 2, "2024": 2}, )"
           R"("farthest": {"call": "K1BOR", "km": 300.0}})";
    // Its distance is known, but it is not on the map.
    QTest::newRow("only the contact without a place") << "" << "" << true << true << true
        << R"({"contacts": 1, "placed": 0, "bands": {}, "modes": {}, "squares": 0, "dxcc": 0, )"
           R"("continents": {}, "years": {}, "farthest": null})";
    // A filter passing no row gives zero counts, empty objects and a null farthest.
    QTest::newRow("no contact") << "" << "NOSUCH" << false << true << true
        << R"({"contacts": 0, "placed": 0, "bands": {}, "modes": {}, "squares": 0, "dxcc": 0, )"
           R"("continents": {}, "years": {}, "farthest": null})";
}

void TestStatistics::json() {
    QFETCH(QString, bands);
    QFETCH(QString, call);
    QFETCH(bool, notPlaced);
    QFETCH(bool, withCountries);
    QFETCH(bool, withDistances);
    QFETCH(QString, expected);

    static const QuestionsLog log;
    ContactFilter filter;
    filter.Bands = UpperList(bands.toStdString());
    filter.CallText = call.toStdString();
    if (notPlaced)
        filter.Sources = {PlacedBy::Nothing};
    // Left empty unless distances are wanted; an empty function gives a null farthest in every
    // run.
    std::function<double(ContactTable::Row)> distance;
    if (withDistances)
        distance = [](ContactTable::Row row) { return MadeUpKm(log.Table, row); };
    const Statistics statistics =
        ComputeStatistics(log.Table, filter, withCountries ? &log.Countries : nullptr, distance);
    QCOMPARE(QString::fromStdString(StatisticsJson(statistics)), expected);
}

void TestStatistics::confirmedEntitiesPerBand_data() {
    QTest::addColumn<bool>("withCountries");
    // Band names here are upper case ("80M"), while the JSON shows them lower-cased.
    QTest::addColumn<QString>("expected"); // band:entities:confirmed, by frequency
    QTest::newRow("with the country table")
        << true << "80M:1:1 40M:2:2 20M:3:1 15M:0:0 10M:1:0 6M:1:1 2M:2:1";
    QTest::newRow("the records' DXCC only")
        << false << "80M:1:1 40M:0:0 20M:1:1 15M:0:0 10M:1:0 6M:0:0 2M:1:1";
}

void TestStatistics::confirmedEntitiesPerBand() {
    QFETCH(bool, withCountries);
    QFETCH(QString, expected);
    static const QuestionsLog log;
    // An empty filter passes every row, and an empty distance function leaves the farthest unset.
    const Statistics statistics =
        ComputeStatistics(log.Table, {}, withCountries ? &log.Countries : nullptr, {});
    QStringList got;
    for (const BandStatistics& band : statistics.Bands)
        got << QString("%1:%2:%3")
                   .arg(QString::fromStdString(band.Band))
                   .arg(band.Dxcc)
                   .arg(band.ConfirmedDxcc);
    QCOMPARE(got.join(' '), expected);
}

void TestStatistics::jsonTexts_data() {
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<double>("km");
    QTest::addColumn<QByteArray>("expected");

    // Shared middle of the expected JSON: one mode "X" and zero squares, entities, continents and
    // years.
    const QByteArray empty = R"("modes": {"X": 1}, "squares": 0, "dxcc": 0, "continents": {}, )"
                             R"("years": {}, )";
    // km prints with one decimal: 12.34 gives 12.3, 0.05 gives 0.1 and 1.0 stays 1.0.
    QTest::newRow("plain") << QByteArray("W1AW") << QByteArray("X") << QByteArray("SUBMM")
        << 12.34
        << R"({"contacts": 1, "placed": 1, "bands": {"submm": {"contacts": 1, "squares": 0, )"
           R"("dxcc": 0}}, )" + empty + R"("farthest": {"call": "W1AW", "km": 12.3}})";
    QTest::newRow("quote, backslash, control")
        << QByteArray("A\"B\\C\x01") << QByteArray("X") << QByteArray("1.25CM") << 0.05
        << R"({"contacts": 1, "placed": 1, "bands": {"1.25cm": {"contacts": 1, "squares": 0, )"
           R"("dxcc": 0}}, )" + empty + R"("farthest": {"call": "A\"B\\C\u0001", "km": 0.1}})";
    // The invalid byte 0xff becomes the UTF-8 replacement character (EF BF BD), while the valid
    // two-byte UTF-8 sequence passes unchanged.
    QTest::newRow("not UTF-8, and UTF-8")
        << QByteArray("\xff" "D\xc3\xa9") << QByteArray("X") << QByteArray("2M") << 1.0
        << R"({"contacts": 1, "placed": 1, "bands": {"2m": {"contacts": 1, "squares": 0, )"
           R"("dxcc": 0}}, )" + empty + "\"farthest\": {\"call\": \"\xef\xbf\xbd" "D\xc3\xa9\", "
           "\"km\": 1.0}}";
}

void TestStatistics::jsonTexts() {
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, band);
    QFETCH(double, km);
    QFETCH(QByteArray, expected);
    Statistics statistics;
    statistics.Contacts = statistics.Placed = 1;
    // One contact on the given band, with the zero squares and entities that the expected JSON
    // shows.
    statistics.Bands.push_back({band.toStdString(), 1, 0, 0, 0});
    statistics.Modes[mode.toStdString()] = 1;
    statistics.Farthest = FarthestContact{call.toStdString(), "", km};
    QCOMPARE(QByteArray::fromStdString(StatisticsJson(statistics)), expected);
}

void TestStatistics::bandOrder_data() {
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("higher");
    QTest::newRow("160m, 80m") << "160M" << "80M";
    QTest::newRow("2m, 1.25m") << "2M" << "1.25M";
    QTest::newRow("1.25m, 70cm") << "1.25M" << "70CM";
    QTest::newRow("1.25cm, 6mm") << "1.25CM" << "6MM";
    QTest::newRow("4mm, 2.5mm") << "4MM" << "2.5MM";
    QTest::newRow("1mm, submm") << "1MM" << "SUBMM";
    // Names that are not bands sort after every band, and among themselves by name, so AIR comes
    // before M20.
    QTest::newRow("submm, a name that is no band") << "SUBMM" << "AIR";
    QTest::newRow("names that are no band, by name") << "AIR" << "M20";
}

// BandBefore must be a strict order: each pair is checked both ways, and a band never comes before
// itself.
void TestStatistics::bandOrder() {
    QFETCH(QString, lower);
    QFETCH(QString, higher);
    QVERIFY(BandBefore(lower.toStdString(), higher.toStdString()));
    QVERIFY(!BandBefore(higher.toStdString(), lower.toStdString()));
    QVERIFY(!BandBefore(lower.toStdString(), lower.toStdString()));
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
