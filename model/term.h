// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <utility>

namespace zlv {

// One date replacement: the date follows the plan of a weekday (1..6) in a
// week parity (1, 2), or is a day off (day code 7). Codes 0 and 0 mark an
// entry never filled, whatever its date.
struct Replacement
{
    static constexpr int DayOff = 7;

    QDate Date {1899, 12, 30};
    quint16 DayCode = 0;
    quint16 ParityCode = 0;

    bool isEmpty() const { return DayCode == 0 && ParityCode == 0; }
    bool isDayOff() const { return DayCode == DayOff; }
    bool operator==(const Replacement &other) const
    {
        return Date == other.Date && DayCode == other.DayCode && ParityCode == other.ParityCode;
    }
};

// An entry of "zam" as it is stored: its three texts, and the replacement
// they name when they read as one. An empty entry is readable.
struct StoredReplacement
{
    int entry = 0; // 1 .. 30
    QString dateText;
    QString dayText;
    QString parityText;
    bool readable = false;
    Replacement replacement;

    bool operator==(const StoredReplacement &other) const
    {
        return entry == other.entry && dateText == other.dateText && dayText == other.dayText
            && parityText == other.parityText && readable == other.readable
            && replacement == other.replacement;
    }
    bool operator!=(const StoredReplacement &other) const { return !(*this == other); }
};

// The first and the last day of the term, both included.
struct TermDates
{
    QDate first;
    QDate last;

    bool isSet() const { return first.isValid() && last.isValid() && first <= last; }
    bool contains(const QDate &date) const { return date >= first && date <= last; }
};

// The Monday of the week that holds the date; a week is kept by its Monday.
QDate mondayOf(const QDate &date);

// The week that the student named and its type; when it is not set, the
// built-in parity rule applies.
struct WeekAnchor
{
    QDate monday; // the Monday of the named week
    int parity = 0; // 1 numerator, 2 denominator

    bool isSet() const { return monday.isValid() && (parity == 1 || parity == 2); }
};

// The term a student lives in, on top of the week rule: the first and last
// day of the term and the dates that follow another day's plan or are days
// off. None of it counts unless the student has it followed.
struct StudyCalendar
{
    StudyCalendar() = default;
    // The week rule alone: no term, no replacements.
    explicit StudyCalendar(const WeekAnchor &weekAnchor)
        : anchor(weekAnchor)
    { }

    WeekAnchor anchor;
    bool followsTerm = true; // "Учитывать переносы и праздники"
    TermDates term;
    std::map<QDate, Replacement> replacements; // readable entries; a later entry of a date wins

    // What the stored entries say, in the order of their numbers.
    void addEntries(const QList<StoredReplacement> &entries);
    // The replacement that applies on a date, or nullptr.
    const Replacement *replacementOn(const QDate &date) const;
    // The replacements that apply from one date to another, both included, by date.
    QList<std::pair<QDate, Replacement>> replacementsBetween(const QDate &from, const QDate &to) const;
    // A date before or after the term, when the term counts.
    bool isHolidays(const QDate &date) const;
    // The term as exports default to it; not set when it does not count.
    TermDates exportTerm() const;
    // The replacements of that term by date; all of them without a term.
    QList<std::pair<QDate, Replacement>> termReplacements() const;
};

} // namespace zlv
