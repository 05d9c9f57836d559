// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"
#include "model/extras.h"
#include "model/takenback.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>

namespace zlv::caldav {

// What a sync wrote of this timetable to one calendar collection, by UID.
using SyncRecord = QHash<QString, WrittenItem>;
// The record kept of a collection, by the address the sync names it with;
// empty for one never synced (TimetableDocument::written).
using ReadRecord = std::function<SyncRecord(const QString &collection)>;

// One sync from the command line: a timetable's events for their range onto
// a calendar collection, or onto the calendar found behind a server's or an
// account's address as the window finds it. Declared on Qt Core, beside the
// events it carries, so that the command line names it without linking the
// network.
struct SyncJob
{
    QUrl calendar;
    QString user;
    ics::Request timetable; // the lessons to export, their range and the timetable's id
    QString calendarName = {}; // which of the calendars behind the address; empty: the only one
    QString caFile = {}; // a certificate authority trusted besides the system's
    bool plainHttpAllowed = false; // over http://, the password unencrypted
    bool force = false; // deletes most of the timetable's events where it must
    QUrl taskList = {}; // where the homework goes when the calendar takes no tasks
    // What was written before, to take back what another device changed;
    // none: the calendar is made to hold the timetable as it is.
    ReadRecord written = {};
};

struct SyncOutcome
{
    bool done = false;
    QString message; // the summary, or why it stopped
    QString notice; // the rows whose lessons were left out (ics::unreadStartTimesMessage)
    QString calendar = {}; // the calendar found behind the address, as shown; empty when it was one
    // For the caller to keep, the first before the second
    // (TimetableDocument::takeBack): what another device changed, and what
    // the sync wrote to each collection, also when it stopped half way.
    TakenBack takenBack = {};
    QHash<QString, SyncRecord> written = {};
};

// The sync while the caller waits (caldav::syncNow, in the window program).
using SyncRunner = SyncOutcome (*)(const SyncJob &job);

} // namespace zlv::caldav
