// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/servicecommands.h"

#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "exporters/calendarexport.h"
#include "platform/autostart.h"
#include "print/timetableprint.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "ui/common/controlkit.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/main/mainlayout.h"
#include "ui/widgets/panelstatusbar.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPagedPaintDevice>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Fills the "Сервис" menu and carries out its commands. The constructor makes the items, and a
// click on one runs its handler through connectHandler, where what the handler throws ends up.
// Handlers read the settings and the schedule file at the moment of the click and put their
// questions through m_services.dialogs; an unanswered question ends the command. A change that the
// main window must show is stored first and signalled afterwards, so a receiver that reads the
// settings finds the new value. Qt flips a checkable item before its handler runs, so the old mark
// is put back and the new one set only after the change is stored.
struct ServiceCommand
{
    // Kept as literal pointers so that the table can be constexpr; addCommand makes the QStrings
    // from them.
    const char16_t *name;
    const char16_t *text;
    // A member pointer needs no object in the table; addCommand binds it to the instance.
    void (ServiceCommands::*handler)();
};

// The rows stand in the menu in this order, above the items that the constructor adds by hand. The
// letter after "&" is the access key. It differs for every item put directly into this menu, those
// by hand included, so a new row needs a letter that is still free.
constexpr ServiceCommand ServiceCommandRows[] = {
    {u"ExportCalendar", u"&Экспорт в календарь…", &ServiceCommands::ExportCalendarClick},
    {u"PrintTimetable", u"&Печать…", &ServiceCommands::PrintClick},
    {u"SavePdf", u"&Сохранить в PDF…", &ServiceCommands::SavePdfClick},
    {u"WeekType", u"&Чётность недель…", &ServiceCommands::WeekTypeClick},
    {u"TermReplacements", u"Переносы и пра&здники…", &ServiceCommands::TermReplacementsClick},
    {u"TermDates", u"Се&местр…", &ServiceCommands::TermDatesClick},
    {u"ImportCalendar", u"&Импорт из календаря…", &ServiceCommands::ImportCalendarClick},
    {u"SyncCalendar", u"Син&хронизация с календарём…", &ServiceCommands::SyncCalendarClick},
};

// The name offered for an export: the schedule file's, with the export's
// extension, in the current folder.
QString offeredName(const QString &scheduleFile, const QString &extension)
{
    // Only the last extension and the folder are dropped: "plans/autumn.v2.zlv" with "ics" gives
    // "autumn.v2.ics".
    return QFileInfo(scheduleFile).completeBaseName() + u'.' + extension;
}

// A name typed without any extension gets the export's, so that calendar
// programs and viewers recognise the file.
QString withExtension(const QString &path, const QString &extension)
{
    // Whatever follows the last dot counts as an extension: "plan" becomes "plan.ics", while
    // "plan.txt" and "plan.v2" stay as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + extension : path;
}

// How long the status bar says where an export went.
constexpr int SavedMessageMs = 15000;

QString savedPlace(const QString &path)
{
    // A relative path is resolved against the current folder, so the message names the full place
    // even when only a bare name was accepted.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The name offered for an imported timetable: beside the schedule file, one
// that is not taken yet, "zlv-импорт.zlv", "zlv-импорт-2.zlv", ….
QString importedFileName(const QString &scheduleFile)
{
    // For "plans/autumn.zlv" the stem is the absolute path of "plans/autumn-импорт", to which the
    // number and the extension are added.
    const QFileInfo schedule(scheduleFile);
    const QString stem = schedule.absoluteDir().filePath(schedule.completeBaseName() + u"-импорт"_s);
    QString name = stem + u".zlv"_s;
    // Counting starts at 2 because the name without a number is the first. Nothing is created
    // here, so the name is known to be free only at the time of the call.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'-' + QString::number(n) + u".zlv"_s;
    return name;
}

// Two anchors that are not set are both the built-in rule.
bool sameRule(const WeekAnchor &a, const WeekAnchor &b)
{
    // With at least one anchor unset, the two agree only if both are unset; their dates and
    // parities are not looked at.
    if (!a.isSet() || !b.isSet())
        return a.isSet() == b.isSet();
    // Dates are compared as they are, so the caller must bring both to a Monday first: a Wednesday
    // and the Monday of its week would count as different rules.
    return a.monday == b.monday && a.parity == b.parity;
}

} // namespace

