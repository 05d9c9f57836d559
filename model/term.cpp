// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/term.h"

namespace zlv {

QDate mondayOf(const QDate &date)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Sunday goes back six days and Monday
    // stays.
    return date.addDays(1 - date.dayOfWeek());
}

void StudyCalendar::addEntries(const QList<StoredReplacement> &entries)
{
    // Adds to what the map already holds. Skipping empty entries keeps their placeholder date out
    // of it.
    for (const StoredReplacement &stored : entries)
        if (stored.readable && !stored.replacement.isEmpty())
            replacements[stored.replacement.Date] = stored.replacement;
}

const Replacement *StudyCalendar::replacementOn(const QDate &date) const
{
    if (!followsTerm)
        return nullptr;
    const auto found = replacements.find(date);
    return found == replacements.end() ? nullptr : &found->second;
}

QList<std::pair<QDate, Replacement>> StudyCalendar::replacementsBetween(
    const QDate &from, const QDate &to) const
{
    QList<std::pair<QDate, Replacement>> found;
    if (!followsTerm)
        return found;
    // Starts at the first key not before from; when from is later than to, nothing is found.
    for (auto it = replacements.lower_bound(from); it != replacements.end() && it->first <= to; ++it)
        found.append(*it);
    return found;
}

bool StudyCalendar::isHolidays(const QDate &date) const
{
    // Without the isSet() check every date would count as outside an unset term.
    return followsTerm && term.isSet() && !term.contains(date);
}

TermDates StudyCalendar::exportTerm() const
{
    return followsTerm && term.isSet() ? term : TermDates {};
}

QList<std::pair<QDate, Replacement>> StudyCalendar::termReplacements() const
{
    const TermDates term = exportTerm();
    // The wide range stands for "all"; replacementsBetween() still returns nothing when the term
    // is not followed.
    return term.isSet() ? replacementsBetween(term.first, term.last)
                        : replacementsBetween(QDate(1, 1, 1), QDate(9999, 12, 31));
}

} // namespace zlv
