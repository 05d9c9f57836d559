// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <set>
#include <tuple>

namespace zlv {

// A notice that a lesson is about to begin.
struct Reminder
{
    int number = 0;
    QDateTime start;
    int minutesLeft = 0;
    QString summary; // "Через 5 минут: Физика"
    QString body; // "2-я пара в 10:10, лекция, ауд. 418"
};

// "Через 5 минут: Физика", with the minutes in their Russian form. Both texts
// go through printableText: a control character becomes a space.
QString reminderSummary(int minutesLeft, const QString &subject);
// "2-я пара в 10:10, лекция, ауд. 418"; a kind or room left out is dropped.
QString reminderBody(const PlannedRow &row);

// Which lessons of a day are due for a reminder, each one once a day. A
// lesson is due from its reminder time until it starts: a program started,
// or a machine woken, inside that span still gives notice at once, with the
// minutes actually left (rounded up); once the lesson has begun it never is.
class LessonReminders
{
public:
    // The lessons of the plan (the real today) due at now, given minutes
    // ahead; 0 is off. Those returned count as announced.
    QList<Reminder> due(const DayPlan &plan, int minutesBefore, const QDateTime &now);

private:
    // A lesson is its day, row and start: a row moved to another time is a
    // new lesson to announce.
    std::set<std::tuple<QDate, int, QTime>> m_announced;
};

} // namespace zlv
