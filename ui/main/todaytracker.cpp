// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/todaytracker.h"

#include "document/timetabledocument.h"
#include "domain/nownext.h"
#include "domain/timesource.h"
#include "platform/notifier.h"
#include "storage/programsettings.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// What the mark, the hint and the reminders are worked out from: the real
// date and the timetable in use.
struct TodayTracker::Today
{
    QDateTime now;
    DayPlan plan;
    int lessonMinutes = DefaultLessonMinutes;
    int remindMinutes = 0;
    ShownDay shown;
};

TodayTracker::TodayTracker(const Services &services, std::function<ShownDay()> shown, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shown(std::move(shown))
    , m_minuteTick(new QTimer(this))
{
    // The first tick as soon as the window's first one-second tick would
    // come, then at each minute's turn by the wall clock, shown or hidden.
    m_minuteTick->setObjectName(u"MinuteTick"_s);
    m_minuteTick->setSingleShot(true);
    m_minuteTick->setTimerType(Qt::PreciseTimer);
    connect(m_minuteTick, &QTimer::timeout, this, [this] {
        const QDateTime now = m_services.time->now();
        armMinuteTick(now);
        tick(now);
    });
    m_minuteTick->start(1000);
}

void TodayTracker::armMinuteTick(const QDateTime &now)
{
    // A little past the turn: a tick that comes early sees the old minute and
    // is armed again for the rest of it.
    constexpr int Margin = 5;
    const QTime time = now.time();
    m_minuteTick->start(60000 - (time.second() * 1000 + time.msec()) + Margin);
}

TodayTracker::Today TodayTracker::today() const
{
    // The settings read once for all that the tick or the change works out.
    const ProgramSettings settings(*m_services.settings);
    Today t;
    t.now = m_services.time->now();
    t.shown = m_shown();
    t.plan = planFor(
        t.now.date(), m_services.timetable->schedule(), t.shown.lessonsPerDay, readStudyCalendar(settings));
    t.lessonMinutes = settings.lessonLength();
    t.remindMinutes = settings.reminderMinutes();
    return t;
}

void TodayTracker::markLesson()
{
    // Only today's date can show what is on now; another day shown needs
    // neither the settings nor the plan.
    const DayPlan *shown = m_shown().plan;
    if (!shown || shown->date != m_services.time->now().date()) {
        emit lessonMarked(0);
        return;
    }
    markLesson(today());
}

void TodayTracker::markLesson(const Today &t)
{
    // Only today's plan shows what is on now.
    int lesson = 0;
    const DayPlan *shown = t.shown.plan;
    if (shown && shown->date == t.plan.date && shown->planDay == t.plan.planDay
        && shown->parity == t.plan.parity) {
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

void TodayTracker::tick(const QDateTime &now)
{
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
    emit reminderMinutesRead(t.remindMinutes);
    for (const Reminder &reminder : m_reminders.due(t.plan, t.remindMinutes, t.now)) {
        qCDebug(remindersLog) << "due at" << t.now << ':' << reminder.summary << reminder.body;
        const DesktopNotification notification {reminder.summary, reminder.body};
        // The notification service first. Where the desktop has none, the
        // balloon of the icon in the notification area, when the program
        // sits there or goes there before the lesson begins.
        const auto fallback = [tracker = QPointer<TodayTracker>(this), reminder](bool shown) {
            qCDebug(remindersLog) << reminder.summary
                                  << (shown ? "shown by the desktop" : "left to the tray");
            if (!shown && tracker)
                emit tracker->reminderNotShown(reminder.summary, reminder.body, reminder.start);
        };
        if (m_services.notifier)
            m_services.notifier->notify(notification, fallback);
        else
            fallback(false);
    }
}

} // namespace zlv
