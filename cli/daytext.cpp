// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/daytext.h"

#include "domain/weekparity.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

// A kind or room that isPlaceholder counts as left out becomes an empty string and not null, so
// these JSON keys hold a string whatever the schedule has.
QString textOrEmpty(const QString &text)
{
    return isPlaceholder(text) ? QString() : text.trimmed();
}

// Unlike textOrEmpty, blank text gives null here, so a script can tell a teacher who is not given
// from a name. Only blanks count: a "-" passes through as text.
QJsonValue textOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QJsonValue() : QJsonValue(text.trimmed());
}

// Scripts read these words, so renaming one changes the JSON of both dayJson and changeJson. The
// switch has no default, and Changed leaves it by break, so the last return also serves a value
// outside the enum.
QString changeKindName(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Cancelled:
        return u"cancelled"_s;
    case ChangeKind::Room:
        return u"room"_s;
    case ChangeKind::Moved:
        return u"moved"_s;
    case ChangeKind::Added:
        return u"added"_s;
    case ChangeKind::Changed:
        break;
    }
    return u"changed"_s;
}

// "holidays" says only that the term is over: this names every kind of day off.
QJsonValue dayOffKindName(DayPlan::DayOff kind)
{
    // None leaves the switch and reaches the null at the end, so "dayOffKind" is null when there
    // is no day off to name.
    switch (kind) {
    case DayPlan::DayOff::None:
        break;
    case DayPlan::DayOff::Sunday:
        return u"sunday"_s;
    case DayPlan::DayOff::Holiday:
        return u"holiday"_s;
    case DayPlan::DayOff::Break:
        return u"break"_s;
    }
    return QJsonValue();
}

// An object with these keys, each value to be set. Qt builds a container
// for every key it inserts; setting the values of a copy of an object that
// has its keys already takes a third less time, most of a week's --json.
QJsonObject withKeys(std::initializer_list<QLatin1StringView> keys)
{
    // Each key starts as null, so one that the caller never sets, such as "homework" on a lesson
    // without any, is still in the output.
    QJsonObject object;
    for (const QLatin1StringView key : keys)
        object.insert(key, QJsonValue());
    return object;
}

} // namespace

// The lines are gathered in a list and joined once at the end, which keeps a line break off the
// end of the text. The rows are walked twice, so that the lessons stand together and the cancelled
// ones follow them.
QString dayText(const DayPlan &plan)
{
    QStringList lines {weekdayName(plan.date.dayOfWeek()) + u", "_s + plan.date.toString(u"dd.MM.yyyy"_s)
        + u", "_s + QString::fromUtf16(parityWord(plan.parity))};
    if (plan.replacement)
        lines << replacementLine(plan);
    // Holidays are tested first, so a date outside the term gets this line alone even when
    // isDayOff() holds for it too.
    if (plan.holidays)
        lines << u"Каникулы"_s;
    else if (plan.isDayOff())
        lines << u"Выходной!!!"_s;
    // The plan may hold rows without a subject, so a list of rows that is not empty does not yet
    // mean a lesson was printed.
    bool anyLesson = false;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson())
            continue;
        anyLesson = true;
        // An empty field keeps its tab, so each field stays at its place for a reader who splits
        // the line: lesson 2 at 8:30 without a kind gives "2", "8:30", the subject, an empty text
        // and the room.
        QStringList fields {QString::number(row.number), row.startText.trimmed(), row.lesson.Subject,
            row.lesson.Kind, row.lesson.Room};
        // The teacher comes last, so that the first five fields stay as they were.
        if (const QString teacher = row.teacher.trimmed(); !teacher.isEmpty())
            fields << teacher;
        lines << fields.join(u'\t');
        // What else is true of this lesson on this date, each on a line of its own.
        if (!row.weeks.isEmpty())
            lines << u"\tнедели: "_s + row.weeks.text();
        if (!row.changeNote.isEmpty())
            lines << u'\t' + row.changeNote;
        // simplified() folds line breaks and tabs into single spaces, so homework typed on several
        // lines takes one line here. dayJson passes the same text on unfolded.
        if (row.homework)
            lines << (row.homework->done ? u"\tзадание (выполнено): "_s : u"\tзадание: "_s)
                    + row.homework->text.simplified();
    }
    for (const PlannedRow &row : plan.rows)
        if (row.cancelled)
            lines << u"Отменено: "_s + QString::number(row.number) + u". "_s + row.lesson.Subject.trimmed();
    // A day off already has its own line above, so this one is left to the other days. It comes
    // after the cancelled lessons, if there are any.
    if (!plan.isDayOff() && !anyLesson)
        lines << u"Занятий нет"_s;
    return lines.join(u'\n');
}

