// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/traypresence.h"

#include "domain/timesource.h"
#include "ui/common/errorbox.h"

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

TrayPresence::TrayPresence(const Services &services, QMainWindow *window, std::function<QString()> hint)
    : QObject(window)
    , m_services(services)
    , m_window(window)
    , m_hint(std::move(hint))
{ }

QSystemTrayIcon *TrayPresence::icon()
{
    // Made at the first minimise, so that start-up asks nothing of the
    // notification area.
    if (!TrayIcon1) {
        TrayIcon1 = new QSystemTrayIcon(m_window->windowIcon(), this);
        TrayIcon1->setObjectName(u"TrayIcon1"_s);
        TrayIcon1->setToolTip(u"Расписание"_s);
        connectHandler(m_services, m_window, TrayIcon1, &QSystemTrayIcon::activated,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A press soon after the one before, even on an icon shown
                // since, comes as a double click; it is a left press all the same.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    restoreFromTray();
            });
        setHint(m_hint());
    }
    return TrayIcon1;
}

void TrayPresence::setHint(const QString &hint)
{
    if (TrayIcon1)
        TrayIcon1->setToolTip(hint);
}

void TrayPresence::showBalloon(const QString &summary, const QString &body, const QDateTime &until)
{
    m_awaiting.append({summary, body, until});
    showAwaitingBalloons();
}

void TrayPresence::showAwaitingBalloons()
{
    const QDateTime now = m_services.time->now();
    m_awaiting.removeIf([&](const Balloon &balloon) { return balloon.until <= now; });
    if (m_awaiting.isEmpty() || !TrayIcon1 || !TrayIcon1->isVisible())
        return;
    // The balloon's labels show plain text, so the texts go as they are.
    for (const Balloon &balloon : std::as_const(m_awaiting))
        TrayIcon1->showMessage(balloon.summary, balloon.body, TrayIcon1->icon());
    m_awaiting.clear();
}

bool TrayPresence::isInTray() const
{
    return TrayIcon1 && TrayIcon1->isVisible();
}

void TrayPresence::minimize()
{
    // With a notification area the program goes straight there. A minimise
    // request to the window manager, withdrawn a moment later, would leave the
    // window marked to start iconic, and the first restore would only put it
    // back into the tray.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        minimizeToTray();
    else
        m_window->showMinimized();
}

void TrayPresence::minimizeToTray()
{
    // The whole program goes: the editor, About or replacements window that
    // is open goes with the main window and comes back with it.
    m_putAwayWithMain.clear();
    for (int i = 0; m_secondary && i < SecondaryWindowCount; ++i)
        if (QWidget *window = m_secondary->existing(SecondaryWindow(i)); window && window->isVisible())
            m_putAwayWithMain.append(window);

    // Without a notification area the windows are ordinary minimised
    // windows, so that they can always be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        for (QWidget *window : std::as_const(m_putAwayWithMain))
            window->showMinimized();
        m_putAwayWithMain.clear();
        return;
    }
    for (QWidget *window : std::as_const(m_putAwayWithMain))
        window->hide();
    icon()->show();
    // Hiding drops the taskbar entry; done once the minimise has settled.
    QTimer::singleShot(0, m_window, [this] {
        if (TrayIcon1->isVisible())
            m_window->hide();
        showAwaitingBalloons();
    });
}

void TrayPresence::restoreFromTray()
{
    icon()->hide();
    for (QWidget *window : std::as_const(m_putAwayWithMain))
        window->show();
    m_putAwayWithMain.clear();
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void TrayPresence::leave()
{
    if (TrayIcon1)
        TrayIcon1->hide();
}

} // namespace zlv
