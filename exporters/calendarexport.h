// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"
#include "storage/programsettings.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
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
// "task-20260901-3-<id>@zelovarika": the homework of that lesson's event as a task.
QString taskUid(const QString &eventUid);
bool isTaskUid(const QString &uid);
// The lesson row and date that an event's or a task's UID of this timetable
// names: where the lesson was when its event was first made, which a moved
// lesson keeps; nothing for any other UID.
std::optional<LessonPlace> placeOfUid(const QString &uid, const QString &timetableId);

// A task's title and text as the sync writes them: "Физика: упр. 5–9" and
// the whole text, its lines kept.
QString taskTitle(const Homework &task);
QString taskText(const QString &text);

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

// One lesson on one date, or its homework, as a calendar server keeps it.
struct LessonEvent
{
    QString uid;
    QDate date; // where the lesson is now
    QByteArray digest; // of what the event says, stamps and SEQUENCE aside
    int row = 0; // where the lesson is now
    QString subject = {}; // as the event's title shows it
    QByteArray fields = {}; // of what a student changes elsewhere (StoredEvent::fields)
};

// What a calendar object says about its event or task; nothing when it
// holds neither.
struct StoredEvent
{
    QString uid;
    QByteArray digest;
    int sequence = 0;
    bool task = false; // a VTODO; else a VEVENT
    // A digest of what a student changes on another device: an event's start
    // and end as wall-clock times of the lessons' zone, its title and room; a
    // task's title, text and mark. Servers that rewrite what they store
    // (categories split, times in another form) leave it as it was.
    QByteArray fields = {};
    QDateTime start = {}; // wall-clock time, kept as UTC
    QDateTime end = {};
    QString summary = {};
    QString location = {};
    QString description = {}; // a task's text (taskText)
    bool done = false; // a task's
};
// Times read as wall-clock times of zone.
std::optional<StoredEvent> readStoredEvent(
    const QByteArray &object, const QTimeZone &zone = QTimeZone::utc());

// The events of the range: one per lesson per date as planFor gives them,
// so none on a day off or outside the term and a moved day's in the plan it
// follows. A lesson moved to another row or date keeps the UID of its old
// place, so that a calendar program shows it moved rather than deleted and
// added. The calendar file and the sync both take them from here.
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

    // The homework of the range's lessons as tasks (VTODO), each due at its
    // lesson's start, also where the lesson no longer takes place; the
    // calendar file has none of them.
    const QList<LessonEvent> &tasks() const;
    QByteArray taskObject(int index, int sequence) const;
    // The UIDs dated in the range whose lesson was moved to a date outside
    // it, with their tasks: a sync of the range leaves them alone.
    const QSet<QString> &movedAway() const;

    // A server's copy of an event or task, its times read in the lessons' zone.
    std::optional<StoredEvent> read(const QByteArray &object) const;
    // What the calendar was made from.
    const Request &request() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The calendar file of the range. Throws UserError with rangeProblem() when
// the range cannot be exported.
Result build(const Request &request);

// Builds the calendar and saves it at path the safe way (the old file stays
// whole on failure). Throws UserError.
Result write(const QString &path, const Request &request);

} // namespace zlv::ics
