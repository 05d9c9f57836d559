// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/afterfirstframe.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace zlv {
namespace {

// One per window: waits for its first expose, then hands the steps to the
// event loop and goes.
class FirstFrameSteps final : public QObject
{
    Q_OBJECT

public:
    explicit FirstFrameSteps(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // The native window exists only once the window is shown.
        if (window->windowHandle())
            window->windowHandle()->installEventFilter(this);
        else
            window->installEventFilter(this);
    }

    void add(QObject *context, std::function<void()> step) { m_steps.append({context, std::move(step)}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show && m_window->windowHandle()) {
                m_window->removeEventFilter(this);
                m_window->windowHandle()->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            // The expose paints the window and puts it on the screen after
            // this filter has let it through; queued steps run once that is done.
            watched->removeEventFilter(this);
            for (auto &[context, step] : m_steps)
                if (context)
                    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
            m_steps.clear();
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_steps;
};

} // namespace

void afterFirstFrame(QWidget *window, QObject *context, std::function<void()> step)
{
    if (window->windowHandle() && window->windowHandle()->isExposed()) {
        QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
        return;
    }
    auto *steps = window->findChild<FirstFrameSteps *>(QString(), Qt::FindDirectChildrenOnly);
    if (!steps)
        steps = new FirstFrameSteps(window);
    steps->add(context, std::move(step));
}

} // namespace zlv

#include "afterfirstframe.moc"
