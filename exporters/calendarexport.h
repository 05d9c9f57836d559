// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"
#include "storage/programsettings.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <memory>
#include <optional>

namespace zlv::ics {

// The dates of a term to export, both included.
struct Range
{
    QDate from;
    QDate to;
};

inline constexpr int MaxRangeDays = 366;
// The years whose dates and clock changes the calendar library writes right.
inline constexpr int MinYear = 2000;
inline constexpr int MaxYear = 2500;

// The term when its dates are set and count; else from the Monday of today's
// week to 31 December in the autumn term (July to December), else to 30 June.
Range defaultRange(const QDate &today, const StudyCalendar &calendar);

// Why a range cannot be exported, in Russian; empty when it can.
QString rangeProblem(const QDate &from, const QDate &to);

// The weeks that the range touches, one line each as describeWeek gives them.
QStringList weeksOfRange(const QDate &from, const QDate &to, const WeekAnchor &anchor);

// Minutes before a lesson that its reminder sounds; 0 is no reminder.
using zlv::ReminderChoices;
bool isReminderChoice(int minutes);

struct Request
{
    Schedule schedule;
    int lessonsPerDay = LessonCount;
    StudyCalendar calendar; // the week rule, the term and the replacements
    Range range;
    int lessonLength = DefaultLessonMinutes; // minutes
    int reminderMinutes = 0; // one of ReminderChoices
    QDateTime stamp; // DTSTAMP; invalid: now
    // The zone whose wall-clock times the lessons keep; a zone that the
    // calendar library does not know gives UTC times worked out per date.
    QTimeZone zone = QTimeZone::systemTimeZone();
    // Tells this timetable's events from any other's (TimetableDocument::identity).
    QString timetableId;
};

// What every export of a timetable is made from, the window's and the
// command line's alike: its lessons and identity, the week rule, the term,
// the replacements and the rows shown as the settings keep them, the dates,
// the lesson's length and the reminder.
Request requestFor(const Schedule &schedule, const QString &timetableId, const ProgramSettings &settings,
    const Range &range, int lessonLength, int reminderMinutes);

// "20260901-3-<id>@zelovarika": the event of a lesson row on a date.
QString eventUid(const QString &timetableId, const QDate &date, int row);
// The part that every UID of this timetable ends with.
QString uidSuffix(const QString &timetableId);
// The date of an event of this timetable; invalid for any other UID.
QDate dateOfUid(const QString &uid, const QString &timetableId);

// A lesson row whose start time is no time of day: its lessons are left out.
struct UnreadStartTime
{
    int row = 0; // 1 .. 6
    QString text; // as typed

    bool operator==(const UnreadStartTime &other) const { return row == other.row && text == other.text; }
};

struct Result
{
    QByteArray ics; // UTF-8, CR LF lines
    int eventCount = 0;
    QList<UnreadStartTime> unreadStartTimes; // rows with at least one lesson left out

    // One message for the rows left out; empty when every start time was read.
    QString notice() const;
};

// "Не удалось прочитать время начала: пара 3 «утро», пара 5 «». Занятия этих
// пар не выгружены."; empty for an empty list.
QString unreadStartTimesMessage(const QList<UnreadStartTime> &rows);

// One lesson on one date, as a calendar server keeps it.
struct LessonEvent
{
    QString uid;
    QDate date;
    QByteArray digest; // of what the event says, stamps and SEQUENCE aside
};

// The events of the range: one per lesson per date as planFor gives them,
// so none on a day off or outside the term and a moved day's in the plan it
// follows. The calendar file and the sync both take them from here.
class Calendar final
{
public:
    // Throws UserError with rangeProblem() when the range cannot be exported.
    explicit Calendar(const Request &request);
    ~Calendar();
    Calendar(const Calendar &) = delete;
    Calendar &operator=(const Calendar &) = delete;

    const QList<LessonEvent> &events() const;
    int eventCount() const;
    const QList<UnreadStartTime> &unreadStartTimes() const;

    // The whole range as one file, every event at SEQUENCE 0.
    QByteArray file() const;
    // One event as a calendar object of its own, with its zone.
    QByteArray object(int index, int sequence) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// What a calendar object says about its event; nothing when it holds none.
struct StoredEvent
{
    QString uid;
    QByteArray digest;
    int sequence = 0;
};
std::optional<StoredEvent> readStoredEvent(const QByteArray &object);

// The calendar file of the range. Throws UserError with rangeProblem() when
// the range cannot be exported.
Result build(const Request &request);

// Builds the calendar and saves it at path the safe way (the old file stays
// whole on failure). Throws UserError.
Result write(const QString &path, const Request &request);
// write as the command line is given it: only the window program links the
// calendar library.
using Writer = Result (*)(const QString &path, const Request &request);

} // namespace zlv::ics
