// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/programsettings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <utility>

namespace zlv {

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

// The fixed-date non-working holidays of the Russian Federation (1 to 8
// January, 23 February, 8 March, 1 and 9 May, 12 June, 4 November) that fall
// Monday to Saturday within the term, in date order.
QList<QDate> fixedHolidays(const TermDates &term);

// The half-year around a date, 1 January to 30 June or 1 July to 31
// December: what the dialogs offer while no term is set.
TermDates halfYearOf(const QDate &date);

// Everything that the settings file keeps about the term, read once.
StudyCalendar readStudyCalendar(const ProgramSettings &settings);

// The weekday as a replacement names it: "понедельник" .. "суббота".
QString replacementDayName(int dayCode);
// What a replacement says: "выходной", "понедельник, знаменатель".
QString replacementText(const Replacement &replacement);
// The line of a moved day: "Перенос: по расписанию понедельника, знаменатель";
// a day off by replacement: "Выходной по календарю переносов и праздников".
QString replacementLine(const Replacement &replacement);

} // namespace zlv
