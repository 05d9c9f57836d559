// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"

#include <QString>
#include <QUrl>

namespace zlv::caldav {

// One sync from the command line: a timetable's events for their range onto
// a calendar collection. Declared on Qt Core, beside the events it carries,
// so that the command line names it without linking the network.
struct SyncJob
{
    QUrl calendar;
    QString user;
    ics::Request timetable; // the lessons to export, their range and the timetable's id
};

struct SyncOutcome
{
    bool done = false;
    QString message; // the summary, or why it stopped
    QString notice; // the rows whose lessons were left out (ics::unreadStartTimesMessage)
};

// The sync while the caller waits (caldav::syncNow, in the window program).
using SyncRunner = SyncOutcome (*)(const SyncJob &job);

} // namespace zlv::caldav
