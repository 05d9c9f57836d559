#include "ui/main/todaytracker.h"

#include "domain/nownext.h"
#include "domain/timesource.h"
#include "platform/notifier.h"
#include "storage/programsettings.h"

#include <QPointer>

namespace zlv {

// What the mark, the hint and the reminders are worked out from: the real
// date and the schedule as the window has loaded it.
struct TodayTracker::Today
{
    QDateTime now;
    DayPlan plan;
    int lessonMinutes = ProgramSettings::DefaultLessonLength;
    ScheduleShown shown;
};

TodayTracker::TodayTracker(const Services &services, std::function<ScheduleShown()> shown, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shown(std::move(shown))
{ }

TodayTracker::Today TodayTracker::today() const
{
    const ProgramSettings settings(*m_services.settings);
    Today t;
    t.now = m_services.time->now();
    t.shown = m_shown();
    t.plan = planFor(t.now.date(), t.shown.schedule, t.shown.lessonsPerDay, readStudyCalendar(settings));
    t.lessonMinutes = settings.lessonLength();
    return t;
}

void TodayTracker::markLesson()
{
    markLesson(today());
}

void TodayTracker::markLesson(const Today &t)
{
    // Only the plan that today follows, its weekday in its parity, shows what is on now.
    int lesson = 0;
    if (t.shown.weekday != 0 && t.shown.weekday == t.plan.planDay && t.shown.parity == t.plan.parity) {
        if (const auto &on = nowAndNext(t.plan, t.lessonMinutes, t.now).current)
            lesson = on->row.number;
    }
    emit lessonMarked(lesson);
}

QString TodayTracker::hint() const
{
    const Today t = today();
    return trayHintLines(t.plan, t.lessonMinutes, t.now).join(u'\n');
}

void TodayTracker::refresh()
{
    const Today t = today();
    markLesson(t);
    emit hintChanged(trayHintLines(t.plan, t.lessonMinutes, t.now).join(u'\n'));
}

void TodayTracker::tick()
{
    const QDateTime now = m_services.time->now();
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (minute == m_minute)
        return;
    m_minute = minute;
    const Today t = today();
    markLesson(t);
    emit hintChanged(trayHintLines(t.plan, t.lessonMinutes, t.now).join(u'\n'));
    remind(t);
}

void TodayTracker::remindNow()
{
    remind(today());
}

void TodayTracker::remind(const Today &t)
{
    const int minutes = ProgramSettings(*m_services.settings).reminderMinutes();
    emit reminderMinutesRead(minutes);
    for (const Reminder &reminder : m_reminders.due(t.plan, minutes, t.now)) {
        const DesktopNotification notification {reminder.summary, reminder.body};
        // Where no service answers, the balloon of the icon in the
        // notification area, when the program sits there; else nothing.
        const auto fallback = [tracker = QPointer<TodayTracker>(this), notification](bool shown) {
            if (!shown && tracker)
                emit tracker->reminderNotShown(notification.summary, notification.body);
        };
        if (m_services.notifier)
            m_services.notifier->notify(notification, fallback);
        else
            fallback(false);
    }
}

} // namespace zlv
