// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/studycalendar.h"
#include "model/schedule.h"
#include "model/term.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <array>
#include <optional>

namespace zlv {

// A lesson's time as typed in the start-time field: a start, "8:30",
// "08:30", "8.30", "8-30" or "8 30", or a start and an end, "11:50–13:20" or
// "11.50-13.20" (en dash, em dash or hyphen between them), blanks around
// allowed; nothing when the text is neither, or the end is not after the start.
struct LessonTimes
{
    QTime start;
    std::optional<QTime> end;
};
std::optional<LessonTimes> parseLessonTimes(const QString &text);

// The start of parseLessonTimes.
std::optional<QTime> parseStartTime(const QString &text);

// Rows shown for a stored lessons-per-day value: 1 to 6 as stored, any other
// value leaves all six rows as laid out.
int rowsShown(int lessonsPerDay);

// An empty subject, blanks (control characters among them) or "-" is no
// lesson; "-" also stands for a kind or room left out.
bool isPlaceholder(const QString &text);

// A lesson row of a date.
struct LessonPlace
{
    QDate date;
    int row = 0;

    bool operator==(const LessonPlace &other) const { return date == other.date && row == other.row; }
};

// One lesson row of a date.
struct PlannedRow
{
    int number = 0; // 1 .. 6
    QString startText; // as typed
    std::optional<QTime> start;
    TPara lesson;
    std::optional<QTime> end; // typed with the start as a range
    QString teacher;
    LessonWeeks weeks; // the weeks of the term the lesson runs in; empty: every week
    std::optional<LessonChange> change; // the change for this date that applied
    QString changeNote; // the change in words (changeText)
    // The subject the timetable gives this row on this date before any
    // change: what a change made now is made for; empty for no lesson.
    QString ownSubject;
    // Where a lesson moved here came from.
    std::optional<LessonPlace> movedFrom;
    // The homework set for this lesson on this date (for a lesson moved
    // here, the homework of its old place).
    std::optional<Homework> homework;
    bool cancelled = false; // the lesson is cancelled for this date: its texts say which

    bool isLesson() const { return !cancelled && !isPlaceholder(lesson.Subject); }
    // How long the lesson lasts: its typed range, else the lesson length.
    int minutesLong(int lessonMinutes) const;
};

// What falls on one date: its week's type under the stored choice and the
// rows shown, lessons or not, of the plan it follows. That is its own
// weekday's in its week's type unless a replacement moves it; a Sunday, a
// day off by replacement and a date outside the term have no rows.
struct DayPlan
{
    QDate date;
    int parity = 0; // the type of the plan that the rows follow
    int weekParity = 0; // the type of the date's week
    int planDay = 0; // the weekday whose plan the rows follow, 1 .. 7
    std::optional<Replacement> replacement; // the entry that applied
    bool holidays = false; // outside the term
    QList<PlannedRow> rows;
    // Changes for this date whose row now holds another lesson, or none:
    // made before the timetable was edited, they no longer apply.
    QList<LessonChange> staleChanges;

    bool isDayOff() const
    {
        return holidays || planDay == Qt::Sunday || (replacement && replacement->isDayOff());
    }
    bool isMoved() const { return replacement && !replacement->isDayOff(); }

    // What kind of day off it is.
    enum class DayOff { None, Sunday, Holiday, Break };
    DayOff dayOff() const
    {
        if (holidays)
            return DayOff::Break;
        if (replacement && replacement->isDayOff())
            return DayOff::Holiday;
        return planDay == Qt::Sunday ? DayOff::Sunday : DayOff::None;
    }
    // The row of a lesson number, or nullptr when the plan has none.
    const PlannedRow *row(int number) const
    {
        return number >= 1 && number <= rows.size() ? &rows[number - 1] : nullptr;
    }
};

// What a change for one date does to its row.
enum class ChangeKind { Cancelled, Room, Moved, Added, Changed };
// The short word a cell shows beside the lesson: "перенесено", "доп.",
// "изменено", "другая ауд."; empty for a cancellation, which shows otherwise.
QString changeMark(ChangeKind kind);
// The row's texts as the window's and the printed page's cells show them:
// "Отменено: Физика", "Физика (1–8 нед., другая ауд.)".
QString shownSubject(const PlannedRow &row);
// What a cell does not show of its lesson, a line each: the teacher, the
// weeks as typed, the change in words.
QString lessonNote(const PlannedRow &row);
ChangeKind kindOf(const LessonChange &change);
// In words, for the cell's tooltip and the list of changes: "Отменено на
// эту дату", "Аудитория на эту дату: 305", "Перенесено с 12.03.2027, пара 2".
QString changeText(const LessonChange &change, const TimetableExtras &extras);

// The one answer to "what falls on date D", the calendar's term and
// replacements taken into account when they count.
DayPlan planFor(
    const QDate &date, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar);

// The plan of a weekday (1 Monday .. 6 Saturday) in a week type, whatever the
// date: what a day button shows. It names no date.
DayPlan weekdayPlan(int weekday, int parity, const Schedule &schedule, int lessonsPerDay);

// ", ауд. 418" after a lesson's other texts; nothing for a room left out.
QString roomText(const QString &room);
// ", Иванов И. И." after them; nothing without a teacher.
QString teacherText(const PlannedRow &row);

// The line under a replaced day: "Выходной по календарю переносов и
// праздников", or "Перенос: по расписанию понедельника, знаменатель" with
// the calendar's week after it where it is the other one ("; по календарю —
// числитель"); empty for a day no replacement touches. Every
// view names the week of the plan shown, and this line the calendar's.
QString replacementLine(const DayPlan &plan);

// The weekday's name as a list heads it, "Понедельник" .. "Воскресенье"
// (1 Monday .. 7 Sunday, as QDate counts).
QString weekdayName(int dayOfWeek);

// Tomorrow's week type: today's, flipped only from Sunday to Monday.
constexpr int tomorrowParity(int todayParity, int dayOfWeek)
{
    return dayOfWeek == Qt::Sunday ? 3 - todayParity : todayParity;
}

// What "Завтра" shows on today's date: the next weekday with today's parity,
// flipped only from Sunday to Monday; on a Saturday the day off (the Sunday,
// no rows), still with today's parity. The term and the replacements apply
// to tomorrow's date as planFor applies them.
DayPlan tomorrowPlanFor(
    const QDate &today, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar);

} // namespace zlv
