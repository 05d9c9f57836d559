// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as app/windowmain.cpp builds it, ending at its first
// painted frame; its commands are the real program's.
// With ZLV_BENCH_OPEN set, the main window's commands then open windows and
// the end is their first frame: "editor", "about" or "replacements" prints
// the milliseconds from that window's command to its first frame, "all"
// opens the three and prints the time since the start; "print", "import" or
// "sync" the same for the dialog of that "Сервис" command. With ZLV_BENCH_STAY it runs on as a student's copy would,
// "shown", or "tray" once the main window's "Свернуть" has put it into the
// notification area.

#include "app/afterfirstframe.h"
#include "app/program.h"
#include "app/windowcommands.h"
#include "bench/firstframe.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Command = void (zlv::TForm1::*)();

struct Opening
{
    const char *name;
    Command command;
    zlv::SecondaryWindow window;
};

constexpr Opening kOpenings[] = {{"editor", &zlv::TForm1::Button10Click, zlv::SecondaryWindow::Editor},
    {"about", &zlv::TForm1::N2Click, zlv::SecondaryWindow::About},
    {"replacements", &zlv::TForm1::N7Click, zlv::SecondaryWindow::Replacements}};

// The modal dialogs of "Сервис", by their command.
struct ModuleDialog
{
    const char *name;
    const char16_t *action;
};

constexpr ModuleDialog kModuleDialogs[]
    = {{"print", u"PrintTimetable"}, {"import", u"ImportCalendar"}, {"sync", u"SyncCalendar"}};

// Watches for the first dialog shown: its command's exec() never returns.
class DialogWatch final : public QObject
{
public:
    explicit DialogWatch(long long sinceNs)
        : m_sinceNs(sinceNs)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched) && !m_watch) {
            auto *dialog = static_cast<QDialog *>(watched);
            if (dialog->isWindow())
                m_watch = new zlv::bench::FirstFrameWatch(dialog, m_sinceNs);
        }
        return false;
    }

private:
    long long m_sinceNs;
    zlv::bench::FirstFrameWatch *m_watch = nullptr;
};

bool openModuleDialog(zlv::Program &program, const char *which)
{
    for (const ModuleDialog &dialog : kModuleDialogs) {
        if (std::strcmp(which, dialog.name) != 0)
            continue;
        auto *action = program.mainWindow().findChild<QAction *>(QString::fromUtf16(dialog.action));
        if (!action)
            std::exit(2);
        new DialogWatch(zlv::bench::bootTimeNs());
        action->trigger();
        std::exit(3); // the dialog closed before its first frame
    }
    return false;
}

void open(zlv::Program &program, const char *which)
{
    if (openModuleDialog(program, which))
        return;
    const bool all = std::strcmp(which, "all") == 0;
    const long long since = all ? 0 : zlv::bench::bootTimeNs();
    QWidget *last = nullptr;
    for (const Opening &opening : kOpenings) {
        if (!all && std::strcmp(which, opening.name) != 0)
            continue;
        (program.mainWindow().*opening.command)();
        last = program.secondaryWindows().existing(opening.window);
    }
    if (!last)
        std::exit(2);
    new zlv::bench::FirstFrameWatch(last, since);
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = zlv::cli::argumentsOf(argc, argv);
    if (zlv::cli::wanted(arguments))
        return zlv::cli::exec(argc, argv, zlv::windowProgramCapabilities());

    const char *opening = std::getenv("ZLV_BENCH_OPEN");
    const char *stay = std::getenv("ZLV_BENCH_STAY");
    zlv::Program::beforeApplication();
    QApplication app(argc, argv);
    zlv::Program program;
    std::unique_ptr<zlv::bench::FirstFrameWatch> watch;
    if (stay) {
        if (std::strcmp(stay, "tray") == 0)
            zlv::afterFirstFrame(
                &program.mainWindow(), &app, [&program] { program.mainWindow().Button11Click(); });
    } else if (opening)
        zlv::afterFirstFrame(&program.mainWindow(), &app, [&program, opening] { open(program, opening); });
    else
        watch = std::make_unique<zlv::bench::FirstFrameWatch>(&program.mainWindow());
    return QApplication::exec();
}
