#pragma once

#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <utility>

// Runs an event handler so that no exception reaches Qt's event loop: a failure is shown in
// an error box and the program goes on.
template <typename Handler> void Guarded(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        QMessageBox::critical(parent, QStringLiteral("Plot Tesserin"),
                              QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(parent, QStringLiteral("Plot Tesserin"),
                              QStringLiteral("An unexpected error occurred."));
    }
}
