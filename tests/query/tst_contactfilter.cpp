/*
 * Tests the contact filter against the questions log. Each matches row sets the filter's fields
 * from text and checks Empty(). It then runs Matches over every table row from 0 up and compares
 * the passing calls, joined by spaces and in table order. Further slots check PassesNothing, the
 * mode groups, list splitting and ISO date parsing.
 */
#include "QuestionsLog.h"
#include "query/ContactFilter.h"
#include "query/FilterText.h"

#include <QtTest>

#include <stdexcept>

namespace {

// Any letter other than N, G, V, L or D becomes Prefix, so "P" and unknown letters give the same
// source. Empty text gives an empty list, meaning no source condition.
std::vector<PlacedBy> SourcesFromLetters(const QString& letters) {
    std::vector<PlacedBy> sources;
    for (QChar c : letters)
        sources.push_back(c == 'N'   ? PlacedBy::Nothing
                          : c == 'G' ? PlacedBy::Grid
                          : c == 'V' ? PlacedBy::Vucc
                          : c == 'L' ? PlacedBy::Location
                          : c == 'D' ? PlacedBy::Dxcc
                                     : PlacedBy::Prefix);
    return sources;
}

} // namespace

class TestContactFilter : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void passesNothing();
    void modeGroup_data();
    void modeGroup();
    void upperList_data();
    void upperList();
    void dateFromIso_data();
    void dateFromIso();
};

void TestContactFilter::matches_data() {
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("sources"); // N G V L D P: Nothing Grid Vucc Location Dxcc Prefix
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("calls");   // the rows that pass, in order

    // K1ABC appears twice because the log holds two contacts with that call; every row is listed,
    // so the log has 13 rows.
    QTest::newRow("no condition") << "" << "" << "" << "" << "" << false << "" << true
        << "K1ABC DL1XYZ JA1ZZZ VK2ABC W1VUC N1VUC K1BOR G4XYZ UA9XX ZZ9ZZ OE1ABC KH6ABC K1ABC";
    QTest::newRow("a band, from FREQ too") << "20m" << "" << "" << "" << "" << false << "" << false
        << "K1ABC K1BOR UA9XX KH6ABC";
    // The space after the comma and the mixed case are both accepted; a row passes if its band is
    // either one.
    QTest::newRow("two bands") << "2M, 6m" << "" << "" << "" << "" << false << "" << false
        << "W1VUC N1VUC OE1ABC";
    QTest::newRow("a mode") << "" << "ssb" << "" << "" << "" << false << "" << false
        << "K1ABC N1VUC";
    // "SSB" passes K1ABC and N1VUC but "USB" only K1ABC, so a filter item matches a contact's mode
    // or its submode.
    QTest::newRow("a submode") << "" << "USB" << "" << "" << "" << false << "" << false << "K1ABC";
    QTest::newRow("FT4 as submode") << "" << "FT4" << "" << "" << "" << false << "" << false
        << "JA1ZZZ KH6ABC";
    QTest::newRow("the mode of FT4") << "" << "MFSK" << "" << "" << "" << false << "" << false
        << "JA1ZZZ KH6ABC";
    // A group name matches through ModeGroup, which maps SSB, AM, FM and DIGITALVOICE to PHONE.
    QTest::newRow("phone") << "" << "phone" << "" << "" << "" << false << "" << false
        << "K1ABC W1VUC N1VUC";
    QTest::newRow("cw") << "" << "CW" << "" << "" << "" << false << "" << false
        << "DL1XYZ G4XYZ K1ABC";
    // The contact without a mode has an empty group (see modeGroup), so no group item can pass it.
    QTest::newRow("data: not the contact without a mode") << "" << "DATA" << "" << "" << ""
        << false << "" << false << "JA1ZZZ VK2ABC K1BOR UA9XX OE1ABC KH6ABC";
    // Items are alternatives: a row passes if any item, mode or group, matches.
    QTest::newRow("a mode and a group") << "" << "FM,CW" << "" << "" << "" << false << "" << false
        << "DL1XYZ W1VUC G4XYZ K1ABC";
    // A contact without a date fails any From bound.
    QTest::newRow("from: not the contact without a date") << "" << "" << "2024-01-01" << "" << ""
        << false << "" << false << "VK2ABC W1VUC N1VUC K1BOR G4XYZ UA9XX OE1ABC K1ABC";
    QTest::newRow("to") << "" << "" << "" << "2023-12-31" << "" << false << "" << false
        << "K1ABC DL1XYZ JA1ZZZ KH6ABC";
    // From and To are both inclusive: the same day at both ends passes G4XYZ.
    QTest::newRow("one day, both ends kept") << "" << "" << "2024-12-31" << "2024-12-31" << ""
        << false << "" << false << "G4XYZ";
    QTest::newRow("call text") << "" << "" << "" << "" << "ABC" << false << "" << false
        << "K1ABC VK2ABC OE1ABC KH6ABC K1ABC";
    // "ABC" matches K1ABC, VK2ABC and OE1ABC alike, so the call text is matched anywhere in the
    // call, not only at its start.
    QTest::newRow("call prefix") << "" << "" << "" << "" << "K1" << false << "" << false
        << "K1ABC K1BOR K1ABC";
    QTest::newRow("confirmed by QSL or LoTW") << "" << "" << "" << "" << "" << true << "" << false
        << "K1ABC DL1XYZ N1VUC G4XYZ OE1ABC K1ABC";
    QTest::newRow("placed by VUCC") << "" << "" << "" << "" << "" << false << "V" << false
        << "W1VUC N1VUC";
    // Several source letters are alternatives: "DP" passes rows placed by Dxcc or by Prefix.
    QTest::newRow("placed by country") << "" << "" << "" << "" << "" << false << "DP" << false
        << "G4XYZ UA9XX";
    QTest::newRow("not placed") << "" << "" << "" << "" << "" << false << "N" << false << "ZZ9ZZ";
    // Different conditions combine: a row must pass the band, the mode group and the date bound
    // together.
    QTest::newRow("band, group and date") << "20M" << "DATA" << "2024-01-01" << "" << "" << false
        << "" << false << "K1BOR UA9XX";
    QTest::newRow("band and confirmed") << "20M" << "" << "" << "" << "" << true << "" << false
        << "K1ABC";
    // No row passes, so the join is the empty string.
    QTest::newRow("nothing passes") << "" << "" << "" << "" << "NOSUCH" << false << "" << false
        << "";
}

