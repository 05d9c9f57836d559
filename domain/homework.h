// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"

#include <QList>
#include <QString>

#include <optional>

namespace zlv {

// The homework of a row of the plan's date with its text and mark. For a
// lesson moved here it is kept at the lesson's old place, and follows it.
Homework homeworkFor(const DayPlan &plan, int row, const QString &text, bool done);

// The next lesson of the same subject and kind after the row's, as planFor
// has the dates after it (holidays, weeks and changes counted), within half
// a year; nothing when there is none.
std::optional<LessonPlace> nextLessonOf(
    const DayPlan &plan, int row, const Schedule &schedule, const StudyCalendar &calendar);

// One homework as "Задания…" and --homework list it: where its lesson is now.
struct ListedHomework
{
    Homework task;
    LessonPlace place; // where the lesson takes place now, else where it was set
    bool takesPlace = true; // false: cancelled, or the timetable no longer has it there
    QString where; // "12.03.2027, пара 2", or why it no longer takes place
};

// The homework from a date on (by the date of its lesson), the done ones
// only when asked for.
QList<ListedHomework> listHomework(
    const Schedule &schedule, const StudyCalendar &calendar, const QDate &from, bool withDone);

} // namespace zlv
