/*
 * Puts a call search field above a table view of ContactsModel and relays between them. Typing
 * narrows the model's rows, and a change of current row emits contactSelected with the table row.
 * SelectContact moves the selection the other way. It raises the selecting flag around its own
 * change, so the CurrentRowChanged that this triggers emits nothing.
 */
#include "ui/ContactsView.h"

#include "plot/StationPlotter.h"
#include "ui/HandlerGuard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

ContactsView::ContactsView(QWidget* parent)
    : QWidget(parent), search(new QLineEdit(this)), table(new QTableView(this)) {
    search->setPlaceholderText(tr("Search calls"));
    search->setClearButtonEnabled(true);

    table->setModel(&model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    // One fixed height for every row, so a million rows are laid out without measuring any.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Unsorted until a header is clicked: the log's own order.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(search);
    layout->addWidget(table);

    connect(search, &QLineEdit::textChanged, this, GuardedSlot(this, &ContactsView::Search));
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            GuardedSlot(this, &ContactsView::CurrentRowChanged));
}

void ContactsView::ShowContacts(const StationPlotter& plotter, const ContactFilter& filter) {
    model.Refresh(plotter.Contacts(), filter, plotter.Countries(), plotter.Placement);
}

void ContactsView::Search(const QString& text) {
    model.SetSearch(text);
}

void ContactsView::CurrentRowChanged() {
    const QModelIndex current = table->currentIndex();
    // current.row() is a model row; TableRow maps it back to the table row that listeners use.
    if (!selecting && current.isValid())
        emit contactSelected(model.TableRow(current.row()));
}

void ContactsView::SelectContact(std::uint32_t tableRow) {
    Guarded(this, [&] {
        const int row = model.ModelRow(tableRow);
        // A contact hidden by the filter or search has no model row, so the selection is left as
        // it is.
        if (row < 0)
            return;
        selecting = true;
        table->selectRow(row);
        // Centred, so the chosen row lands mid-view even in a long list.
        table->scrollTo(model.index(row, 0), QAbstractItemView::PositionAtCenter);
        selecting = false;
    });
}
