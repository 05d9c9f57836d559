// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace zlv {

// The built-in rule: 1 numerator, 2 denominator. The sum grows by two a day
// within a week and falls by five from Sunday to Monday, so the parity holds
// from Monday to Sunday; the extra one outside September and October shifts
// it at some turns of a month, as students' timetables do.
constexpr int weekParity(quint16 day, quint16 dayOfWeek, quint16 year, quint16 month)
{
    const quint32 sum = quint32(day) + dayOfWeek + year + ((month == 9 || month == 10) ? 0 : 1);
    return int(sum % 2) + 1;
}

// The one answer to "which week is this": the counted rule from the week the
// student named, else the built-in rule. The parts are the calendar clock's
// readings (day of week 1 Monday .. 7 Sunday).
int parityOn(quint16 day, quint16 dayOfWeek, quint16 year, quint16 month, const WeekAnchor &anchor);
int parityOn(const QDate &date, const WeekAnchor &anchor);

// Counted from the named week: the same type every second week, whole weeks
// counted by days so that neither 53-week years nor clock changes shift it.
int countedParity(const QDate &date, const WeekAnchor &anchor);

constexpr const char16_t *parityWord(int parity)
{
    return parity == 1 ? u"числитель" : u"знаменатель";
}

// The week type as a caption or heading starts it, "Числитель".
constexpr const char16_t *parityTitle(int parity)
{
    return parity == 1 ? u"Числитель" : u"Знаменатель";
}

// One line of a list of weeks, "01.09–07.09 числитель", and where the type
// changes inside the week, from which day: "… числитель, с 01.02 знаменатель".
QString describeWeek(const QDate &monday, const WeekAnchor &anchor);

} // namespace zlv
