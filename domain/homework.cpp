// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/homework.h"

#include "domain/printabletext.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// No homework waits longer than a term for its lesson.
constexpr int LookAheadDays = 183;

// Control characters become blanks before the trim, so a stray one at either end does not make two
// equal subjects differ. Case and inner spacing still count.
QString trimmed(const QString &text)
{
    return printableText(text).trimmed();
}

QString placeText(const LessonPlace &place)
{
    return place.date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(place.row);
}

} // namespace

Homework homeworkFor(const DayPlan &plan, int row, const QString &text, bool done)
{
    Homework task;
    task.date = plan.date;
    task.row = row;
    // A row the plan does not have leaves the subject empty, with the date and row as asked for.
    if (const PlannedRow *planned = plan.row(row)) {
        task.subject = planned->lesson.Subject;
        // Set where a lesson moved here came from, so that it goes with the lesson.
        if (planned->movedFrom) {
            task.date = planned->movedFrom->date;
            task.row = planned->movedFrom->row;
        }
    }
    task.text = text;
    task.done = done;
    return task;
}

std::optional<LessonPlace> nextLessonOf(
    const DayPlan &plan, int row, const Schedule &schedule, const StudyCalendar &calendar)
{
    const PlannedRow *lesson = plan.row(row);
    if (!lesson || !lesson->isLesson())
        return std::nullopt;
    // Both sides of the comparison below go through trimmed(); with only one side cleaned, a stray
    // blank would hide the next lesson.
    const QString subject = trimmed(lesson->lesson.Subject);
    const QString kind = trimmed(lesson->lesson.Kind);
    // Counting starts at tomorrow, so a second lesson of the subject later the same day is passed
    // over. The nearest date wins, and within it the first matching row.
    for (int day = 1; day <= LookAheadDays; ++day) {
        const DayPlan next = planFor(plan.date.addDays(day), schedule, LessonCount, calendar);
        for (const PlannedRow &candidate : next.rows)
            if (candidate.isLesson() && trimmed(candidate.lesson.Subject) == subject
                && trimmed(candidate.lesson.Kind) == kind)
                return LessonPlace {next.date, candidate.number};
    }
    return std::nullopt;
}

QList<ListedHomework> listHomework(
    const Schedule &schedule, const StudyCalendar &calendar, const QDate &from, bool withDone)
{
    QList<ListedHomework> listed;
    for (const Homework &task : schedule.Extras.homework) {
        if (task.done && !withDone)
            continue;
        ListedHomework entry {task, {task.date, task.row}, true, QString()};
        // Planned for the date the homework is stored under, which for a moved lesson is its old
        // place: the change found there leads to the new one.
        const DayPlan plan = planFor(task.date, schedule, LessonCount, calendar);
        const PlannedRow *row = plan.row(task.row);
        // A lesson moved away takes its homework to its new place.
        const LessonChange *moved = row && row->change && row->change->cancelled && row->change->move != 0
            ? schedule.Extras.changeWithId(row->change->move)
            : nullptr;
        // Asked before the cancelled test, because a row whose lesson moved away is cancelled too
        // and would be listed as not taking place. When no change has the id, moved is null and
        // the row falls through to that test.
        if (moved) {
            entry.place = {moved->date, moved->row};
            entry.where = placeText(entry.place) + u" (перенесено)"_s;
        } else if (!row || plan.isDayOff() || row->cancelled) {
            entry.takesPlace = false;
            entry.where = placeText(entry.place) + u": занятие не состоится"_s;
        } else if (trimmed(row->lesson.Subject) != trimmed(task.subject)) {
            entry.takesPlace = false;
            entry.where = placeText(entry.place) + u": этого занятия в расписании больше нет"_s;
        } else {
            entry.where = placeText(entry.place);
        }
        // Compared by where the lesson is now, not by task.date: homework stored for 1 March whose
        // lesson moved to 10 March is still listed from 5 March.
        if (entry.place.date >= from)
            listed.append(entry);
    }
    // Stable, so that several entries for one date and row keep their stored order.
    std::stable_sort(listed.begin(), listed.end(), [](const ListedHomework &a, const ListedHomework &b) {
        return std::tie(a.place.date, a.place.row) < std::tie(b.place.date, b.place.row);
    });
    return listed;
}

} // namespace zlv
