// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"

#include <QString>
#include <QUrl>


namespace zlv::caldav {

// One sync from the command line: a timetable's events for their range onto
// a calendar collection.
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

// Runs the sync while the caller waits, the password from
// ZELOVARIKA_CALDAV_PASSWORD or else the keyring. Throws UserError when no
// password is to be had.
SyncOutcome syncNow(const SyncJob &job);

// syncNow through a pointer: the command line, on Qt Core alone, reaches it
// in the network module (app/modules.h).
using SyncRunner = SyncOutcome (*)(const SyncJob &job);

} // namespace zlv::caldav
