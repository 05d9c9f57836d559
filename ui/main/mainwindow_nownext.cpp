// Now and next: the lesson in progress on the grid, the tray icon's hint and
// the reminders before each lesson of the real today.

#include "ui/main/mainwindow.h"

#include "domain/nownext.h"
#include "domain/timesource.h"
#include "platform/notifier.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct RemindItem
{
    int minutes;
    const char16_t *name;
    const char16_t *caption;
};
constexpr RemindItem kRemindItems[] = {
    {0, u"Remind0", u"Не напоминать"},
    {5, u"Remind5", u"За 5 минут"},
    {10, u"Remind10", u"За 10 минут"},
    {15, u"Remind15", u"За 15 минут"},
};

} // namespace

// What the mark, the hint and the reminders are worked out from: the real
// date, not the date label, and the schedule as the window has loaded it.
struct TForm1::NowNextInputs
{
    QDateTime now;
    DayPlan today;
    int lessonMinutes = ProgramSettings::DefaultLessonLength;
};

void TForm1::buildNowNext()
{
    QMenu *service = findChild<QAction *>(u"ServiceMenu"_s)->menu();
    service->addSeparator();
    QMenu *remind = service->addMenu(u"&Напоминать о занятиях"_s);
    remind->menuAction()->setObjectName(u"RemindMenu"_s);
    auto *group = new QActionGroup(remind);
    for (int i = 0; i < int(std::size(kRemindItems)); ++i) {
        QAction *item = remind->addAction(QString::fromUtf16(kRemindItems[i].caption));
        item->setObjectName(QString::fromUtf16(kRemindItems[i].name));
        item->setCheckable(true);
        group->addAction(item);
        m_remindItems[i] = item;
        connectHandler(
            m_services, this, item, &QAction::triggered, [this, minutes = kRemindItems[i].minutes] {
                // The group ticks the item by itself; the handler alone decides the marks.
                setRemindMarks(m_markedRemind);
                RemindClick(minutes);
            });
    }
    setRemindMarks(0);
    connectHandler(m_services, this, remind, &QMenu::aboutToShow,
        [this] { setRemindMarks(ProgramSettings(*m_services.settings).reminderMinutes()); });

    QAction *length = service->addAction(u"&Длительность занятия…"_s);
    length->setObjectName(u"LessonLengthItem"_s);
    connectHandler(m_services, this, length, &QAction::triggered, &TForm1::LessonLengthClick);

    connectHandler(m_services, this, Timer1, &QTimer::timeout, &TForm1::NowNextTick);
}

void TForm1::setRemindMarks(int minutes)
{
    for (int i = 0; i < int(std::size(kRemindItems)); ++i)
        m_remindItems[i]->setChecked(kRemindItems[i].minutes == minutes);
    m_markedRemind = minutes;
}

TForm1::NowNextInputs TForm1::nowNextInputs() const
{
    const ProgramSettings settings(*m_services.settings);
    NowNextInputs in;
    in.now = m_services.time->now();
    const Schedule schedule {m_state.Timetable, m_grid->startTimes()};
    in.today = planFor(in.now.date(), schedule, m_markedLessonsPerDay, readStudyCalendar(settings));
    in.lessonMinutes = settings.lessonLength();
    return in;
}

void TForm1::markLessonInProgress()
{
    markLessonInProgress(nowNextInputs());
}

void TForm1::markLessonInProgress(const NowNextInputs &in)
{
    // Only the plan that today follows, its weekday in its parity, shows what is on now.
    int lesson = 0;
    const int shown = dayButtonIndex(m_state.ViewCode);
    if (shown >= 0 && Panel32->isHidden() && kDayButtons[shown].day == in.today.planDay
        && m_state.Parity == in.today.parity) {
        if (const auto &on = nowAndNext(in.today, in.lessonMinutes, in.now).current)
            lesson = on->row.number;
    }
    m_grid->markInProgress(lesson);
}

void TForm1::refreshTrayHint()
{
    setTrayHint(nowNextInputs());
}

void TForm1::setTrayHint(const NowNextInputs &in)
{
    if (TrayIcon1)
        TrayIcon1->setToolTip(trayHintLines(in.today, in.lessonMinutes, in.now).join(u'\n'));
}

void TForm1::NowNextTick()
{
    const QDateTime now = m_services.time->now();
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (minute == m_nowNextMinute)
        return;
    m_nowNextMinute = minute;
    const NowNextInputs in = nowNextInputs();
    markLessonInProgress(in);
    setTrayHint(in);
    remindDueLessons(in);
}

void TForm1::remindDueLessons(const NowNextInputs &in)
{
    const int minutes = ProgramSettings(*m_services.settings).reminderMinutes();
    setRemindMarks(minutes);
    for (const Reminder &reminder : m_reminders.due(in.today, minutes, in.now)) {
        const DesktopNotification notification {reminder.summary, reminder.body};
        // Where no service answers, the balloon of the icon in the
        // notification area, when the program sits there; else nothing.
        const auto balloon = [window = QPointer<TForm1>(this), notification](bool shown) {
            if (shown || !window || !window->TrayIcon1 || !window->TrayIcon1->isVisible())
                return;
            // The balloon's labels show plain text, so the texts go as they are.
            window->TrayIcon1->showMessage(
                notification.summary, notification.body, window->TrayIcon1->icon());
        };
        if (m_services.notifier)
            m_services.notifier->notify(notification, balloon);
        else
            balloon(false);
    }
}

void TForm1::RemindClick(int minutes)
{
    ProgramSettings(*m_services.settings).setReminderMinutes(minutes);
    setRemindMarks(minutes);
    // A lesson whose reminder time has come already is announced now.
    remindDueLessons(nowNextInputs());
}

void TForm1::LessonLengthClick()
{
    const ProgramSettings settings(*m_services.settings);
    const std::optional<int> minutes = m_services.dialogs->lessonLength(this, settings.lessonLength());
    if (!minutes)
        return;
    settings.setLessonLength(*minutes);
    const NowNextInputs in = nowNextInputs();
    markLessonInProgress(in);
    setTrayHint(in);
}

} // namespace zlv
