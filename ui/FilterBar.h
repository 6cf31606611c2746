#pragma once

#include "query/ContactFilter.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

// The filters over the window: bands, the mode groups (Phone, CW, Data), a date range, a
// call-sign text, confirmed only and, with every contact placed, how a contact was placed.
// Tells every change; Filter() gives them as one ContactFilter. Shows how many contacts pass.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QWidget* parent = nullptr);

    // The bands a log holds, offered as choices; all of them pass at first.
    void SetBands(const std::vector<std::string>& bands);
    // Whether the placement choice is offered: only when contacts are placed by more than grid
    // squares.
    void OfferPlacement(bool offered);
    // "showing N of M contacts"
    void ShowCounts(long long shown, long long total);
    QString CountsText() const;

    ContactFilter Filter() const;
    // Every filter back to "any", told once.
    void Clear();

signals:
    void filterChanged();

private:
    QToolButton* ChoiceButton(const QString& text, const QString& toolTip);
    // Checkable choices, each with its value as data, under All and None.
    void FillChoices(QToolButton* button, const std::vector<std::pair<QString, QVariant>>& choices);
    // The values of the ticked choices; empty when all are ticked. `none` tells that none is.
    static std::vector<QVariant> Ticked(const QToolButton* button, bool& none);
    void Announce();

    QToolButton* bands;
    QToolButton* modes;
    QToolButton* placement;
    QDateEdit* from;
    QDateEdit* to;
    QLineEdit* call;
    QCheckBox* confirmed;
    QLabel* counts;
    bool quiet = false; // while several controls change as one
    QTimer typing;
};
