/*
 * Checks that the filter bar turns its menu choices, date fields, call text and confirmed box into
 * a ContactFilter, and that it reports changes through filterChanged. The tests find the bar's
 * child widgets by type and its menu choices by button and choice text. They then count the
 * emitted signals to check how often each change is reported.
 */
#include "ui/FilterBar.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The choice of a filter button's menu with this text.
QAction* Choice(FilterBar& bar, const QString& button, const QString& text) {
    // Button texts are compared with every & removed, so a mnemonic marker does not stop the
    // match. A missing choice ends the run through qFatal.
    for (QToolButton* tool : bar.findChildren<QToolButton*>())
        if (tool->text().remove('&') == button)
            for (QAction* action : tool->menu()->actions())
                if (action->text() == text)
                    return action;
    qFatal("no choice %s in %s", qPrintable(text), qPrintable(button));
}

} // namespace

class TestFilterBar : public QObject {
    Q_OBJECT
private slots:
    void choicesMakeTheFilter();
    void clearTellsOnce();
    void typingIsToldOnceItPauses();
};

void TestFilterBar::choicesMakeTheFilter() {
    FilterBar bar;
    bar.SetBands({"40M", "20M", "6M"});
    QSignalSpy changed(&bar, &FilterBar::filterChanged);
    QVERIFY(bar.Filter().Empty());

    Choice(bar, "Bands", "20M")->setChecked(false);
    QCOMPARE(changed.count(), 1);
    // Unchecking one band leaves the others in the order SetBands gave them.
    QCOMPARE(bar.Filter().Bands, (std::vector<std::string>{"40M", "6M"}));

    Choice(bar, "Bands", "None")->trigger();
    QCOMPARE(changed.count(), 2); // told once for the whole menu
    // None does not clear the band list, since an empty list means no restriction. Instead it sets
    // PassesNothing, while All returns the filter to Empty.
    QVERIFY(bar.Filter().PassesNothing);
    Choice(bar, "Bands", "All")->trigger();
    QVERIFY(bar.Filter().Empty());

    Choice(bar, "Modes", "Data")->setChecked(false);
    QCOMPARE(bar.Filter().Modes, (std::vector<std::string>{"PHONE", "CW"}));

    auto dates = bar.findChildren<QDateEdit*>();
    QCOMPARE(dates.size(), 2);
    dates[0]->setDate(QDate(2024, 3, 1));
    bar.findChild<QLineEdit*>()->setText(" w1 ");
    bar.findChild<QCheckBox*>()->setChecked(true);
    const ContactFilter filter = bar.Filter();
    // Dates are held as YYYYMMDD numbers, so 1 March 2024 becomes 20240301.
    QCOMPARE(filter.From, 20240301u);
    QCOMPARE(filter.To, 0u); // "any"
    // The call text is trimmed and upper-cased.
    QCOMPARE(filter.CallText, "W1");
    QVERIFY(filter.ConfirmedOnly);
    QVERIFY(filter.Sources.empty()); // placement is not offered

    bar.OfferPlacement(true);
    Choice(bar, "Placed by", "Country prefix")->setChecked(false);
    QCOMPARE(bar.Filter().Sources.size(), std::size_t(4));

    bar.ShowCounts(1204, 1234567);
    // Both counts are written with thousands separators.
    QCOMPARE(bar.CountsText(), "showing 1,204 of 1,234,567 contacts");
}

void TestFilterBar::clearTellsOnce() {
    FilterBar bar;
    bar.SetBands({"20M"});
    Choice(bar, "Bands", "20M")->setChecked(false);
    bar.findChild<QCheckBox*>()->setChecked(true);
    QSignalSpy changed(&bar, &FilterBar::filterChanged);
    bar.Clear();
    QCOMPARE(changed.count(), 1);
    QVERIFY(bar.Filter().Empty());
}

void TestFilterBar::typingIsToldOnceItPauses() {
    FilterBar bar;
    QSignalSpy changed(&bar, &FilterBar::filterChanged);
    auto* call = bar.findChild<QLineEdit*>();
    for (const char* text : {"D", "DL", "DL1"})
        call->setText(text);
    QCOMPARE(changed.count(), 0);
    // Rapid edits send nothing at once. QTRY_COMPARE then spins the event loop until the single
    // delayed signal arrives, and the filter holds the last text.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(bar.Filter().CallText, "DL1");
}

QTEST_MAIN(TestFilterBar)
#include "tst_filterbar.moc"
