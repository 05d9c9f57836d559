// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <utility>

namespace zlv {

// The fixed-date non-working holidays of the Russian Federation (1 to 8
// January, 23 February, 8 March, 1 and 9 May, 12 June, 4 November) that fall
// Monday to Saturday within the term, in date order.
QList<QDate> fixedHolidays(const TermDates &term);

// The name of a fixed-date holiday as students read it, "23 февраля — День
// защитника Отечества"; empty for any other date.
QString holidayName(const QDate &date);

// The half-year around a date, 1 January to 30 June or 1 July to 31
// December: what the dialogs offer while no term is set.
TermDates halfYearOf(const QDate &date);

// The weekday as a replacement names it: "понедельник" .. "суббота".
QString replacementDayName(int dayCode);
// What a replacement says: "выходной", "понедельник, знаменатель".
QString replacementText(const Replacement &replacement);
// The line of a moved day: "Перенос: по расписанию понедельника, знаменатель";
// a day off by replacement: "Выходной по календарю переносов и праздников".
QString replacementLine(const Replacement &replacement);

} // namespace zlv
