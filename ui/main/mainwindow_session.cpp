// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the student's session: started with it, brought forward by
// a second start, and the keys for reloading and leaving.

#include "ui/main/mainwindow.h"

#include "platform/autostart.h"
#include "ui/common/errorbox.h"
#include "ui/widgets/flatbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QShortcut>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

void TForm1::buildSessionCommands()
{
    QMenu *service = findChild<QAction *>(u"ServiceMenu"_s)->menu();
    service->addSeparator();
    m_autostartItem = service->addAction(u"Запускать при &входе в систему"_s);
    m_autostartItem->setObjectName(u"Autostart"_s);
    m_autostartItem->setCheckable(true);
    m_autostartItem->setChecked(autostart::isOn());
    connectHandler(m_services, this, m_autostartItem, &QAction::triggered, &TForm1::AutostartClick);
    // The entry may have been changed elsewhere (by the desktop's own settings).
    connect(service, &QMenu::aboutToShow, this, [this] { m_autostartItem->setChecked(autostart::isOn()); });

    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setObjectName(u"ReloadKey"_s);
    connect(reload, &QShortcut::activated, fsBitBtn1, &QAbstractButton::click);
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TForm1::AutostartClick()
{
    // The menu ticks the item by itself; the entry on disk decides the mark.
    const bool wanted = !autostart::isOn();
    m_autostartItem->setChecked(!wanted);
    if (wanted)
        autostart::turnOn(QCoreApplication::applicationFilePath(), QDir::currentPath());
    else
        autostart::turnOff();
    m_autostartItem->setChecked(autostart::isOn());
}

void TForm1::startInTray()
{
    // Without a notification area there is nowhere to sit: the window shows.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        minimizeToTray();
    else
        show();
}

void TForm1::comeForward()
{
    if (TrayIcon1 && TrayIcon1->isVisible()) {
        restoreFromTray();
        return;
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

} // namespace zlv
