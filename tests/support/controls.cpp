#include "support/controls.h"

#include <QListWidget>

#include "ui/widgets/panelstatusbar.h"

#include <QAction>
#include <QTest>
#include <QTimer>

namespace zlv::test {

void failMissingControl(const QWidget *window, const QString &name, const char *type)
{
    const QByteArray message = "no " + QByteArray(type) + ' ' + name.toUtf8() + " in "
        + window->objectName().toUtf8() + ' ' + window->metaObject()->className();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

void click(const QWidget *window, const QString &name)
{
    click(child<QWidget>(window, name));
}

QStringList listTexts(const QWidget *window, const QString &list)
{
    QStringList texts;
    const auto *items = child<QListWidget>(window, list);
    for (int i = 0; i < items->count(); ++i)
        texts.append(items->item(i)->text());
    return texts;
}

QString statusText(const QWidget *window, const QString &bar, int panel)
{
    const QWidget *found = child<QWidget>(window, bar);
    const auto *statusBar = qobject_cast<const PanelStatusBar *>(found);
    if (statusBar)
        return statusBar->panelText(panel);
    if (found->objectName() == bar) // not a stand-in, whose failure is recorded
        failMissingControl(window, bar, PanelStatusBar::staticMetaObject.className());
    return QString();
}

void trigger(const QWidget *window, const QString &name)
{
    QAction *action = child<QAction>(window, name);
    // A user reaches only what the menus show and let be chosen.
    if (!action->isVisible() || !action->isEnabled()) {
        const QByteArray message
            = "action " + name.toUtf8() + (action->isVisible() ? " is disabled" : " is hidden");
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        // qFail() records the failure and comes back, so this return is what keeps the action from
        // being triggered.
        return;
    }
    action->trigger();
}

void timeout(const QWidget *window, const QString &timer)
{
    // Only the timer itself may emit its signal; this is how it does so.
    QMetaObject::invokeMethod(child<QTimer>(window, timer), "timeout", Qt::DirectConnection);
}

} // namespace zlv::test
