// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/changes.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// madeFor takes ownSubject, the timetable's subject before any change, not the text now shown, so
// a second change to an already changed row still passes the comparison in applyChange. A row the
// plan lacks leaves it empty.
LessonChange placeOf(const DayPlan &plan, int row)
{
    LessonChange change;
    change.date = plan.date;
    change.row = row;
    const PlannedRow *planned = plan.row(row);
    change.madeFor = planned ? planned->ownSubject : QString();
    return change;
}

} // namespace

LessonChange cancellation(const DayPlan &plan, int row)
{
    LessonChange change = placeOf(plan, row);
    change.cancelled = true;
    return change;
}

// A field left unset stays unset in the change, and applyChange then keeps the timetable's text; a
// field set to an empty string replaces it.
LessonChange changeOf(const DayPlan &plan, int row, const LessonFields &fields)
{
    LessonChange change = placeOf(plan, row);
    change.subject = fields.subject;
    change.kind = fields.kind;
    change.room = fields.room;
    change.start = fields.start;
    change.teacher = fields.teacher;
    return change;
}

Move moveOf(const DayPlan &from, int fromRow, const DayPlan &to, int toRow)
{
    // The texts are taken as the plan shows them, earlier changes included. The start is not
    // carried over, so the lesson takes the start time of its new row.
    const PlannedRow *lesson = from.row(fromRow);
    LessonFields fields;
    if (lesson) {
        fields.subject = lesson->lesson.Subject;
        fields.kind = lesson->lesson.Kind;
        fields.room = lesson->lesson.Room;
        fields.teacher = lesson->teacher;
    }
    return {cancellation(from, fromRow), changeOf(to, toRow, fields)};
}

QString whyNoRow(const DayPlan &plan, int row)
{
    // Holidays come first because isDayOff() is true for them as well and would give the less
    // exact answer.
    if (plan.holidays)
        return u"%1 — каникулы."_s.arg(plan.date.toString(u"dd.MM.yyyy"_s));
    if (plan.isDayOff())
        return u"%1 — выходной."_s.arg(plan.date.toString(u"dd.MM.yyyy"_s));
    if (!plan.row(row))
        return u"В этот день нет пары %1 (показано пар: %2)."_s.arg(row).arg(plan.rows.size());
    return QString();
}

QString whyNoLesson(const DayPlan &plan, int row)
{
    if (QString why = whyNoRow(plan, row); !why.isEmpty())
        return why;
    const PlannedRow &planned = *plan.row(row);
    // Tested before isLesson(), which is also false for a cancelled row.
    if (planned.cancelled)
        return u"Пара %1 %2 уже отменена."_s.arg(row).arg(plan.date.toString(u"dd.MM.yyyy"_s));
    if (!planned.isLesson())
        return u"%1 в паре %2 занятия нет."_s.arg(plan.date.toString(u"dd.MM.yyyy"_s)).arg(row);
    return QString();
}

QList<ListedChange> listChanges(const Schedule &schedule, const StudyCalendar &calendar)
{
    QList<ListedChange> listed;
    for (const LessonChange &change : schedule.Extras.changes) {
        // A move is listed once, by the lesson it takes away.
        if (change.move != 0 && !change.cancelled && schedule.Extras.changeWithId(change.move))
            continue;
        ListedChange entry;
        entry.change = change;
        entry.lesson = change.subject.value_or(change.madeFor);
        // value_or falls back only when the subject is unset; one set to an empty text needs this
        // second step.
        if (entry.lesson.isEmpty())
            entry.lesson = change.madeFor;
        // Planned with LessonCount rows rather than the number shown, so a change in a row the
        // user has hidden is still judged by its lesson.
        const DayPlan plan = planFor(change.date, schedule, LessonCount, calendar);
        const PlannedRow *row = plan.row(change.row);
        // The ids are compared because the row may carry a different change from the one being
        // listed.
        entry.applies = row && row->change && row->change->id == change.id;
        if (entry.applies)
            entry.text = row->changeNote;
        else if (plan.isDayOff())
            entry.text = u"не действует: этот день выходной"_s;
        else
            entry.text = change.madeFor.isEmpty()
                ? u"не действует: в этой паре теперь есть занятие по расписанию"_s
                : u"не действует: этого занятия в расписании больше нет"_s;
        listed.append(entry);
    }
    return listed;
}

} // namespace zlv
