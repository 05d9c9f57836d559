// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/controls.h"
#include "support/fakes.h"
#include "ui/main/mainlayout.h"
#include "ui/main/mainwindow.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace zlv::test {

// The main window on the sandbox: the clock at a given moment (by default
// Wednesday 10.01.2024, a numerator week under the built-in rule, 10:00), a
// schedule file "zlv.zlv" (by default numberedScheduleFile(); none when
// nullopt) and a settings file when one is given. The window is built by
// start(), so that a test may change the sandbox first.
struct MainWindowFixture
{
    Sandbox box;
    std::unique_ptr<TForm1> window;

    explicit MainWindowFixture(const QDateTime &at = QDateTime(QDate(2024, 1, 10), QTime(10, 0)),
        const std::optional<QByteArray> &schedule = numberedScheduleFile(),
        const QByteArray &settings = QByteArray())
    {
        box.time.set(at);
        if (schedule)
            box.write(QStringLiteral("zlv.zlv"), *schedule);
        if (!settings.isEmpty())
            box.write(QStringLiteral("zlv1.ini"), settings);
    }
    TForm1 &start()
    {
        window = std::make_unique<TForm1>(box.services());
        return *window;
    }
    template<typename T = QWidget> T *child(const QString &name) const
    {
        return test::child<T>(window.get(), name);
    }
    QString text(const QString &label) const { return child<QLabel>(label)->text(); }
    QString status(StatusPanel panel = StatusPanel::ScheduleFilePanel) const
    {
        return statusText(window.get(), QStringLiteral("StBar1"), static_cast<int>(panel));
    }
    void click(const QString &button) const { test::click(window.get(), button); }
    void trigger(const QString &item) const { test::trigger(window.get(), item); }
    void timeout(const QString &timer) const { test::timeout(window.get(), timer); }
};

} // namespace zlv::test
