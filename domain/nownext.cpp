// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/nownext.h"

#include "domain/studycalendar.h"

#include "domain/weekparity.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Works out where a moment falls in a day's plan and words it for the tray. Each row's written
// time becomes a moment that exists, the resulting spans are sorted into the lesson in progress
// and the one to start soonest, and the hint phrases both once holidays and days off are ruled
// out. Nothing is kept between calls, as the moment comes in as an argument. The reminders use the
// same start moments and clock texts.
constexpr qsizetype ShortSubjectLength = 30;

QString roomPart(const TPara &lesson)
{
    return roomText(lesson.Room);
}

} // namespace

QDateTime lessonStart(const QDate &date, const QTime &time)
{
    QDateTime asWritten(date, time);
    if (asWritten.isValid())
        return asWritten;
    // No clock change skips more than a few hours, nor crosses midnight.
    QDateTime next(date, QTime(time.hour(), time.minute()));
    // Tries minute after minute: with 2:00 to 3:00 skipped, 2:30 reaches 3:00 at the 30th step.
    // QTime wraps at midnight, so the date never moves on, and the limit of a day ends the loop
    // for an invalid date, which comes back invalid.
    for (int minute = 1; minute <= 24 * 60 && !next.isValid(); ++minute)
        next = QDateTime(date, QTime(time.hour(), time.minute()).addSecs(60 * minute));
    return next;
}

NowAndNext nowAndNext(const DayPlan &plan, int lessonMinutes, const QDateTime &now)
{
    NowAndNext found;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson() || !row.start)
            continue;
        const QDateTime start = lessonStart(plan.date, *row.start);
        // The end is counted in elapsed seconds from the real start, so 90 minutes from 10:10 end
        // at 11:40.
        const LessonSpan span {row, start, start.addSecs(qint64(row.minutesLong(lessonMinutes)) * 60)};
        if (start <= now && now < span.end) {
            // With equal starts the later row becomes the current one, while the strict comparison
            // for the next lesson keeps the earlier row.
            if (!found.current || found.current->start <= start)
                found.current = span;
        } else if (now < start && (!found.next || start < found.next->start)) {
            found.next = span;
        }
    }
    return found;
}

QString clockText(const QTime &time)
{
    return time.toString(u"H:mm"_s);
}

QString shortSubject(const QString &subject)
{
    QString trimmed = subject.trimmed();
    // Sizes are in UTF-16 units and the ellipsis counts towards the limit: 30 stay whole, 31
    // become 29 and the ellipsis.
    if (trimmed.size() <= ShortSubjectLength)
        return trimmed;
    return trimmed.left(ShortSubjectLength - 1) + u'…';
}

QStringList trayHintLines(const DayPlan &today, int lessonMinutes, const QDateTime &now)
{
    // Returns before the week's type is added, since the hint shows none outside the term.
    if (today.holidays)
        return {u"Расписание"_s, u"Каникулы"_s};
    QStringList lines {u"Расписание"_s, QString::fromUtf16(parityWord(today.parity))};
    // A day off has had no lessons to be over: it is named as what it is.
    if (today.dayOff() == DayPlan::DayOff::Holiday) {
        const QString name = holidayName(today.date);
        // A day off that is no fixed-date holiday has no name and takes the replacement's line.
        return lines << (name.isEmpty() ? replacementLine(today) : name);
    }
    if (today.dayOff() == DayPlan::DayOff::Sunday)
        return lines << u"Сегодня выходной"_s;
    if (today.replacement)
        lines << replacementLine(today);
    const NowAndNext where = nowAndNext(today, lessonMinutes, now);
    if (const auto &on = where.current)
        lines << u"Сейчас: "_s + QString::number(on->row.number) + u". "_s
                + shortSubject(on->row.lesson.Subject) + roomPart(on->row.lesson) + teacherText(on->row)
                + u", до "_s + clockText(on->end.time());
    if (const auto &next = where.next) {
        lines << u"Далее: "_s + QString::number(next->row.number) + u". "_s
                + shortSubject(next->row.lesson.Subject) + u" в "_s + clockText(next->start.time())
                + roomPart(next->row.lesson) + teacherText(next->row);
        // Homework is shown for the next lesson only, not for the one in progress.
        if (const auto &task = next->row.homework; task && !task->done)
            lines << u"Задано: "_s + shortSubject(task->firstLine());
    } else if (std::any_of(today.rows.begin(), today.rows.end(),
                   [](const PlannedRow &row) { return row.isLesson(); })) {
        // Also follows the "Сейчас" line while the day's last lesson is still on.
        lines << u"Сегодня занятий больше нет"_s;
    } else {
        lines << u"Сегодня занятий нет"_s;
    }
    return lines;
}

} // namespace zlv
