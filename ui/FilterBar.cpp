/*
 * Builds the row of filter controls above the map and turns their state into a ContactFilter when
 * Filter is called. Band, mode and placement choices are checkable menu actions under tool
 * buttons, beside date edits, a call field and a confirmed box. Every change ends in Announce,
 * which emits filterChanged. Date and call edits go through a 250 ms single-shot timer first, and
 * the quiet flag holds back announcements while code sets many controls at once. A menu with every
 * choice ticked adds no constraint to the filter.
 */
#include "ui/FilterBar.h"

#include "log/PlacementCounts.h"
#include "query/FilterText.h"
#include "ui/HandlerGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace {

const QDate kAnyDate(1930, 1, 1); // the first day a log's date may have: shown as "any"

const std::pair<PlacedBy, const char*> kPlacements[] = {
    {PlacedBy::Grid, "Grid square"},     {PlacedBy::Vucc, "VUCC squares"},
    {PlacedBy::Location, "Location"},    {PlacedBy::Dxcc, "DXCC entity"},
    {PlacedBy::Prefix, "Country prefix"}};

QDateEdit* DateEdit(const QString& toolTip, QWidget* parent) {
    auto* edit = new QDateEdit(kAnyDate, parent);
    // At its minimum the edit shows the special value text, so this date reads "any".
    edit->setMinimumDate(kAnyDate);
    edit->setSpecialValueText(QObject::tr("any"));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setToolTip(toolTip);
    return edit;
}

// Packs year, month and day as digit groups of one number; the "any" date gives 0 instead.
std::uint32_t DateValue(const QDateEdit* edit) {
    const QDate date = edit->date();
    if (date == kAnyDate)
        return 0;
    return static_cast<std::uint32_t>(date.year() * 10000 + date.month() * 100 + date.day());
}

} // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // A row above the map, as tall as its controls: the map takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bands = ChoiceButton(tr("&Bands"), tr("The bands shown"));
    modes = ChoiceButton(tr("M&odes"), tr("The modes shown: Phone (SSB, AM, FM, digital voice), "
                                          "CW, and Data (every other mode)"));
    placement = ChoiceButton(tr("&Placed by"), tr("How the contacts shown were placed"));
    FillChoices(modes, {{tr("Phone"), QStringLiteral("PHONE")},
                        {tr("CW"), QStringLiteral("CW")},
                        {tr("Data"), QStringLiteral("DATA")}});
    std::vector<std::pair<QString, QVariant>> sources;
    for (const auto& [source, label] : kPlacements)
        sources.emplace_back(tr(label), static_cast<int>(source));
    FillChoices(placement, sources);
    // Hidden until OfferPlacement(true); while hidden, Filter ignores its choices.
    OfferPlacement(false);
    from = DateEdit(tr("The first QSO date shown"), this);
    to = DateEdit(tr("The last QSO date shown"), this);
    call = new QLineEdit(this);
    call->setPlaceholderText(tr("Call contains"));
    call->setClearButtonEnabled(true);
    call->setMaximumWidth(140);
    confirmed = new QCheckBox(tr("Confir&med"), this);
    confirmed->setToolTip(tr("Only contacts confirmed by QSL card or LoTW"));
    auto* clear = new QPushButton(tr("Clear filters"), this);
    counts = new QLabel(this);

    layout->addWidget(bands);
    layout->addWidget(modes);
    layout->addWidget(placement);
    layout->addWidget(new QLabel(tr("From:"), this));
    layout->addWidget(from);
    layout->addWidget(new QLabel(tr("To:"), this));
    layout->addWidget(to);
    layout->addWidget(call);
    layout->addWidget(confirmed);
    layout->addWidget(clear);
    layout->addStretch();
    layout->addWidget(counts);

    // Typing is told once it pauses: each change is a pass over every contact.
    typing.setSingleShot(true);
    typing.setInterval(250);
    connect(&typing, &QTimer::timeout, this, &FilterBar::Announce);
    // Each change restarts the timer, so the announcement waits until 250 ms pass without another;
    // quiet keeps code-driven resets from starting it.
    const auto whileTyping = [this] {
        if (!quiet)
            typing.start();
    };
    connect(from, &QDateEdit::dateChanged, this, whileTyping);
    connect(to, &QDateEdit::dateChanged, this, whileTyping);
    connect(call, &QLineEdit::textChanged, this, whileTyping);
    // A tick announces at once, without waiting for the typing timer.
    connect(confirmed, &QCheckBox::toggled, this, &FilterBar::Announce);
    connect(clear, &QPushButton::clicked, this, &FilterBar::Clear);
}

