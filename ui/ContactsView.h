#pragma once

#include "ui/ContactsModel.h"

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QTableView;
class StationPlotter;

// The log's contacts as a table that sorts by any column, with a search field for calls above
// it. Selecting a row names its contact; the map can select one in turn.
class ContactsView : public QWidget {
    Q_OBJECT
public:
    explicit ContactsView(QWidget* parent = nullptr);

    // The plotter's contacts that pass `filter`, under its placement and countries.
    void ShowContacts(const StationPlotter& plotter, const ContactFilter& filter);
    ContactsModel& Model() { return model; }
    QLineEdit* SearchField() const { return search; }
    QTableView* Table() const { return table; }

public slots:
    // Selects and shows the contact at `tableRow` when it is among the rows shown. It does not
    // emit contactSelected, so the map and the table cannot echo each other.
    void SelectContact(std::uint32_t tableRow);

signals:
    void contactSelected(std::uint32_t tableRow);

private:
    void Search(const QString& text);
    void CurrentRowChanged();

    ContactsModel model;
    QLineEdit* search;
    QTableView* table;
    bool selecting = false;
};
