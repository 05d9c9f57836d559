// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/studycalendar.h"
#include "model/extras.h"
#include "model/lesson.h"
#include "storage/schedulefile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <array>

namespace zlv::import {

// What was read, which range was taken and what became of the events.
Q_DECLARE_LOGGING_CATEGORY(importLog)

// The longest text an imported field keeps, as the editor's field takes it;
// a longer one is shortened with "…".
inline constexpr int MaxFieldLength = schedulefile::MaxValueLength;
// The longest teacher's name kept, the rest cut off with "…": no name is longer.
inline constexpr int MaxTeacherLength = 200;

struct Request
{
    QByteArray source; // the iCalendar text as read
    // The week rule the occurrences are sorted by, with the term and the
    // replacements when they count.
    StudyCalendar calendar;
    // The start times of the schedule file in use: rows that the calendar
    // leaves without a time of their own keep them.
    std::array<QString, LessonCount> currentStartTimes {};
    // Both ends included; either may be invalid, and together they span at
    // most MaxRangeDays. An end not given is the term's when it counts; with
    // neither end nor a term, the range is the feed's term that holds today,
    // else its next one, else its last (terms part where no lesson falls for
    // more than two weeks); a feed with no lesson within a year of today is
    // read for one year from its first lesson.
    QDate from;
    QDate to;
    QDate today; // invalid: the system's date
};

inline constexpr int MaxRangeDays = 366;

// How the range of the summary came about.
enum class RangeSource {
    Asked, // from the request
    Term, // the term of the settings
    FeedTermNow, // the feed's term that holds today
    FeedTermNext, // the feed's next term after today
    FeedTermLast, // the feed's last term before today
    FirstLesson, // one year from the feed's first lesson
};

// A cell whose lessons met on some dates, where the one kept (listed first,
// with all its dates) left the others no place (listed with those dates).
struct Conflict
{
    int parity = 0;
    int day = 0;
    int lesson = 0;
    struct Variant
    {
        TPara lesson;
        QList<QDate> dates;
    };
    QList<Variant> variants;
};

// An event left out whole, with why.
struct BadEvent
{
    QString event; // its summary, else its identifier, shortened
    QString problem;
};

// A zone named the Windows way whose lessons follow the system's zone of that
// name, whatever the feed's own description of it says.
struct SystemZone
{
    QString feedName; // "Russian Standard Time"
    QString systemName; // "Europe/Moscow"
};

// What the import did and what it left out; every occurrence of the range is
// in exactly one of placed, allDay, cancelled, sunday, daysOff, outsideTerm
// (bad events are left out whole).
struct Summary
{
    QDate from;
    QDate to;
    int placed = 0;
    int cells = 0; // with a weekly lesson
    int moved = 0; // placed in the row of the nearest start time
    int weekRanges = 0; // cells whose lesson runs in some weeks of the term only
    int teachers = 0; // cells with the teacher the feed names
    // Changes for single dates: a lesson moved (its old and its new place),
    // cancelled, given on a date alone in a row without a lesson, or given
    // another lesson, room or start.
    int dateMoves = 0;
    int dateCancellations = 0;
    int dateLessons = 0;
    int dateChanges = 0;
    QList<Conflict> conflicts;
    int allDay = 0;
    int cancelled = 0;
    int sunday = 0;
    int daysOff = 0; // days off by the replacements
    int outsideTerm = 0; // holidays before or after the term
    QList<BadEvent> badEvents;
    RangeSource rangeSource = RangeSource::Asked;
    int calendars = 1; // VCALENDARs in the file, all of them read
    int endsEarlyAt = 0; // the line where a feed cut short breaks off; 0 when it ends as it should
    QList<SystemZone> systemZones;
    // The week rule that the feed's alternation of lessons implies, set when
    // the program's own rule puts the lessons of one cell into different
    // weeks' types and this one would not: what "Чётность недель" should be
    // set to (ProgramSettings::setWeekAnchor).
    WeekAnchor feedWeeks;
    int conflictsByWeeks = 0; // the conflicts that the feed's week rule would not have
    // Occurrences with a text changed, by what was changed.
    int unencodable = 0;
    int lineBreaks = 0;
    int shortened = 0;
    int kindFromSummary = 0;
    std::array<QString, LessonCount> startTimes {};

    QStringList lines() const;
    QString text() const { return lines().join(u'\n'); }
};

// "01.09.2026": a date as the summary writes it.
QString summaryDate(const QDate &date);

// A text of the feed as the summary and the import's messages quote it: at
// most 60 characters, the rest cut off with "…".
QString quotedText(const QString &text);

struct Result
{
    ScheduleValues values; // the schedule file to write: "-" for an empty field
    // What the timetable's database keeps beside the file: the weeks and
    // teachers of the lessons, and the changes for single dates, numbered
    // from 1 in date order, the two halves of a move naming each other.
    TimetableExtras extras;
    Summary summary;
};

// Builds a timetable from the calendar's events: each cell its weekly lesson
// with its weeks and teacher, and what the feed says about single dates
// (a lesson cancelled, moved, changed or given on a date alone) as changes
// for those dates. Throws UserError naming the
// problem when the text is not iCalendar, holds no event, or no event is
// readable; a bad event among good ones is left out and counted. Whatever the
// feed, the import ends within seconds and a few hundred megabytes: a feed
// that would take more (rules repeating more often than daily, nesting
// deeper than calendar programs write, more occurrences than any timetable
// has) is refused, or the events that would are left out.
Result importCalendar(const Request &request);

// The kind that a word in parentheses at the end of a summary stands for
// ("(лекция)", "(лаб.)", "(практика)"): the editor's "лекция", "лаба" or
// "упр"; empty when the summary ends in no such word. subject gets the rest.
QString kindInSummary(const QString &summary, QString *subject);

// The editor's kind that a word stands for, as kindInSummary reads it
// ("Лекция", "лаб.", "семинар"); empty for any other word ("Учёба").
QString kindOfWord(const QString &word);

} // namespace zlv::import