// The window is the QObject parent and deletes this object with itself. Services and context are
// copied into members, but the status bar in the context stays a plain pointer and must outlive
// the handlers that write to it.
ServiceCommands::ServiceCommands(
    const Services &services, QWidget *window, QMenu *service, const ServiceContext &context)
    : QObject(window)
    , m_services(services)
    , m_window(window)
    , m_context(context)
{
    for (const ServiceCommand &command : ServiceCommandRows)
        addCommand(service, command.name, command.text, command.handler);
    m_followTerm = service->addAction(u"&Учитывать переносы и праздники"_s);
    m_followTerm->setObjectName(u"FollowTerm"_s);
    m_followTerm->setCheckable(true);
    // A provisional mark, replaced by the stored choice whenever the menu is about to show.
    // setChecked does not emit triggered, so no handler runs from it.
    m_followTerm->setChecked(true);
    connectHandler(m_services, m_window, m_followTerm, &QAction::triggered, [this] {
        // The menu ticks the item by itself; the stored choice alone decides the mark.
        m_followTerm->setChecked(!m_followTerm->isChecked());
        // Sets the new mark after storing the choice; if storing throws, the mark put back above
        // remains.
        FollowTermClick();
    });
    connectHandler(m_services, m_window, service, &QMenu::aboutToShow,
        [this] { m_followTerm->setChecked(ProgramSettings(*m_services.settings).followsTerm()); });

    service->addSeparator();
    QMenu *remind = service->addMenu(u"&Напоминать о занятиях"_s);
    remind->menuAction()->setObjectName(u"RemindMenu"_s);
    // An action group is exclusive by default: ticking one item unticks the others. The submenu
    // owns it.
    auto *group = new QActionGroup(remind);
    for (std::size_t i = 0; i < ProgramSettings::ReminderChoices.size(); ++i) {
        const int minutes = ProgramSettings::ReminderChoices[i];
        QAction *item = remind->addAction(minutes == 0 ? u"Не напоминать"_s : u"За %1 минут"_s.arg(minutes));
        item->setObjectName(numberedName(u"Remind", minutes));
        item->setCheckable(true);
        group->addAction(item);
        // Item i belongs to ReminderChoices[i]; setReminderMarks relies on this pairing.
        m_remindItems[i] = item;
        // With the mark at 10 and a click on 15, the group ticks 15, the mark goes back to 10, and
        // RemindClick moves it to 15 once that is stored. If storing fails, 10 stays marked.
        connectHandler(m_services, m_window, item, &QAction::triggered, [this, minutes] {
            // The group ticks the item by itself; the handler alone decides the marks.
            setReminderMarks(m_markedRemind);
            RemindClick(minutes);
        });
    }
    // Must follow the loop, since it goes through every element of m_remindItems, and those are
    // null until filled.
    setReminderMarks(0);
    connectHandler(m_services, m_window, remind, &QMenu::aboutToShow,
        [this] { setReminderMarks(ProgramSettings(*m_services.settings).reminderMinutes()); });

    // Added by hand and not from the table, because its place is below the reminder submenu.
    addCommand(service, u"LessonLengthItem", u"&Длительность занятия…", &ServiceCommands::LessonLengthClick);

    service->addSeparator();
    m_autostartItem = addCommand(
        service, u"Autostart", u"Запускать при &входе в систему", &ServiceCommands::AutostartClick);
    m_autostartItem->setCheckable(true);
    m_autostartItem->setChecked(autostart::isOn());
    // The entry may have been changed elsewhere (by the desktop's own settings).
    connect(service, &QMenu::aboutToShow, this, [this] { m_autostartItem->setChecked(autostart::isOn()); });
}

