#pragma once

#include "storage/lesson.h"
#include "storage/programsettings.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <array>
#include <optional>

namespace zlv {

// A timetable with its six start times, as a schedule file holds them.
struct Schedule
{
    zlv::Timetable Timetable;
    std::array<QString, LessonCount> StartTimes {};

    static Schedule fromValues(const ScheduleValues &values);
};

// A start time typed as "8:30", "08:30", "8.30", "8-30" or "8 30", blanks
// around it allowed; nothing when the text is no time of day.
std::optional<QTime> parseStartTime(const QString &text);

// Rows shown for a stored lessons-per-day value: 1 to 6 as stored, any other
// value leaves all six rows as laid out.
int rowsShown(int lessonsPerDay);

// An empty subject, blanks (control characters among them) or "-" is no
// lesson; "-" also stands for a kind or room left out.
bool isPlaceholder(const QString &text);

// One lesson row of a date.
struct PlannedRow
{
    int number = 0; // 1 .. 6
    QString startText; // as typed
    std::optional<QTime> start;
    TPara lesson;

    bool isLesson() const { return !isPlaceholder(lesson.Subject); }
};

// What falls on one date: its parity under the stored choice and, Monday to
// Saturday, the rows shown, lessons or not. Sunday has no rows.
struct DayPlan
{
    QDate date;
    int parity = 0;
    QList<PlannedRow> rows;

    bool isDayOff() const { return date.dayOfWeek() == Qt::Sunday; }
};

DayPlan planFor(const QDate &date, const Schedule &schedule, int lessonsPerDay, const WeekAnchor &anchor);

// The weekday's name as a list heads it, "Понедельник" .. "Воскресенье"
// (1 Monday .. 7 Sunday, as QDate counts).
QString weekdayName(int dayOfWeek);

// What "Завтра" shows on today's date: the next weekday with today's parity,
// flipped only from Sunday to Monday; on a Saturday the day off (the Sunday,
// no rows), still with today's parity.
DayPlan tomorrowPlanFor(
    const QDate &today, const Schedule &schedule, int lessonsPerDay, const WeekAnchor &anchor);

} // namespace zlv
