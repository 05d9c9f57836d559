// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"

#include <QList>
#include <QString>

#include <optional>

namespace zlv {

// The changes for one date that the window's cells, "Изменения расписания…"
// and the command line make, each for the lesson the plan gives that row.

// The row's lesson cancelled on the plan's date.
LessonChange cancellation(const DayPlan &plan, int row);

// The row with texts of its own on the plan's date: the fields given replace
// the timetable's; an empty row gets a lesson of its own.
struct LessonFields
{
    std::optional<QString> subject;
    std::optional<QString> kind;
    std::optional<QString> room;
    std::optional<QString> start;
    std::optional<QString> teacher;
};
LessonChange changeOf(const DayPlan &plan, int row, const LessonFields &fields);

// A lesson moved from its row on one date to a row of another date (or of
// the same one): cancelled where it was, given with its texts where it goes.
struct Move
{
    LessonChange cancelled;
    LessonChange given;
};
Move moveOf(const DayPlan &from, int fromRow, const DayPlan &to, int toRow);

// What a row of a date can be changed to, or why not, in Russian.
QString whyNoLesson(const DayPlan &plan, int row); // empty when the row holds a lesson
QString whyNoRow(const DayPlan &plan, int row); // empty when the row exists on that date

// One change as "Изменения расписания…" and --changes list it.
struct ListedChange
{
    LessonChange change;
    QString lesson; // the subject it is for, or the lesson it adds
    QString text; // changeText, or why it no longer applies
    bool applies = false; // false: the row holds another lesson now
};

// Every change of the timetable, in the order made (newest last), each with
// what it does on its date as planFor sees it now; a move once, as
// "Перенесено на …".
QList<ListedChange> listChanges(const Schedule &schedule, const StudyCalendar &calendar);

} // namespace zlv
