// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "importer/calendarimport.h"

#include <QDateTime>
#include <QList>
#include <QTime>

#include <array>
#include <optional>

namespace zlv::import {

// The six rows' start times the import chose; a row without one keeps a
// start time that does not read.
using Rows = std::array<std::optional<QTime>, LessonCount>;

// One occurrence of the feed on a lesson day, in the cell of the plan its
// date follows and the row of the nearest start time.
struct Occurrence
{
    QDateTime start; // the student's wall clock
    int parity = 0;
    int day = 0;
    int row = 0; // 1 .. 6
    int lesson = 0; // in the import's list of distinct lessons
    QString teacher; // its event's
    // For a single occurrence the feed moved or changed (RECURRENCE-ID): the
    // date and row of the occurrence it stands for; invalid and 0 otherwise.
    QDate movedFromDate;
    int movedFromRow = 0;
    // An instance of a weekly lesson that the feed takes out (EXDATE, or
    // given as a single occurrence of its own): the lesson has the date,
    // but does not take place on it.
    bool absent = false;
};

// Puts the occurrences where the timetable keeps them: each cell its weekly
// lesson, with the weeks it runs in when it begins later or ends sooner
// than the feed's other weekly lessons, and its teacher; what the feed says
// about single dates (a lesson missing, moved, another one, one on a date
// alone) as changes for those dates. Fills the lesson fields of
// result.values (whose start times and "-" for the empty fields are there
// already), result.extras and the summary's cells, conflicts and counts of
// what went where. lessons: the texts of each distinct lesson.
void placeLessons(QList<Occurrence> occurrences, const QList<TPara> &lessons, const Rows &rows,
    const StudyCalendar &calendar, Result &result);

} // namespace zlv::import
