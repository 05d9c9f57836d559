// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"
#include "domain/reminders.h"
#include "ui/common/services.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace zlv {

// What the main window shows: the day's plan on the screen and the rows the
// menu lets it show.
struct ShownDay
{
    // The window's own, not a copy: each day button asks what is shown.
    const DayPlan *plan = nullptr; // nullptr while the day off is shown
    int lessonsPerDay = 0; // as marked in the menu
};

// Now and next on the real today: the lesson in progress on the grid, the
// tray icon's hint and the reminders before each lesson. It reads the date
// from the time source and the lessons from the timetable in use
// (services.timetable), never from the window's labels.
class TodayTracker final : public QObject
{
    Q_OBJECT

public:
    TodayTracker(const Services &services, std::function<ShownDay()> shown, QObject *parent);

    // A tick at now: acts at each minute's turn. The window's one-second
    // tick calls it while the window is shown; the tracker's own minute tick
    // ("MinuteTick", at each turn by the wall clock) always does.
    void tick(const QDateTime &now);
    // The day shown changed: the mark follows.
    void markLesson();
    // The lesson length changed: the mark and the hint follow.
    void refresh();
    // The reminder choice changed: a lesson whose reminder time has come is
    // announced now.
    void remindNow();
    // The tray icon's hint for now.
    QString hint() const;

signals:
    // The lesson in progress on the day shown; 0 none.
    void lessonMarked(int lesson);
    void hintChanged(const QString &hint);
    // The stored reminder choice, as each check reads it.
    void reminderMinutesRead(int minutes);
    // A reminder that no notification service took, of a lesson starting at start.
    void reminderNotShown(const QString &summary, const QString &body, const QDateTime &start);

private:
    struct Today;
    Today today() const;
    void markLesson(const Today &today);
    void remind(const Today &today);

    void armMinuteTick(const QDateTime &now);

    Services m_services;
    std::function<ShownDay()> m_shown;
    QTimer *m_minuteTick;
    LessonReminders m_reminders;
    QDateTime m_minute; // the minute the tick last acted on
};

} // namespace zlv
