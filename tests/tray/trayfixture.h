#pragma once

#include "support/mainwindowfixture.h"

#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

namespace zlv::test {

// The main window shown with the editor open beside it, ready to minimise.
struct TrayFixture : MainWindowFixture
{
    QWidget editor, about, replacements;
    ExistingWindows windows {&editor, &about, &replacements};

    TrayFixture()
    {
        start();
        window->setSecondaryWindows(&windows);
        window->show();
        editor.show();
    }
    QSystemTrayIcon *tray() const { return child<QSystemTrayIcon>(QStringLiteral("TrayIcon1")); }
    void minimise() const { click(QStringLiteral("Button11")); }
};

} // namespace zlv::test
