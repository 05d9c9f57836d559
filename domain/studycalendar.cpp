// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/studycalendar.h"

#include "domain/weekparity.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Supplies the study calendar's fixed dates and its Russian wording: holidays, half-years, and the
// texts for a replaced day. Everything comes from constant tables and the arguments, so there is
// no state and no order of calls. Day codes and months count from 1 and are lowered by one to
// index the tables. Holidays stand in two tables, one for the dates and one for the names, and a
// change to one has to be matched in the other.
constexpr std::array<QStringView, 6> DayNames {
    u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота"};
// After "по расписанию": whose plan.
constexpr std::array<QStringView, 6> DayNamesGenitive {
    u"понедельника", u"вторника", u"среды", u"четверга", u"пятницы", u"субботы"};

// Guards the lookups in the six-name tables: code 0 or 7 would index outside them.
bool isWeekday(int dayCode)
{
    return dayCode >= 1 && dayCode <= 6;
}

struct MonthDay
{
    int month;
    int day;
};
// Kept in calendar order, because fixedHolidays() appends as it walks the table and does not sort.
constexpr MonthDay FixedHolidays[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 23},
    {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};

struct NamedHoliday
{
    int month;
    int firstDay;
    int lastDay;
    const char16_t *name;
};
// The New Year days take two entries since 7 January, between them, has a name of its own. An
// entry cannot span two months.
constexpr NamedHoliday HolidayNames[] = {
    {1, 1, 6, u"Новогодние каникулы"},
    {1, 7, 7, u"Рождество Христово"},
    {1, 8, 8, u"Новогодние каникулы"},
    {2, 23, 23, u"День защитника Отечества"},
    {3, 8, 8, u"Международный женский день"},
    {5, 1, 1, u"Праздник Весны и Труда"},
    {5, 9, 9, u"День Победы"},
    {6, 12, 12, u"День России"},
    {11, 4, 4, u"День народного единства"},
};
constexpr std::array<QStringView, 12> MonthsGenitive {u"января", u"февраля", u"марта", u"апреля", u"мая",
    u"июня", u"июля", u"августа", u"сентября", u"октября", u"ноября", u"декабря"};

} // namespace

QString holidayName(const QDate &date)
{
    // An invalid date has month 0, which matches no entry, so the month table is not indexed with
    // it.
    for (const NamedHoliday &holiday : HolidayNames)
        if (date.month() == holiday.month && date.day() >= holiday.firstDay && date.day() <= holiday.lastDay)
            return QString::number(date.day()) + u' ' + MonthsGenitive[std::size_t(date.month() - 1)]
                + u" — "_s + QString::fromUtf16(holiday.name);
    return QString();
}

TermDates halfYearOf(const QDate &date)
{
    return date.month() >= 7 ? TermDates {QDate(date.year(), 7, 1), QDate(date.year(), 12, 31)}
                             : TermDates {QDate(date.year(), 1, 1), QDate(date.year(), 6, 30)};
}

QList<QDate> fixedHolidays(const TermDates &term)
{
    QList<QDate> dates;
    if (!term.isSet())
        return dates;
    // A term may cross New Year: one from September to January visits both years, and contains()
    // drops the dates of either that lie outside it.
    for (int year = term.first.year(); year <= term.last.year(); ++year)
        for (const MonthDay &holiday : FixedHolidays) {
            const QDate date(year, holiday.month, holiday.day);
            if (term.contains(date) && date.dayOfWeek() != Qt::Sunday)
                dates.append(date);
        }
    return dates;
}

QString replacementDayName(int dayCode)
{
    return isWeekday(dayCode) ? DayNames[std::size_t(dayCode - 1)].toString() : QString();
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
    // Tests the code itself, as it is about to be an index; whatever is not 1 to 6 reads as a day
    // off.
    if (!isWeekday(replacement.DayCode))
        return u"Выходной по календарю переносов и праздников"_s;
    // Day code 1 with parity 2 takes index 0 and gives "понедельника, знаменатель".
    return u"Перенос: по расписанию "_s + DayNamesGenitive[std::size_t(replacement.DayCode - 1)] + u", "_s
        + QString::fromUtf16(parityWord(replacement.ParityCode));
}

} // namespace zlv
