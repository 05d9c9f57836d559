#pragma once

#include "support/controls.h"
#include "support/fakes.h"
#include "ui/main/mainwindow.h"

#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

namespace zlv::test {

// The main window shown with the editor open beside it, ready to minimise.
struct TrayFixture
{
    Sandbox box;
    std::unique_ptr<TForm1> window;
    QWidget editor, about, replacements;
    ExistingWindows windows {&editor, &about, &replacements};

    TrayFixture()
    {
        box.write(QStringLiteral("zlv.zlv"), numberedScheduleFile());
        window = std::make_unique<TForm1>(box.services());
        window->setSecondaryWindows(&windows);
        window->show();
        editor.show();
    }
    QSystemTrayIcon *tray() const
    {
        return child<QSystemTrayIcon>(window.get(), QStringLiteral("TrayIcon1"));
    }
    void minimise() const { click(window.get(), QStringLiteral("Button11")); }
};

} // namespace zlv::test
