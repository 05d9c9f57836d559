// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgetdialogs.h"
#include "app/windowsondemand.h"
#include "document/timetabledocument.h"
#include "domain/timesource.h"
#include "platform/notifier.h"
#include "platform/termination.h"
#include "storage/settingslocation.h"
#include "ui/common/services.h"
#include "ui/main/mainwindow.h"

namespace zlv {

// What the program's main block builds once the application object exists:
// the application's name, icon and fonts, the real services, and the main
// window, which runs its start-up while it is built and is shown at once.
// The editor, the About window and the replacements dialog are built when
// its commands first show them.
class Program final
{
    Q_DISABLE_COPY_MOVE(Program)

public:
    // What Qt is told before the application object exists.
    static void beforeApplication();

    // minimized: started with the session, straight into the notification area.
    explicit Program(bool minimized = false);

    TForm1 &mainWindow() { return m_main; }
    WindowsOnDemand &secondaryWindows() { return m_secondary; }

private:
    // Runs before any window is built; the members after it rely on that.
    struct ApplicationSetUp
    {
        ApplicationSetUp();
    } m_setUp;

    const SystemTimeSource m_time;
    const ExecutableSettingsLocation m_settings;
    WidgetDialogs m_dialogs;
    FreedesktopNotifier m_notifier;
    TimetableDocument m_timetable {m_settings};
    const Services m_services {&m_time, &m_settings, &m_dialogs, &m_notifier, &m_timetable};

    TForm1 m_main {m_services};
    WindowsOnDemand m_secondary;
    TerminationWatch m_termination;
};

} // namespace zlv