void ServiceCommands::AutostartClick()
{
    // The menu ticks the item by itself; the entry on disk decides the mark.
    const bool wanted = !autostart::isOn();
    // !wanted is the present state of the entry, so the mark is already right if the change below
    // throws.
    m_autostartItem->setChecked(!wanted);
    if (wanted)
        autostart::turnOn(QCoreApplication::applicationFilePath(), QDir::currentPath());
    else
        autostart::turnOff();
    // Asked again instead of taking wanted for granted, so the mark shows what the attempt really
    // left behind.
    m_autostartItem->setChecked(autostart::isOn());
}

// The menu owns the returned action; the caller needs it only to set it up further, as the
// autostart item does.
QAction *ServiceCommands::addCommand(
    QMenu *menu, const char16_t *name, const char16_t *text, void (ServiceCommands::*handler)())
{
    QAction *action = menu->addAction(QString::fromUtf16(text));
    action->setObjectName(QString::fromUtf16(name));
    connectHandler(
        m_services, m_window, action, &QAction::triggered, [this, handler] { (this->*handler)(); });
    return action;
}

void ServiceCommands::setReminderMarks(int minutes)
{
    // Minutes that are not among the choices leave every item unticked.
    for (std::size_t i = 0; i < ProgramSettings::ReminderChoices.size(); ++i)
        m_remindItems[i]->setChecked(ProgramSettings::ReminderChoices[i] == minutes);
    // Remembered for the click handlers, which return to these marks after the group has moved the
    // tick.
    m_markedRemind = minutes;
}

// The path is asked of the context at each call too, so a change of schedule file is followed
// without any notice to this class.
Schedule ServiceCommands::currentSchedule() const
{
    // Read afresh, so that what the editor saved is exported without a reload.
    return Schedule::fromValues(schedulefile::read(m_context.scheduleFile()));
}

// One snapshot of schedule, settings and today's date, used by both the preview and the PDF so
// that they come out alike.
print::Page ServiceCommands::printedPage() const
{
    const ProgramSettings settings(*m_services.settings);
    print::Page page {currentSchedule(), settings.lessonsPerDay(), m_context.scheduleFile(),
        m_services.time->now().date(), {}, {}};
    page.setTerm(readStudyCalendar(settings));
    return page;
}

