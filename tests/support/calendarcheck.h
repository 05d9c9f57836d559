// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zlv::test {

// What the calendar library's restriction check (RFC 5545's rules for each
// component and property) finds wrong in a calendar file: its first error,
// or "not a calendar"; empty when the calendar passes. The export leaves the
// check to the tests and the fuzz target, which run it on every calendar
// they make; it costs the student's run most of a long export's time.
QString calendarRestrictionProblem(const QByteArray &ics);

// An event as read back by the calendar library from the exported text.
struct Event
{
    QString uid;
    QString summary;
    QString location;
    QString categories;
    QString description;
    QString tzid;
    QDateTime wallStart; // as written, without a zone
    QDateTime wallEnd;
    QDateTime utcStart;
    QDateTime utcEnd;
    int alarmSeconds = 0; // before the start; 0: no alarm
    int categoryCount = 0;
    int sequence = -1; // -1: none
    bool lastModified = false;
};

struct Calendar
{
    QMap<QString, QString> properties; // of the calendar itself
    QList<Event> events;
    QStringList errors; // what the library could not read
    // Each time zone rule: "DAYLIGHT CEST +0200".
    QStringList observances;
};

// A calendar file as the calendar library reads it back; empty when it is
// not a calendar.
Calendar readCalendar(const QByteArray &ics);

} // namespace zlv::test
