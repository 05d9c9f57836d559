#pragma once

#include "ui/common/dialogs.h"
#include "ui/common/services.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

class QAbstractButton;
class QWidget;

namespace zlv {

// Caption of the standard error box.
QString applicationTitle();

// The standard error box: error icon, one OK button, the application's title
// as caption and a closing period added when the text has none.
void showStandardError(const Services &services, QWidget *parent, const QString &text);

// The text of a failure as the error box shows it.
QString describeFailure(const std::exception_ptr &failure);

// Where a handler's failure goes: to the handler that clicked its button from
// code (clickFromHandler), else into the standard error box.
void reportFailure(const Services &services, QWidget *parent, const std::exception_ptr &failure) noexcept;

// Runs one event handler. A failure ends the handler at the failing step and
// is shown in the standard error box; it never reaches Qt's event loop, and
// nothing done before it is undone.
template<typename Handler>
void runHandler(const Services &services, QWidget *parent, Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        reportFailure(services, parent, std::current_exception());
    }
}

// Clicks a button from inside a handler, as the user would; the calling
// handler stops where the button's own handler failed.
void clickFromHandler(QAbstractButton *button);

// Calls a window's handler with the signal's arguments when it takes them:
// a member function of the window or any callable.
template<typename Window, typename Handler, typename... Args>
void invokeHandler(Window *window, const Handler &handler, const Args &...args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Window *, const Args &...>)
            std::invoke(handler, window, args...);
        else
            std::invoke(handler, window);
    } else if constexpr (std::is_invocable_v<const Handler &, const Args &...>) {
        std::invoke(handler, args...);
    } else {
        std::invoke(handler);
    }
}

// Connects a signal to a window's handler, run inside runHandler: the one way
// the windows' handlers are reached from the event loop. Handler bodies only
// throw, so a handler that calls another stops where the inner one failed.
template<typename Window, typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectHandler(
    const Services &services, Window *window, const Sender *sender, Signal signal, Handler handler)
{
    return QObject::connect(sender, signal, window, [services, window, handler](const auto &...args) -> void {
        runHandler(services, window, [&] { invokeHandler(window, handler, args...); });
    });
}

} // namespace zlv