void TestContactFilter::matches() {
    QFETCH(QString, bands);
    QFETCH(QString, modes);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, call);
    QFETCH(bool, confirmed);
    QFETCH(QString, sources);
    QFETCH(bool, empty);
    QFETCH(QString, calls);

    // Static, so the log is loaded once and shared by every data row of this slot.
    static const QuestionsLog log;
    ContactFilter filter;
    filter.Bands = UpperList(bands.toStdString());
    filter.Modes = UpperList(modes.toStdString());
    // Empty text stands for no bound and becomes 0; it is not passed to DateFromIso, which refuses
    // an empty string.
    filter.From = from.isEmpty() ? 0 : DateFromIso(from.toStdString());
    filter.To = to.isEmpty() ? 0 : DateFromIso(to.toStdString());
    filter.CallText = UpperText(call.toStdString());
    filter.ConfirmedOnly = confirmed;
    filter.Sources = SourcesFromLetters(sources);
    QCOMPARE(filter.Empty(), empty);

    QStringList passed;
    for (ContactTable::Row row = 0; row < log.Table.Size(); ++row)
        if (filter.Matches(log.Table, row))
            passed << QString::fromStdString(std::string(log.Table.Call(row)));
    QCOMPARE(passed.join(' '), calls);
}

void TestContactFilter::passesNothing() {
    static const QuestionsLog log;
    ContactFilter filter;
    // PassesNothing alone makes the filter non-empty, and it must refuse every row even with no
    // other condition set.
    filter.PassesNothing = true;
    QVERIFY(!filter.Empty());
    for (ContactTable::Row row = 0; row < log.Table.Size(); ++row)
        QVERIFY(!filter.Matches(log.Table, row));
}

void TestContactFilter::modeGroup_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("group");
    QTest::newRow("SSB") << "SSB" << "PHONE";
    QTest::newRow("AM") << "AM" << "PHONE";
    QTest::newRow("FM") << "FM" << "PHONE";
    QTest::newRow("DIGITALVOICE") << "DIGITALVOICE" << "PHONE";
    QTest::newRow("CW") << "CW" << "CW";
    QTest::newRow("FT8") << "FT8" << "DATA";
    QTest::newRow("MFSK") << "MFSK" << "DATA";
    QTest::newRow("RTTY") << "RTTY" << "DATA";
    QTest::newRow("empty: no group") << "" << "";
}

void TestContactFilter::modeGroup() {
    QFETCH(QString, mode);
    QFETCH(QString, group);
    QCOMPARE(QString(ModeGroup(mode.toStdString())), group);
}

void TestContactFilter::upperList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("any case") << "20m,40M" << QStringList{"20M", "40M"};
    // Items are trimmed of blanks, empty items are dropped and the rest are upper-cased, e.g. "
    // 20m , ,70cm, " gives 20M and 70CM.
    QTest::newRow("blanks and empty items") << " 20m , ,70cm, " << QStringList{"20M", "70CM"};
    QTest::newRow("one") << "ft8" << QStringList{"FT8"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestContactFilter::upperList() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QStringList got;
    for (const std::string& item : UpperList(text.toStdString()))
        got << QString::fromStdString(item);
    QCOMPARE(got, items);
}

void TestContactFilter::dateFromIso_data() {
    QTest::addColumn<QString>("text");
    // The date is the number yyyymmdd, e.g. 2024-03-09 gives 20240309.
    QTest::addColumn<uint>("date"); // 0: refused
    QTest::newRow("a day") << "2024-03-09" << 20240309u;
    QTest::newRow("leap day") << "2024-02-29" << 20240229u;
    // 2023 is not a leap year, so its 29 February is refused, while 2024's is accepted.
    QTest::newRow("no leap day") << "2023-02-29" << 0u;
    QTest::newRow("month 13") << "2024-13-01" << 0u;
    // Only the form yyyy-mm-dd is accepted: a one-digit month, the eight-digit ADIF form, slashes
    // and letters are all refused.
    QTest::newRow("short month") << "2024-3-09" << 0u;
    QTest::newRow("ADIF form") << "20240309" << 0u;
    QTest::newRow("slashes") << "2024/03/09" << 0u;
    QTest::newRow("letters") << "2024-0a-09" << 0u;
    QTest::newRow("empty") << "" << 0u;
}

void TestContactFilter::dateFromIso() {
    QFETCH(QString, text);
    QFETCH(uint, date);
    // A non-zero expectation is compared directly. Zero means the call must throw
    // std::invalid_argument whose message quotes the text, e.g. "2024-13-01" in double quotes, or
    // two bare quotes for the empty text.
    if (date != 0) {
        QCOMPARE(DateFromIso(text.toStdString()), date);
        return;
    }
    try {
        DateFromIso(text.toStdString());
        QFAIL("no exception");
    } catch (const std::invalid_argument& e) {
        QVERIFY2(QString(e.what()).contains("\"" + text + "\""), e.what());
    }
}

QTEST_GUILESS_MAIN(TestContactFilter)
#include "tst_contactfilter.moc"
