// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/errorbox.h"

#include "buildinfo.h"
#include "model/usererror.h"

#include <QAbstractButton>
#include <QThread>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// The handler clicking a button from code, and the event loop it runs in: a
// handler reached from a deeper loop (a dialog the click opened) reports on
// its own.
struct ClickingHandler
{
    int loopLevel;
    std::exception_ptr failure;
};
thread_local ClickingHandler *clicking = nullptr;

} // namespace

QString applicationTitle()
{
    return QString::fromUtf16(buildinfo::Title);
}

void showStandardError(const Services &services, QWidget *parent, const QString &text)
{
    QString shown = text;
    if (!shown.endsWith(u'.'))
        shown += u'.';
    services.dialogs->showError(parent, applicationTitle(), shown);
}

void reportFailure(const Services &services, QWidget *parent, const std::exception_ptr &failure) noexcept
{
    if (clicking && clicking->loopLevel == QThread::currentThread()->loopLevel() && !clicking->failure) {
        clicking->failure = failure;
        return;
    }
    try {
        showStandardError(services, parent, describeFailure(failure));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

void clickFromHandler(QAbstractButton *button)
{
    ClickingHandler frame {QThread::currentThread()->loopLevel(), nullptr};
    ClickingHandler *const outer = std::exchange(clicking, &frame);
    button->click();
    clicking = outer;
    if (frame.failure)
        std::rethrow_exception(frame.failure);
}

QString describeFailure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return u"Недостаточно памяти"_s;
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return u"Неизвестная ошибка"_s;
    }
}

} // namespace zlv
