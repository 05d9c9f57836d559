// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/studycalendar.h"

#include "domain/weekparity.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr std::array<QStringView, 6> kDayNames {
    u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота"};
// After "по расписанию": whose plan.
constexpr std::array<QStringView, 6> kDayNamesGenitive {
    u"понедельника", u"вторника", u"среды", u"четверга", u"пятницы", u"субботы"};

bool isWeekday(int dayCode)
{
    return dayCode >= 1 && dayCode <= 6;
}

} // namespace

void StudyCalendar::addEntries(const QList<StoredReplacement> &entries)
{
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

QList<std::pair<QDate, Replacement>> StudyCalendar::replacementsBetween(const QDate &from, const QDate &to) const
{
    QList<std::pair<QDate, Replacement>> found;
    if (!followsTerm)
        return found;
    for (auto it = replacements.lower_bound(from); it != replacements.end() && it->first <= to; ++it)
        found.append(*it);
    return found;
}

bool StudyCalendar::isHolidays(const QDate &date) const
{
    return followsTerm && term.isSet() && !term.contains(date);
}

TermDates StudyCalendar::exportTerm() const
{
    return followsTerm && term.isSet() ? term : TermDates {};
}

StudyCalendar readStudyCalendar(const ProgramSettings &settings)
{
    StudyCalendar calendar;
    calendar.anchor = settings.weekAnchor();
    calendar.followsTerm = settings.followsTerm();
    if (!calendar.followsTerm)
        return calendar;
    calendar.term = settings.termDates();
    calendar.addEntries(settings.storedReplacements());
    return calendar;
}

QString replacementDayName(int dayCode)
{
    return isWeekday(dayCode) ? kDayNames[std::size_t(dayCode - 1)].toString() : QString();
}

QString replacementText(const Replacement &replacement)
{
    if (replacement.isDayOff())
        return u"выходной"_s;
    return replacementDayName(replacement.DayCode) + u", "_s
        + QString::fromUtf16(parityWord(replacement.ParityCode));
}

QString replacementLine(const Replacement &replacement)
{
    if (!isWeekday(replacement.DayCode))
        return u"Выходной по календарю переносов и праздников"_s;
    return u"Перенос: по расписанию "_s + kDayNamesGenitive[std::size_t(replacement.DayCode - 1)] + u", "_s
        + QString::fromUtf16(parityWord(replacement.ParityCode));
}

} // namespace zlv
