// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/services.h"
#include "ui/main/secondarywindows.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QSystemTrayIcon;
class QWidget;

namespace zlv {

// The program's place in the notification area: the icon, made at the first
// minimise, the whole program put away there and brought back from it.
// Without a notification area the windows are ordinary minimised windows.
class TrayPresence final : public QObject
{
    Q_OBJECT

public:
    // hint gives the icon's hint lines whenever the icon is made.
    TrayPresence(const Services &services, QMainWindow *window, std::function<QString()> hint);

    void setSecondaryWindows(SecondaryWindows *windows) { m_secondary = windows; }

    // "Свернуть": straight into the notification area when there is one.
    void minimize();
    // The window was minimised: the program goes into the notification area.
    void minimizeToTray();
    void restoreFromTray();
    // The program sits in the notification area.
    bool isInTray() const;
    // The program ends: the icon leaves the notification area.
    void leave();

    void setHint(const QString &hint);
    // A balloon from the icon: at once when the program sits in the
    // notification area, else as soon as it goes there before until (a
    // lesson's start). The icon may come only after a reminder is due: a
    // start in the tray, a minimise under way.
    void showBalloon(const QString &summary, const QString &body, const QDateTime &until);

private:
    QSystemTrayIcon *icon();
    void showAwaitingBalloons();

    struct Balloon
    {
        QString summary;
        QString body;
        QDateTime until;
    };

    Services m_services;
    QMainWindow *m_window;
    std::function<QString()> m_hint;
    QSystemTrayIcon *TrayIcon1 = nullptr;
    SecondaryWindows *m_secondary = nullptr;
    QList<QWidget *> m_putAwayWithMain; // secondary windows hidden in the tray with the main one
    QList<Balloon> m_awaiting; // until the icon is in the notification area
};

} // namespace zlv
