// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/studycalendar.h"
#include "model/lesson.h"
#include "storage/schedulefile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace zlv::import {

// The longest text an imported field keeps, as the editor's field takes it;
// a longer one is shortened with "…".
inline constexpr int MaxFieldLength = schedulefile::MaxValueLength;

struct Request
{
    QByteArray source; // the iCalendar text as read
    // The week rule the occurrences are sorted by, with the term and the
    // replacements when they count.
    StudyCalendar calendar;
    // The start times of the schedule file in use: rows that the calendar
    // leaves without a time of their own keep them.
    std::array<QString, LessonCount> currentStartTimes {};
    // Both ends included; either may be invalid. An end not given is the
    // term's when it counts, else the range runs one year from the first
    // occurrence.
    QDate from;
    QDate to;
};

// A cell that got different lessons on different dates: the one kept first.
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
    QString event; // its summary, else its identifier
    QString problem;
};

// What the import did and what it left out; every occurrence of the range is
// in exactly one of placed, allDay, cancelled, sunday, daysOff, outsideTerm
// (bad events are left out whole).
struct Summary
{
    QDate from;
    QDate to;
    int placed = 0;
    int cells = 0;
    int moved = 0; // placed in the row of the nearest start time
    QList<Conflict> conflicts;
    int allDay = 0;
    int cancelled = 0;
    int sunday = 0;
    int daysOff = 0; // days off by the replacements
    int outsideTerm = 0; // holidays before or after the term
    QList<BadEvent> badEvents;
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

struct Result
{
    ScheduleValues values; // the schedule file to write: "-" for an empty field
    Summary summary;
};

// Builds a timetable from the calendar's events. Throws UserError naming the
// problem when the text is not iCalendar, holds no event, or no event is
// readable; a bad event among good ones is left out and counted.
Result importCalendar(const Request &request);
// importCalendar as the command line is given it: only the window program
// links the calendar library.
using Importer = Result (*)(const Request &request);

// The kind that a word in parentheses at the end of a summary stands for
// ("(лекция)", "(лаб.)", "(практика)"): the editor's "лекция", "лаба" or
// "упр"; empty when the summary ends in no such word. subject gets the rest.
QString kindInSummary(const QString &summary, QString *subject);

} // namespace zlv::import
