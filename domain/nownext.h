// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zlv {

// One lesson of a day placed in time: from its start to start plus the
// lesson length.
struct LessonSpan
{
    PlannedRow row;
    QDateTime start;
    QDateTime end;
};

// The moment a lesson that starts at time on date begins. Where the clock
// skips that time (the hour lost at the change to summer time), the lesson
// begins at the first minute after it that exists: 3:00 for 2:30.
QDateTime lessonStart(const QDate &date, const QTime &time);

// Where a student stands in a day: the lesson in progress
// (start <= now < end) and the next lesson to start. Only rows with a
// subject and a start time that reads as a time count.
struct NowAndNext
{
    std::optional<LessonSpan> current;
    std::optional<LessonSpan> next;
};

// Lessons that overlap (a length longer than the break) leave the one that
// began last in progress.
NowAndNext nowAndNext(const DayPlan &plan, int lessonMinutes, const QDateTime &now);

// The lesson's times as the student reads them, "8:30".
QString clockText(const QTime &time);

// A subject as a hint line shows it: trimmed, and past 30 characters cut
// to 29 and "…".
QString shortSubject(const QString &subject);

// The tray icon's hint, line by line: "Расписание", the week's type, then
// "Сейчас: 2. Физика, ауд. 418, до 11:40" while a lesson is on and
// "Далее: 3. Английский язык в 11:50, ауд. 214", or "Сегодня занятий больше
// нет" when nothing is left to start ("Сегодня занятий нет" on a weekday
// without any). A room left out drops ", ауд. …". A Sunday is "Сегодня
// выходной", a day off by replacement its holiday's name ("23 февраля — День
// защитника Отечества") or the replacement's line.
// A replacement's line follows the week's type; outside the term the hint is
// "Расписание" and "Каникулы" alone.
// The first line has no markup, so the tooltip shows every line as plain text.
QStringList trayHintLines(const DayPlan &today, int lessonMinutes, const QDateTime &now);

} // namespace zlv
