// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extras.h"

#include <QList>

#include <utility>

namespace zlv {

// What another device did to this timetable's lessons and homework on the
// calendar server, as the timetable's own changes: the sync finds them, the
// timetable in use writes them (TimetableDocument::takeBack).
struct TakenBack
{
    QList<qint64> changesRemoved; // a lesson back as the timetable has it
    QList<LessonChange> changes; // changed or cancelled on its date
    QList<std::pair<LessonChange, LessonChange>> moves; // cancelled where it was, given where it went
    QList<Homework> homework; // ticked off or rewritten, in place of what it was
    QList<qint64> homeworkRemoved;

    bool isEmpty() const
    {
        return changesRemoved.isEmpty() && changes.isEmpty() && moves.isEmpty() && homework.isEmpty()
            && homeworkRemoved.isEmpty();
    }
};

} // namespace zlv