// lessonLength is in minutes and goes through each row's minutesLong, which decides the length
// that the row's end is worked out from.
QJsonObject dayJson(const DayPlan &plan, int lessonLength)
{
    QJsonArray lessons;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson())
            continue;
        // Gives the start moved on by some minutes, or null when the row has no start that was
        // read as a time; "startText" still carries what was typed. From 08:30, time(0) gives
        // "08:30" and time(90) gives "10:00". QTime wraps at midnight, so 23:30 and 90 minutes
        // give "01:00".
        const auto time = [&](int minutes) -> QJsonValue {
            return row.start ? QJsonValue(row.start->addSecs(minutes * 60).toString(u"HH:mm"_s))
                             : QJsonValue();
        };
        // Built at the first lesson and kept for the later calls, so the cost of inserting the
        // keys is paid once.
        static const QJsonObject lessonKeys = withKeys({"number"_L1, "start"_L1, "end"_L1, "startText"_L1,
            "subject"_L1, "kind"_L1, "room"_L1, "teacher"_L1, "weeks"_L1, "change"_L1, "homework"_L1});
        // A copy for each row: Qt detaches it at the first value set, so the static object stays
        // all null and nothing of one lesson shows in the next.
        QJsonObject lesson = lessonKeys;
        lesson["number"_L1] = row.number;
        lesson["start"_L1] = time(0);
        lesson["end"_L1] = time(row.minutesLong(lessonLength));
        lesson["startText"_L1] = row.startText;
        lesson["subject"_L1] = row.lesson.Subject.trimmed();
        lesson["kind"_L1] = textOrEmpty(row.lesson.Kind);
        lesson["room"_L1] = textOrEmpty(row.lesson.Room);
        lesson["teacher"_L1] = textOrNull(row.teacher);
        lesson["weeks"_L1] = row.weeks.isEmpty() ? QJsonValue() : QJsonValue(row.weeks.text());
        if (row.change)
            lesson["change"_L1]
                = QJsonObject {{u"kind"_s, changeKindName(kindOf(*row.change))}, {u"text"_s, row.changeNote}};
        if (row.homework)
            lesson["homework"_L1]
                = QJsonObject {{u"text"_s, row.homework->text}, {u"done"_s, row.homework->done}};
        lessons.append(lesson);
    }
    // Cancelled rows have an array of their own, without start or end, so a script that walks
    // "lessons" need not filter them out by a flag.
    QJsonArray cancelled;
    for (const PlannedRow &row : plan.rows)
        if (row.cancelled)
            cancelled.append(
                QJsonObject {{u"number"_s, row.number}, {u"subject"_s, row.lesson.Subject.trimmed()},
                    {u"kind"_s, textOrEmpty(row.lesson.Kind)}, {u"room"_s, textOrEmpty(row.lesson.Room)},
                    {u"teacher"_s, textOrNull(row.teacher)}, {u"text"_s, row.changeNote}});
    static const QJsonObject dayKeys
        = withKeys({"date"_L1, "weekday"_L1, "parity"_L1, "parityWord"_L1, "calendarParity"_L1, "dayOff"_L1,
            "dayOffKind"_L1, "holidays"_L1, "replacement"_L1, "lessons"_L1, "cancelled"_L1});
    QJsonObject day = dayKeys;
    day["date"_L1] = plan.date.toString(Qt::ISODate);
    day["weekday"_L1] = weekdayName(plan.date.dayOfWeek());
    // The week of the plan shown, as every view names it; the calendar's
    // own week beside it, which differs on a moved day.
    day["parity"_L1] = plan.parity;
    day["parityWord"_L1] = QString::fromUtf16(parityWord(plan.parity));
    day["calendarParity"_L1] = plan.weekParity;
    day["dayOff"_L1] = plan.isDayOff();
    day["dayOffKind"_L1] = dayOffKindName(plan.dayOff());
    day["holidays"_L1] = plan.holidays;
    // Without a replacement the key keeps the null it has from dayKeys.
    if (plan.replacement)
        day["replacement"_L1] = replacementJson(*plan.replacement);
    day["lessons"_L1] = lessons;
    day["cancelled"_L1] = cancelled;
    return day;
}

// A replacement either makes the date a day off or gives it another day's timetable. The day, the
// parity and their names belong to the second case only; on a day off they are null but still
// present, and the codes are not looked up.
QJsonObject replacementJson(const Replacement &replacement)
{
    const bool moved = !replacement.isDayOff();
    return QJsonObject {{u"date"_s, replacement.Date.toString(Qt::ISODate)},
        {u"dayOff"_s, replacement.isDayOff()},
        {u"day"_s, moved ? QJsonValue(replacement.DayCode) : QJsonValue()},
        {u"dayName"_s, moved ? QJsonValue(replacementDayName(replacement.DayCode)) : QJsonValue()},
        {u"parity"_s, moved ? QJsonValue(replacement.ParityCode) : QJsonValue()},
        {u"parityWord"_s,
            moved ? QJsonValue(QString::fromUtf16(parityWord(replacement.ParityCode))) : QJsonValue()},
        {u"text"_s, replacementText(replacement)}};
}

// The id, date and number come from the stored change, while the lesson, text and "applies" come
// ready made from the list entry around it, so no schedule is needed here.
QJsonObject changeJson(const ListedChange &change)
{
    return QJsonObject {{u"id"_s, change.change.id}, {u"date"_s, change.change.date.toString(Qt::ISODate)},
        {u"number"_s, change.change.row}, {u"lesson"_s, change.lesson.trimmed()},
        {u"kind"_s, changeKindName(kindOf(change.change))}, {u"text"_s, change.text},
        {u"applies"_s, change.applies}};
}

// The subject is the one kept with the task, not one looked up in the timetable of that date.
QJsonObject homeworkListJson(const ListedHomework &homework)
{
    return QJsonObject {{u"date"_s, homework.place.date.toString(Qt::ISODate)},
        {u"number"_s, homework.place.row}, {u"subject"_s, homework.task.subject.trimmed()},
        {u"text"_s, homework.task.text}, {u"done"_s, homework.task.done},
        {u"takesPlace"_s, homework.takesPlace}};
}

} // namespace zlv::cli
