#pragma once

#include "components/timesource.h"
#include "platform/notifier.h"
#include "storage/settingslocation.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/dialogs.h"
#include "ui/common/services.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"

namespace zlv {

// What the program's main block builds once the application object exists:
// the application's name, icon and fonts, the real services, and the four
// windows in their order of creation. The main window runs its start-up
// while it is built; the others wait hidden until its commands show them.
class Program final
{
    Q_DISABLE_COPY_MOVE(Program)

public:
    Program();

    TForm1 &mainWindow() { return m_main; }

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
    const Services m_services {&m_time, &m_settings, &m_dialogs, &m_notifier};

    TForm1 m_main {m_services};
    TForm2 m_editor {m_services};
    TForm3 m_about {m_services};
    TForm4 m_replacements {m_services};
};

} // namespace zlv
