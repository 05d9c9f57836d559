// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/reminders.h"

#include "domain/nownext.h"
#include "domain/printabletext.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// The accusative after "Через": 1, 21 "минуту"; 2-4, 22-24 "минуты"; else "минут".
QString minutesWord(int minutes)
{
    // Two remainders are needed because the teens break the last-digit rule: 111 ends in 1 but its
    // last two digits are 11, so it takes "минут", while 121 takes "минуту".
    const int lastTwo = minutes % 100;
    const int last = minutes % 10;
    if (last == 1 && lastTwo != 11)
        return u"минуту"_s;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return u"минуты"_s;
    return u"минут"_s;
}

} // namespace

QString reminderSummary(int minutesLeft, const QString &subject)
{
    return u"Через "_s + QString::number(minutesLeft) + u' ' + minutesWord(minutesLeft) + u": "_s
        + printableText(subject).trimmed();
}

QString reminderBody(const PlannedRow &row)
{
    QString body = QString::number(row.number) + u"-я пара"_s;
    if (row.start)
        body += u" в "_s + clockText(*row.start);
    if (!isPlaceholder(row.lesson.Kind))
        body += u", "_s + row.lesson.Kind.trimmed();
    // Appended with no separator here: both texts have to bring their own.
    body += roomText(row.lesson.Room) + teacherText(row);
    if (row.homework && !row.homework->done)
        body += u". Задание: "_s + row.homework->firstLine();
    // A NUL would cut the text short on its way to the desktop, and other
    // control characters have no picture.
    return printableText(body);
}

QList<Reminder> LessonReminders::due(const DayPlan &plan, int minutesBefore, const QDateTime &now)
{
    // Days gone by are never asked about again.
    m_announced.erase(m_announced.begin(), m_announced.lower_bound({plan.date, 0, QTime()}));

    QList<Reminder> due;
    // With reminders off nothing is marked as announced, so turning them on before a lesson starts
    // still gives its notice.
    if (minutesBefore <= 0)
        return due;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson() || !row.start)
            continue;
        const QDateTime start = lessonStart(plan.date, *row.start);
        // For 5 minutes and a start at 10:10 the span runs from 10:05:00 up to, but not including,
        // 10:10:00.
        if (now < start.addSecs(-qint64(minutesBefore) * 60) || now >= start)
            continue;
        // The insert both tests and marks. It comes after the span check, since marking a lesson
        // that is not yet due would silence its reminder later.
        if (!m_announced.insert({plan.date, row.number, *row.start}).second)
            continue;
        // Adding 59 before the division rounds up: 241 seconds give 300 / 60 = 5 minutes, and 1
        // second gives 1.
        const int minutesLeft = int((now.secsTo(start) + 59) / 60);
        due.append({row.number, start, minutesLeft, reminderSummary(minutesLeft, row.lesson.Subject),
            reminderBody(row)});
    }
    return due;
}

} // namespace zlv