QToolButton* FilterBar::ChoiceButton(const QString& text, const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    return button;
}

void FilterBar::FillChoices(QToolButton* button,
                            const std::vector<std::pair<QString, QVariant>>& choices) {
    QMenu* menu = button->menu();
    menu->clear();
    // Each menu starts with All and None actions; they are not checkable, so every reader of the
    // choices skips them.
    for (const bool all : {true, false}) {
        QAction* action = menu->addAction(all ? tr("All") : tr("None"));
        connect(action, &QAction::triggered, this, [this, menu, all] {
            Guarded(this, [&] {
                // quiet holds back each action's own toggled announcement, so the whole change is
                // told once by the Announce after it.
                quiet = true;
                for (QAction* choice : menu->actions())
                    if (choice->isCheckable())
                        choice->setChecked(all);
                quiet = false;
                Announce();
            });
        });
    }
    menu->addSeparator();
    for (const auto& [text, value] : choices) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // Every choice starts ticked, which Ticked reads as no restriction.
        action->setChecked(true);
        action->setData(value);
        connect(action, &QAction::toggled, this, &FilterBar::Announce);
    }
}

std::vector<QVariant> FilterBar::Ticked(const QToolButton* button, bool& none) {
    std::vector<QVariant> values;
    bool all = true;
    for (const QAction* action : button->menu()->actions()) {
        if (!action->isCheckable())
            continue;
        if (action->isChecked())
            values.push_back(action->data());
        else
            all = false;
    }
    // none accumulates across menus: once any menu has nothing ticked it stays true, so the
    // resulting filter passes nothing.
    none = none || (!all && values.empty());
    // All ticked and none ticked both return an empty list; `none` tells them apart. Some ticked
    // returns just those values.
    return all ? std::vector<QVariant>() : values;
}

void FilterBar::SetBands(const std::vector<std::string>& bandNames) {
    std::vector<std::pair<QString, QVariant>> choices;
    for (const std::string& band : bandNames)
        choices.emplace_back(QString::fromStdString(band), QString::fromStdString(band));
    // quiet holds back any announcement while the menu is rebuilt, and no Announce follows, so the
    // caller decides when to refilter.
    quiet = true;
    FillChoices(bands, choices);
    quiet = false;
}

void FilterBar::OfferPlacement(bool offered) {
    placement->setVisible(offered);
}

void FilterBar::ShowCounts(long long shown, long long total) {
    counts->setText(tr("showing %1 of %2 contacts")
                        .arg(QString::fromStdString(WithThousands(shown)),
                             QString::fromStdString(WithThousands(total))));
}

QString FilterBar::CountsText() const {
    return counts->text();
}

ContactFilter FilterBar::Filter() const {
    ContactFilter filter;
    bool none = false;
    for (const QVariant& band : Ticked(bands, none))
        filter.Bands.push_back(band.toString().toStdString());
    for (const QVariant& group : Ticked(modes, none))
        filter.Modes.push_back(group.toString().toStdString());
    // isHidden reflects only the button's own setVisible(false), so the choices still count while
    // the whole bar is merely not shown.
    if (!placement->isHidden())
        for (const QVariant& source : Ticked(placement, none))
            filter.Sources.push_back(static_cast<PlacedBy>(source.toInt()));
    filter.PassesNothing = none;
    filter.From = DateValue(from);
    filter.To = DateValue(to);
    // Trimmed first so surrounding spaces do not narrow the match.
    filter.CallText = UpperText(call->text().trimmed().toStdString());
    filter.ConfirmedOnly = confirmed->isChecked();
    return filter;
}

void FilterBar::Clear() {
    // Every control is reset under quiet, then a single Announce tells the whole change.
    quiet = true;
    for (QToolButton* button : {bands, modes, placement})
        for (QAction* action : button->menu()->actions())
            if (action->isCheckable())
                action->setChecked(true);
    from->setDate(kAnyDate);
    to->setDate(kAnyDate);
    call->clear();
    confirmed->setChecked(false);
    quiet = false;
    Announce();
}

void FilterBar::Announce() {
    if (quiet)
        return;
    // Stopping the timer keeps a pending typing announcement from firing a second time.
    typing.stop(); // told now, with whatever was typed
    emit filterChanged();
}