void ServiceCommands::ExportCalendarClick()
{
    // A schedule file that cannot be read is reported before any question.
    Schedule schedule = currentSchedule();
    const ProgramSettings settings(*m_services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    const ics::Range range = ics::defaultRange(m_services.time->now().date(), calendar);
    const int storedLength = settings.lessonLength();
    // The stored lesson length is offered as the starting value. The reminder starts at 0: the
    // program's own reminder choice is not carried into the export.
    ExportQuestion question {{range.from, range.to, storedLength, 0}, calendar.anchor, &ics::rangeProblem};
    const std::optional<ExportRequest> asked = m_services.dialogs->askExport(m_window, question);
    if (!asked)
        return;
    // Stored before the file name is asked for, so a changed length is kept even if the user then
    // cancels the file dialog.
    if (asked->lengthMinutes != storedLength)
        settings.setLessonLength(asked->lengthMinutes);
    const QString path = m_services.dialogs->saveFileName(m_window,
        {u"Экспорт в календарь"_s, u"Календарь|*.ics"_s, offeredName(m_context.scheduleFile(), u"ics"_s)});
    if (path.isEmpty())
        return;

    // The extension is added before the check below, so that the name checked is exactly the name
    // written.
    const QString target = withExtension(path, u"ics"_s);
    // Has to come before the write. No result is looked at, so a refusal ends the command by
    // throwing.
    refuseOwnFile(target, m_context.scheduleFile(), *m_services.settings);

    ics::Request request;
    request.schedule = std::move(schedule);
    request.lessonsPerDay = settings.lessonsPerDay();
    request.calendar = calendar;
    request.range = {asked->from, asked->to};
    request.lessonLength = asked->lengthMinutes;
    request.reminderMinutes = asked->reminderMinutes;
    // SyncCalendarClick derives its id by the same call, so a file export and a synchronisation of
    // one schedule file carry the same id.
    request.timetableId = ics::timetableIdOf(m_context.scheduleFile());
    const ics::Result result = m_services.calendars->write(target, request);
    m_context.status->showMessage(static_cast<int>(StatusPanel::ScheduleFilePanel),
        u"Календарь сохранён (занятий: %1): %2"_s.arg(result.eventCount).arg(savedPlace(target)),
        SavedMessageMs);
    // The calendar is already written by now; the notice only adds to the success message, and an
    // empty one opens no dialog.
    if (const QString notice = result.notice(); !notice.isEmpty())
        m_services.dialogs->showWarning(m_window, applicationTitle(), notice);
}

void ServiceCommands::PrintClick()
{
    const print::Page page = printedPage();
    // The page is captured by value, so each rendering the preview asks for draws the same
    // snapshot, even if the schedule file changes meanwhile.
    m_services.dialogs->showPrintPreview(
        m_window, print::pageLayout(), [page](QPagedPaintDevice *printer) { print::render(*printer, page); });
}

void ServiceCommands::SavePdfClick()
{
    // Read before the file name is asked for, so that an unreadable schedule file is reported
    // first.
    const print::Page page = printedPage();
    const QString path = m_services.dialogs->saveFileName(
        m_window, {u"Сохранить в PDF"_s, u"PDF|*.pdf"_s, offeredName(m_context.scheduleFile(), u"pdf"_s)});
    if (path.isEmpty())
        return;
    const QString target = withExtension(path, u"pdf"_s);
    refuseOwnFile(target, m_context.scheduleFile(), *m_services.settings);
    print::writePdf(target, page);
    m_context.status->showMessage(
        static_cast<int>(StatusPanel::ScheduleFilePanel), u"PDF сохранён: "_s + savedPlace(target), SavedMessageMs);
}

void ServiceCommands::WeekTypeClick()
{
    const ProgramSettings settings(*m_services.settings);
    const WeekAnchor stored = settings.weekAnchor();
    const std::optional<WeekAnchor> answer
        = m_services.dialogs->askWeekAnchor(m_window, stored, m_services.time->now().date());
    // No value means cancelled. An anchor that is not set is a real answer: it chooses the
    // built-in rule.
    if (!answer)
        return;
    // The week is kept by its Monday, whichever of its days was named.
    const WeekAnchor chosen
        = answer->isSet() ? WeekAnchor {mondayOf(answer->monday), answer->parity} : WeekAnchor {};
    // Compared after the Monday is worked out: naming the Thursday of the stored week with the
    // same parity neither writes nor signals.
    if (sameRule(chosen, stored))
        return;
    settings.setWeekAnchor(chosen);
    // Today's type is what the day view and every later day button show as
    // this week's word: it is worked out again at once, as at start-up.
    emit weekRuleChanged();
}

void ServiceCommands::RemindClick(int minutes)
{
    // Storing comes first; if it throws, the old marks stay and no signal goes out.
    ProgramSettings(*m_services.settings).setReminderMinutes(minutes);
    setReminderMarks(minutes);
    emit reminderChanged();
}

void ServiceCommands::LessonLengthClick()
{
    const ProgramSettings settings(*m_services.settings);
    const std::optional<int> minutes = m_services.dialogs->lessonLength(m_window, settings.lessonLength());
    if (!minutes)
        return;
    // The old length is not compared, so accepting the same number stores and signals again.
    settings.setLessonLength(*minutes);
    emit lessonLengthChanged();
}

void ServiceCommands::TermReplacementsClick()
{
    const ProgramSettings settings(*m_services.settings);
    const std::optional<QList<StoredReplacement>> kept = m_services.dialogs->editReplacements(
        m_window, {settings.storedReplacements(), m_services.time->now().date(), settings.termDates()});
    // An empty list is not a cancel: it means that no replacement was kept, and it is written.
    if (!kept)
        return;
    // The answer is the whole list as edited and not just the differences.
    settings.writeReplacements(*kept);
    emit termChanged();
}

void ServiceCommands::TermDatesClick()
{
    const ProgramSettings settings(*m_services.settings);
    const TermDates stored = settings.termDates();
    const std::optional<TermDates> chosen
        = m_services.dialogs->askTermDates(m_window, stored, m_services.time->now().date());
    if (!chosen)
        return;
    // Two unset terms are the same whatever dates they hold. First and last days count only when
    // both terms are set, which the equal isSet() values ensure.
    const bool same = chosen->isSet() == stored.isSet()
        && (!stored.isSet() || (chosen->first == stored.first && chosen->last == stored.last));
    if (same)
        return;
    settings.setTermDates(*chosen);
    emit termChanged();
}

void ServiceCommands::FollowTermClick()
{
    const ProgramSettings settings(*m_services.settings);
    // The new value is the opposite of the stored one and does not depend on the item's mark.
    const bool follows = !settings.followsTerm();
    settings.setFollowsTerm(follows);
    m_followTerm->setChecked(follows);
    emit termChanged();
}

void ServiceCommands::ImportCalendarClick()
{
    const QString scheduleFile = m_context.scheduleFile();
    ImportQuestion question;
    question.calendar = readStudyCalendar(ProgramSettings(*m_services.settings));
    // Dashes stand for the start times as long as there is no schedule file to take them from, so
    // an import works without one.
    question.startTimes.fill(u"---"_s);
    if (QFileInfo::exists(scheduleFile))
        question.startTimes = currentSchedule().StartTimes;
    const std::optional<ScheduleValues> imported = m_services.dialogs->askImport(m_window, question);
    // holdInEditor may be empty, and calling an empty std::function throws. Nothing is written to
    // disk here; the name is only what the editor's Save will offer.
    if (imported && m_context.holdInEditor)
        m_context.holdInEditor(*imported, importedFileName(scheduleFile));
}

void ServiceCommands::SyncCalendarClick()
{
    const ProgramSettings settings(*m_services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    const ics::Range range = ics::defaultRange(m_services.time->now().date(), calendar);
    SyncQuestion question;
    question.server = settings.calendarServer();
    question.initial = {range.from, range.to, settings.lessonLength(), 0};
    question.rangeProblem = &ics::rangeProblem;
    question.timetableId = ics::timetableIdOf(m_context.scheduleFile());
    question.timetableName = QFileInfo(m_context.scheduleFile()).completeBaseName();
    // Builds the request anew at each call, so the schedule and settings are those of that moment.
    // The id alone is captured by value and stays what it was when the window was opened.
    question.events = [this, id = question.timetableId](const ExportRequest &asked) {
        const ProgramSettings now(*m_services.settings);
        ics::Request request;
        request.schedule = currentSchedule();
        request.lessonsPerDay = now.lessonsPerDay();
        request.calendar = readStudyCalendar(now);
        request.range = {asked.from, asked.to};
        request.lessonLength = asked.lengthMinutes;
        request.reminderMinutes = asked.reminderMinutes;
        request.timetableId = id;
        return request;
    };
    // Both callbacks hold this, so they may be called only while this object lives.
    question.remember = [this](const ProgramSettings::CalendarServer &server) {
        ProgramSettings(*m_services.settings).setCalendarServer(server);
    };
    m_services.dialogs->showSync(m_window, question);
}

} // namespace zlv
