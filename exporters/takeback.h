// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"
#include "model/takenback.h"

#include <QList>
#include <QString>

#include <optional>

namespace zlv::ics {

// One of this timetable's events or tasks as another device left it on the
// calendar server.
struct ServerEdit
{
    QString uid;
    std::optional<StoredEvent> now; // nothing: deleted there
};

// What became of one edit.
struct Taken
{
    enum class What {
        Moved, // the lesson's time, date, room or title
        Cancelled,
        Done, // the task ticked off
        Rewritten, // the task's text, or its mark taken off
        Removed, // the task
        Refused, // the timetable cannot hold it
    };
    What what = What::Refused;
    QString why = {}; // of a refusal, in Russian
};

struct TakeBack
{
    TakenBack changes;
    QList<Taken> taken; // one for each edit, in their order
};

// The edits as changes of the timetable that calendar was made from. An
// event's new time, room or title becomes the lesson's change for its date;
// on another row or date, a move to the free row nearest its new start
// there, with that start where it is not the row's. A deleted event cancels
// the lesson on its date. A task's mark and text become its homework's, a
// deleted task removes it. Nothing is written here.
TakeBack takeBack(const Calendar &calendar, const QList<ServerEdit> &edits);

} // namespace zlv::ics
