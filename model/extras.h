// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"
#include "model/term.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace zlv {

// The weeks of the term a lesson runs in, as the student writes them: term
// weeks "1–8", "9–17", "1, 3, 5–9", "с 9" (from the ninth week on), counted
// from the week of the term's first day, or dates "с 01.03.2027 по
// 30.04.2027" (either end may be left out). Empty: every week.
class LessonWeeks
{
public:
    LessonWeeks() = default;

    // The weeks a text names; nothing when it reads as neither weeks nor dates.
    static std::optional<LessonWeeks> parse(const QString &text);

    bool isEmpty() const { return m_text.isEmpty(); }
    // As typed, and as the window's tooltip shows it.
    const QString &text() const { return m_text; }
    // The short mark beside the lesson, "1–8 нед.", "с 01.03".
    QString mark() const;
    // Whether the weeks count from the term's first week.
    bool needsTerm() const { return !m_weeks.empty(); }

    // Whether the lesson runs on date. Term weeks cannot be counted without a
    // term: the lesson then runs every week.
    bool runsOn(const QDate &date, const TermDates &term) const;
    // The week of the term that holds date, 1 for the week of its first
    // day; 0 without a term or before it.
    static int termWeek(const QDate &date, const TermDates &term);

    bool operator==(const LessonWeeks &other) const { return m_text == other.m_text; }

private:
    QString m_text;
    std::vector<std::pair<int, int>> m_weeks; // term weeks, both ends included
    QDate m_from; // dates, either may be invalid
    QDate m_to;
};

// What the timetable keeps of a lesson beyond its three texts.
struct LessonDetails
{
    QString teacher;
    LessonWeeks weeks;

    bool isEmpty() const { return teacher.trimmed().isEmpty() && weeks.isEmpty(); }
    bool operator==(const LessonDetails &other) const
    {
        return teacher == other.teacher && weeks == other.weeks;
    }
};

// A lesson row of one date, changed for that date alone.
struct LessonChange
{
    qint64 id = 0; // as the timetable's database numbers it, in the order made
    QDate date;
    int row = 0; // 1 .. 6
    bool cancelled = false;
    // For a change that is no cancellation, the texts that replace the
    // timetable's on that date; a field not given keeps the timetable's.
    std::optional<QString> subject;
    std::optional<QString> kind;
    std::optional<QString> room;
    std::optional<QString> start; // as a start time is typed, "10:10"
    std::optional<QString> teacher;
    // The subject the timetable had in that row when the change was made, or
    // nothing for a lesson added to an empty row. A change whose row holds
    // another lesson now no longer applies.
    QString madeFor;
    // The change on another date that this one is half of ("Перенести…"): the
    // cancelled lesson and the lesson in its new place share it; 0 for none.
    qint64 move = 0;

    bool operator==(const LessonChange &other) const
    {
        return id == other.id && date == other.date && row == other.row && cancelled == other.cancelled
            && subject == other.subject && kind == other.kind && room == other.room && start == other.start
            && teacher == other.teacher && madeFor == other.madeFor && move == other.move;
    }
};

// What was set for a lesson on one date: the homework of that occurrence.
struct Homework
{
    qint64 id = 0;
    QDate date;
    int row = 0; // 1 .. 6
    QString subject; // the lesson it was set for
    QString text; // several lines
    bool done = false;
    QDateTime changed; // when the text or the mark last changed, UTC

    QString firstLine() const { return text.section(u'\n', 0, 0).trimmed(); }
    bool operator==(const Homework &other) const
    {
        return id == other.id && date == other.date && row == other.row && subject == other.subject
            && text == other.text && done == other.done;
    }
};

// What the sync last wrote of an event or a task of this timetable, to tell
// a change on the server (another device's) from one of the program's.
struct WrittenItem
{
    QByteArray etag; // as the server answered the write; empty when it did not say
    QByteArray digest; // of all the program wrote
    QByteArray fields; // of what a student changes elsewhere: time, title, room, text, done
};

// What a timetable keeps beyond the schedule file: the details of its
// lessons by [parity][day][row], the changes for particular dates, and the
// homework of lessons.
struct TimetableExtras
{
    using Cell = std::tuple<int, int, int>; // parity 1..2, day 1..6, row 1..6
    std::map<Cell, LessonDetails> details; // empty details are not kept
    QList<LessonChange> changes; // in the order they were made
    QList<Homework> homework; // by date and row

    bool isEmpty() const { return details.empty() && changes.isEmpty() && homework.isEmpty(); }
    const Homework *homeworkOf(const QDate &date, int row) const;
    const LessonDetails *detailsOf(int parity, int day, int row) const
    {
        const auto found = details.find({parity, day, row});
        return found == details.end() ? nullptr : &found->second;
    }
    // The change of a date's row, or nullptr; a row has at most one.
    const LessonChange *changeOf(const QDate &date, int row) const;
    const LessonChange *changeWithId(qint64 id) const;
};

} // namespace zlv
