#pragma once

#include "ui/common/dialogs.h"
#include "ui/common/services.h"

#include <QString>

#include <exception>

class QWidget;

namespace zlv {

// Caption of the standard error box.
QString applicationTitle();

// The standard error box: error icon, one OK button, the application's title
// as caption and a closing period added when the text has none.
void showStandardError(const Services &services, QWidget *parent, const QString &text);

// The text of a failure as the error box shows it.
QString describeFailure(std::exception_ptr failure);

// Runs one event handler. A failure ends the handler at the failing step and
// is shown in the standard error box; it never reaches Qt's event loop, and
// nothing done before it is undone.
template<typename Handler>
void runHandler(const Services &services, QWidget *parent, Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            showStandardError(services, parent, describeFailure(std::current_exception()));
        } catch (...) {
            // Nothing is left to report with; the program goes on.
        }
    }
}

} // namespace zlv
