// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/servicemenu.h"

#include "platform/autostart.h"
#include "storage/programsettings.h"
#include "ui/changes/changecommands.h"
#include "ui/common/controlkit.h"
#include "ui/common/errorbox.h"
#include "ui/exportdialog/exportcommand.h"
#include "ui/homework/homeworkcommands.h"
#include "ui/importdialog/importcommand.h"
#include "ui/lessonlength/lessonlengthcommand.h"
#include "ui/paritydialog/weektypecommand.h"
#include "ui/printpreview/printcommands.h"
#include "ui/replacements/replacementscommand.h"
#include "ui/syncdialog/synccommand.h"
#include "ui/termdialog/termcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Builds the "Сервис" menu from separate command objects listed in one table. For each row the
// constructor has the factory make a command from the shared context, keeps it in m_commands and
// lets it add its own items to the menu. The context must hold the events object before the first
// command is made, because commands copy it and RemindCommand connects to the events in its
// constructor. The reminder and autostart commands take their marks from the stored state and not
// from the tick that Qt sets on a click.
template<typename Command> std::unique_ptr<ServiceCommand> make(const CommandContext &context)
{
    return std::make_unique<Command>(context);
}

struct ServiceEntry
{
    // A plain function pointer keeps the table constexpr; a command class needs only a constructor
    // that takes the context.
    std::unique_ptr<ServiceCommand> (*make)(const CommandContext &context);
    bool separatorBefore;
};

// The menu from top to bottom. A new feature adds its row here.
constexpr ServiceEntry ServiceEntries[] = {
    {&make<ExportCommand>, false},
    {&make<PrintCommands>, false},
    {&make<WeekTypeCommand>, false},
    {&make<ReplacementsCommand>, false},
    {&make<TermDatesCommand>, false},
    {&make<ChangesCommand>, false},
    {&make<HomeworkListCommand>, false},
    {&make<ImportCommand>, false},
    {&make<SyncCommand>, false},
    {&make<FollowTermCommand>, false},
    {&make<RemindCommand>, true},
    {&make<LessonLengthCommand>, false},
    {&make<AutostartCommand>, true},
};

} // namespace

// The base is initialised before the members, so context.window is read before the context is
// moved from.
ServiceMenu::ServiceMenu(CommandContext context, QMenu *menu)
    : QObject(context.window)
    , m_context(std::move(context))
{
    // Replaces whatever the caller put there, and must precede the loop.
    m_context.events = &m_events;
    for (const ServiceEntry &entry : ServiceEntries) {
        if (entry.separatorBefore)
            menu->addSeparator();
        // Owned before it adds items whose handlers capture it; the unique_ptr keeps its address
        // fixed as the vector grows.
        m_commands.push_back(entry.make(m_context));
        m_commands.back()->addTo(menu);
    }
}

// Members go in reverse order of declaration: the commands first, the events they point to last.
ServiceMenu::~ServiceMenu() = default;

RemindCommand::RemindCommand(const CommandContext &context)
    : m_context(context)
{
    // The connection ends with the events object and not with this command, so the command must
    // exist whenever the signal is emitted.
    QObject::connect(m_context.events, &ServiceEvents::reminderMinutesRead, m_context.events,
        [this](int minutes) { setMarks(minutes); });
}

void RemindCommand::addTo(QMenu *menu)
{
    QMenu *remind = menu->addMenu(u"&Напоминать о занятиях"_s);
    remind->menuAction()->setObjectName(u"RemindMenu"_s);
    auto *group = new QActionGroup(remind);
    for (const int minutes : ReminderChoices) {
        QAction *item = remind->addAction(minutes == 0 ? u"Не напоминать"_s : u"За %1 минут"_s.arg(minutes));
        item->setObjectName(numberedName(u"Remind", minutes));
        item->setCheckable(true);
        group->addAction(item);
        // Keeps m_items in the order of ReminderChoices, which setMarks relies on.
        m_items.push_back(item);
        connectHandler(m_context.services, m_context.window, item, &QAction::triggered, [this, minutes] {
            // The group ticks the item by itself; the handler alone decides the marks.
            setMarks(m_marked);
            RemindClick(minutes);
        });
    }
    // Marks "no reminder" until the submenu opens or the stored minutes are announced.
    setMarks(0);
    connectHandler(m_context.services, m_context.window, remind, &QMenu::aboutToShow,
        [this] { setMarks(ProgramSettings(*m_context.services.settings).reminderMinutes()); });
}

void RemindCommand::setMarks(int minutes)
{
    // Bounded by the items made so far, so a call before addTo only records the minutes.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setChecked(ReminderChoices[i] == minutes);
    m_marked = minutes;
}

void RemindCommand::RemindClick(int minutes)
{
    // A failure here leaves the earlier marks and sends no signal.
    ProgramSettings(*m_context.services.settings).setReminderMinutes(minutes);
    setMarks(minutes);
    emit m_context.events->reminderChanged();
}

void AutostartCommand::addTo(QMenu *menu)
{
    m_item = addCommandItem(
        m_context, menu, u"Autostart", u"Запускать при &входе в систему", [this] { AutostartClick(); });
    m_item->setCheckable(true);
    m_item->setChecked(autostart::isOn());
    // The entry may have been changed elsewhere (by the desktop's own settings).
    QObject::connect(menu, &QMenu::aboutToShow, m_item, [this] { m_item->setChecked(autostart::isOn()); });
}

void AutostartCommand::AutostartClick()
{
    // The menu ticks the item by itself; the entry on disk decides the mark.
    const bool wanted = !autostart::isOn();
    // Puts back the mark of the present entry before trying to change it.
    m_item->setChecked(!wanted);
    if (wanted)
        autostart::turnOn(QCoreApplication::applicationFilePath(), QDir::currentPath());
    else
        autostart::turnOff();
    // Reads the entry again, so the mark follows the outcome and not the wish.
    m_item->setChecked(autostart::isOn());
}

} // namespace zlv
