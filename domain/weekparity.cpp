// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/weekparity.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Tells which of the two week types a date has and writes a week out as text. The QDate overload
// splits a date into parts for the other, which picks the counted or the built-in rule.
// describeWeek asks day by day.
int countedParity(const QDate &date, const WeekAnchor &anchor)
{
    const qint64 weeks = anchor.monday.daysTo(mondayOf(date)) / 7; // both are Mondays: exact
    // Weeks before the anchor count negative: three back give -3 % 2 = -1, not 0, so parity 2
    // becomes 3 - 2 = 1.
    return weeks % 2 == 0 ? anchor.parity : 3 - anchor.parity;
}

int parityOn(quint16 day, quint16 dayOfWeek, quint16 year, quint16 month, const WeekAnchor &anchor)
{
    if (anchor.isSet()) {
        // Parts read at a turn of midnight may name no date; the built-in rule
        // still answers for them.
        if (const QDate date(year, month, day); date.isValid())
            return countedParity(date, anchor);
    }
    return weekParity(day, dayOfWeek, year, month);
}

int parityOn(const QDate &date, const WeekAnchor &anchor)
{
    return parityOn(
        quint16(date.day()), quint16(date.dayOfWeek()), quint16(date.year()), quint16(date.month()), anchor);
}

QString describeWeek(const QDate &monday, const WeekAnchor &anchor)
{
    const QDate sunday = monday.addDays(6);
    const auto dayMonth = [](const QDate &d) { return d.toString(u"dd.MM"_s); };
    int parity = parityOn(monday, anchor);
    QString text = dayMonth(monday) + u'–' + dayMonth(sunday) + u' ' + QString::fromUtf16(parityWord(parity));
    for (QDate d = monday.addDays(1); d <= sunday; d = d.addDays(1)) {
        const int next = parityOn(d, anchor);
        // By the built-in rule 31.01.2026 sums to 2064, type 1, and 01.02.2026 to 2035, type 2.
        if (next != parity)
            text += u", с "_s + dayMonth(d) + u' ' + QString::fromUtf16(parityWord(next));
        parity = next;
    }
    return text;
}

} // namespace zlv
