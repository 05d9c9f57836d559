#pragma once

#include <QtGlobal>

namespace zlv {

// The week parity of a date: 1 numerator, 2 denominator. The sum grows by
// two a day within a week and falls by five from Sunday to Monday, so the
// parity holds from Monday to Sunday; the extra one outside September and
// October shifts it at some turns of a month, as students' timetables do.
constexpr int weekParity(quint16 day, quint16 dayOfWeek, quint16 year, quint16 month)
{
    const quint32 sum = quint32(day) + dayOfWeek + year + ((month == 9 || month == 10) ? 0 : 1);
    return int(sum % 2) + 1;
}

constexpr const char16_t *parityWord(int parity)
{
    return parity == 1 ? u"числитель" : u"знаменатель";
}

} // namespace zlv
