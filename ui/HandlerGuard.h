#pragma once

#include "text/PrintableText.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <type_traits>
#include <utility>

// The program's error box. A file name in the message cannot add lines to it.
inline void ShowError(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("Plot Tesserin"),
                          QString::fromStdString(PrintableText(message.toStdString())));
}

// Runs an event handler so that no exception reaches Qt's event loop: a failure is shown in
// the error box and the program goes on.
template <typename Handler> void Guarded(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowError(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(parent, QStringLiteral("An unexpected error occurred."));
    }
}

// A slot that runs `owner->*handler` inside Guarded. Signal arguments the handler does not take
// (the `checked` of a button's clicked) are dropped.
template <typename Owner, typename Handler> auto GuardedSlot(Owner* owner, Handler handler) {
    return [owner, handler](auto... args) {
        Guarded(owner, [&] {
            if constexpr (std::is_invocable_v<Handler, Owner*, decltype(args)...>)
                (owner->*handler)(args...);
            else
                (owner->*handler)();
        });
    };
}
