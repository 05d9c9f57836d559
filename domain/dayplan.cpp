// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/dayplan.h"

#include "domain/printabletext.h"
#include "domain/studycalendar.h"
#include "domain/weekparity.h"
#include "model/digits.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

namespace {

// Reads the text from its front as a start time is written, consuming what it reads.
class TimeText
{
public:
    // Only a view is kept, so the string passed in must outlive this object.
    explicit TimeText(QStringView text)
        : m_rest(text)
    { }

    // A line break is not skipped here: atEnd() has to see it.
    void skipBlanks()
    {
        while (!m_rest.isEmpty() && (m_rest.front() == u' ' || m_rest.front() == u'\t'))
            m_rest = m_rest.mid(1);
    }
    // Consumes one character at most, and nothing when it returns false, so a caller can try an
    // optional separator.
    bool take(QStringView oneOf)
    {
        if (m_rest.isEmpty() || !oneOf.contains(m_rest.front()))
            return false;
        m_rest = m_rest.mid(1);
        return true;
    }
    // "8:30", "08.30", "8-30", "8 30": the hour in one or two digits, the
    // minutes in two; a QTime that is invalid for 24:00 or 8:60.
    std::optional<QTime> clock()
    {
        const std::optional<int> hour = number(1, 2);
        if (!hour || !take(u":.- "))
            return std::nullopt;
        const std::optional<int> minute = number(2, 2);
        if (!minute)
            return std::nullopt;
        // Two kinds of failure stay apart: text of the wrong shape gives nullopt, while 8:60 gives
        // an invalid QTime that parseLessonTimes rejects later.
        return QTime(*hour, *minute);
    }
    // Nothing left but one final line break, as a pattern's "$" allows.
    bool atEnd() const { return m_rest.isEmpty() || m_rest == u"\n"; }

private:
    std::optional<int> number(int fewest, int most)
    {
        // Counting stops at the limit, so in "8:300" the minutes read as 30 and the left-over "0"
        // makes the whole text fail at atEnd().
        qsizetype digits = 0;
        while (digits < most && digits < m_rest.size() && isAsciiDigit(m_rest[digits]))
            ++digits;
        const int value = digitsValue(m_rest.first(digits), fewest, most);
        if (value < 0)
            return std::nullopt;
        m_rest = m_rest.mid(digits);
        return value;
    }

    QStringView m_rest;
};

} // namespace

// Read by hand rather than by a pattern: the pattern's compiling was a
// quarter of a short command's own work.
std::optional<LessonTimes> parseLessonTimes(const QString &text)
{
    TimeText rest(text);
    rest.skipBlanks();
    const std::optional<QTime> start = rest.clock();
    if (!start)
        return std::nullopt;
    rest.skipBlanks();
    std::optional<QTime> end;
    // clock() has already consumed a hyphen between hour and minutes, so one met here can only
    // separate start from end: "8-30-9-15" reads as 8:30 to 9:15. Once a dash is taken, an end
    // must follow, and "8:30-" is rejected whole.
    if (rest.take(u"-\u2013\u2014")) {
        rest.skipBlanks();
        end = rest.clock();
        if (!end)
            return std::nullopt;
        rest.skipBlanks();
    }
    if (!rest.atEnd())
        return std::nullopt;
    const LessonTimes times {*start, end};
    // An end equal to the start is refused too, as is a range over midnight such as 23:30-0:15.
    // Callers may therefore count on a positive length.
    if (!times.start.isValid() || (times.end && (!times.end->isValid() || *times.end <= times.start)))
        return std::nullopt;
    return times;
}

// A bad end spoils the start as well: "8:30-8:00" gives nothing.
std::optional<QTime> parseStartTime(const QString &text)
{
    const std::optional<LessonTimes> times = parseLessonTimes(text);
    return times ? std::optional(times->start) : std::nullopt;
}

int PlannedRow::minutesLong(int lessonMinutes) const
{
    // For 11:50–13:20 this is 5400 seconds / 60 = 90 minutes. Without a typed end the caller's
    // lesson length is used.
    return start && end ? start->secsTo(*end) / 60 : lessonMinutes;
}

int rowsShown(int lessonsPerDay)
{
    return lessonsPerDay >= 1 && lessonsPerDay <= LessonCount ? lessonsPerDay : LessonCount;
}

bool isPlaceholder(const QString &text)
{
    // As printableText(text).trimmed() is empty or "-", without a copy: every
    // cell of every day shown asks.
    const auto blank = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace(); };
    // The two bounds close in from both sides; a text of blanks alone ends with them equal. " - "
    // leaves the single "-" and counts as a placeholder, while "--" does not.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return last == first || (last - first == 1 && text[first] == u'-');
}

namespace {

constexpr std::array<QStringView, 7> WeekdayNames {
    u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота", u"Воскресенье"};

// All three fields are written together, so no end survives from an earlier text: a change that
// gives only "9:00" over "8:30-10:00" drops the end. A text that cannot be read is still kept for
// display.
void setStart(PlannedRow &row, const QString &startText)
{
    const std::optional<LessonTimes> times = parseLessonTimes(startText);
    row.startText = startText;
    row.start = times ? std::optional(times->start) : std::nullopt;
    row.end = times ? times->end : std::nullopt;
}

// What a change for the row's date does to it; false when the row holds
// another lesson than the change was made for.
bool applyChange(PlannedRow &row, const LessonChange &change, const TimetableExtras &extras)
{
    // Must come before any write to the row: a stale change leaves it untouched, and fillRows puts
    // the change in staleChanges instead.
    if (printableText(row.ownSubject).trimmed() != printableText(change.madeFor).trimmed())
        return false;
    row.change = change;
    row.changeNote = changeText(change, extras);
    // Only the half that gives the lesson gets an old place. If its other half is gone, movedFrom
    // stays empty and homework is looked up under the row's own date.
    if (const LessonChange *from
        = change.move != 0 && !change.cancelled ? extras.changeWithId(change.move) : nullptr)
        row.movedFrom = LessonPlace {from->date, from->row};
    // The lesson's texts stay in place, so that shownSubject can still name what was cancelled.
    if (change.cancelled) {
        row.cancelled = true;
        return true;
    }
    row.lesson = {change.subject.value_or(row.lesson.Subject), change.kind.value_or(row.lesson.Kind),
        change.room.value_or(row.lesson.Room)};
    if (change.teacher)
        row.teacher = *change.teacher;
    if (change.start)
        setStart(row, *change.start);
    return true;
}

// The homework a row shows: its own, or for a lesson moved here that of its
// old place; none for a lesson moved away or another lesson than it was set for.
std::optional<Homework> homeworkIn(const PlannedRow &row, const QDate &date, const TimetableExtras &extras)
{
    // The new place shows this homework through movedFrom, so showing it here would repeat it. A
    // plain cancellation, with move 0, keeps its homework.
    if (row.change && row.change->move != 0 && row.change->cancelled)
        return std::nullopt;
    const LessonPlace setIn = row.movedFrom.value_or(LessonPlace {date, row.number});
    const Homework *task = extras.homeworkOf(setIn.date, setIn.row);
    if (!task || printableText(task->subject).trimmed() != printableText(row.lesson.Subject).trimmed())
        return std::nullopt;
    return *task;
}

// The rows shown of the plan's day in its week type: the lessons of the
// timetable with their details, those outside their weeks left out, and,
// for a date, its changes.
void fillRows(DayPlan &plan, const Schedule &schedule, int lessonsPerDay, const TermDates &term)
{
    plan.rows.reserve(rowsShown(lessonsPerDay));
    for (int number = 1; number <= rowsShown(lessonsPerDay); ++number) {
        PlannedRow row;
        row.number = number;
        setStart(row, schedule.StartTimes[number - 1]);
        row.lesson = schedule.Timetable.at(plan.parity, plan.planDay, number);
        if (const LessonDetails *details = schedule.Extras.detailsOf(plan.parity, plan.planDay, number)) {
            row.teacher = details->teacher;
            row.weeks = details->weeks;
        }
        // A plan without a valid date, as weekdayPlan builds, skips the weeks, changes and
        // homework and shows every lesson of that weekday.
        if (plan.date.isValid() && !row.weeks.runsOn(plan.date, term)) {
            row.lesson = {};
            row.teacher.clear();
        }
        // Taken after the week filter and before the change, since applyChange compares against
        // it. Placeholders such as "-" become empty, so a change made for a free row matches any
        // form of "no lesson".
        row.ownSubject = row.isLesson() ? row.lesson.Subject : QString();
        if (const LessonChange *change
            = plan.date.isValid() ? schedule.Extras.changeOf(plan.date, number) : nullptr)
            if (!applyChange(row, *change, schedule.Extras))
                plan.staleChanges.append(*change);
        // Has to follow applyChange: homeworkIn reads the change, movedFrom and the subject as
        // changed.
        if (plan.date.isValid())
            row.homework = homeworkIn(row, plan.date, schedule.Extras);
        // Rows are appended for every number, lessons or not, because DayPlan::row() finds number
        // n at index n - 1.
        plan.rows.append(std::move(row));
    }
}

DayPlan planWithParity(
    const QDate &date, int parity, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar)
{
    DayPlan plan;
    plan.date = date;
    plan.parity = parity;
    plan.weekParity = parity;
    plan.planDay = date.dayOfWeek();
    // The term outranks the replacements: a date outside it gets no rows even if an entry names
    // it.
    if (calendar.isHolidays(date)) {
        plan.holidays = true;
        return plan;
    }
    if (const Replacement *replacement = calendar.replacementOn(date)) {
        plan.replacement = *replacement;
        if (replacement->isDayOff())
            return plan;
        // Only the followed plan moves; weekParity keeps the calendar's week. A Saturday worked by
        // Monday's plan gets planDay 1 and the entry's own parity.
        plan.planDay = replacement->DayCode;
        plan.parity = replacement->ParityCode;
    }
    // Tested after the replacement, so a Sunday that is worked by another weekday's plan does get
    // its rows.
    if (plan.isDayOff())
        return plan;
    fillRows(plan, schedule, lessonsPerDay, calendar.term);
    return plan;
}

} // namespace

DayPlan planFor(const QDate &date, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar)
{
    return planWithParity(date, parityOn(date, calendar.anchor), schedule, lessonsPerDay, calendar);
}

QString roomText(const QString &room)
{
    return isPlaceholder(room) ? QString() : u", ауд. "_s + room.trimmed();
}

QString teacherText(const PlannedRow &row)
{
    const QString teacher = printableText(row.teacher).trimmed();
    return teacher.isEmpty() ? QString() : u", "_s + teacher;
}

QString replacementLine(const DayPlan &plan)
{
    if (!plan.replacement)
        return QString();
    QString line = replacementLine(*plan.replacement);
    // The calendar's week is added only when it differs from the one followed; otherwise the line
    // would name the same week twice.
    if (plan.isMoved() && plan.weekParity != plan.parity)
        line += u"; по календарю — "_s + QString::fromUtf16(parityWord(plan.weekParity));
    return line;
}

QString weekdayName(int dayOfWeek)
{
    // Numbers outside 1 to 7 give an empty text, among them the 0 that QDate returns for an
    // invalid date.
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? WeekdayNames[std::size_t(dayOfWeek - 1)].toString() : QString();
}

DayPlan weekdayPlan(int weekday, int parity, const Schedule &schedule, int lessonsPerDay)
{
    DayPlan plan;
    plan.parity = parity;
    plan.weekParity = parity;
    plan.planDay = weekday;
    // The empty term is never consulted, because the plan has no date and fillRows tests that
    // first.
    fillRows(plan, schedule, lessonsPerDay, TermDates {});
    return plan;
}

DayPlan tomorrowPlanFor(
    const QDate &today, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar)
{
    // The parity is worked out from today and passed on, not asked anew for tomorrow's date. From
    // a Sunday of type 1 it becomes 3 - 1 = 2; on other days it stays.
    const int parity = tomorrowParity(parityOn(today, calendar.anchor), today.dayOfWeek());
    return planWithParity(today.addDays(1), parity, schedule, lessonsPerDay, calendar);
}

// The order of the tests decides: a move's cancelled half counts as Cancelled and its other half
// as Moved. A new start alone also counts as Moved, but a new room and start together are Changed.
ChangeKind kindOf(const LessonChange &change)
{
    if (change.cancelled)
        return ChangeKind::Cancelled;
    if (change.move != 0)
        return ChangeKind::Moved;
    if (change.madeFor.trimmed().isEmpty())
        return ChangeKind::Added;
    const bool onlyRoom = change.room && !change.subject && !change.kind && !change.start && !change.teacher;
    if (onlyRoom)
        return ChangeKind::Room;
    const bool onlyStart = change.start && !change.subject && !change.kind && !change.room && !change.teacher;
    return onlyStart ? ChangeKind::Moved : ChangeKind::Changed;
}

QString changeText(const LessonChange &change, const TimetableExtras &extras)
{
    // Null for a change that is no move, and also when the move's other half is no longer kept;
    // the texts below then fall back to wording without a place.
    const LessonChange *other = change.move != 0 ? extras.changeWithId(change.move) : nullptr;
    const auto where = [](const LessonChange &c) -> QString {
        return c.date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(c.row);
    };
    switch (kindOf(change)) {
    case ChangeKind::Cancelled:
        return other ? u"Перенесено на "_s + where(*other) : u"Отменено на эту дату"_s;
    case ChangeKind::Room:
        // kindOf answers Room only when the room is set, so the optional can be read directly.
        return u"Аудитория на эту дату: "_s + change.room->trimmed();
    case ChangeKind::Moved:
        if (other)
            return u"Перенесено с "_s + where(*other);
        // A half whose partner is gone can arrive here without a start, hence the fallback to an
        // empty text.
        return u"Начало на эту дату: "_s + change.start.value_or(QString()).trimmed();
    case ChangeKind::Added:
        return u"Добавлено на эту дату"_s;
    case ChangeKind::Changed:
        break;
    }
    return u"Изменено на эту дату"_s;
}

QString changeMark(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Cancelled:
        break;
    case ChangeKind::Room:
        return u"другая ауд."_s;
    case ChangeKind::Moved:
        return u"перенесено"_s;
    case ChangeKind::Added:
        return u"доп."_s;
    case ChangeKind::Changed:
        return u"изменено"_s;
    }
    return QString();
}

QString shownSubject(const PlannedRow &row)
{
    if (row.cancelled)
        return u"Отменено: "_s + row.lesson.Subject;
    // Returns early when there is nothing to mark, so an empty row never gets brackets after it.
    if (!row.isLesson() || (row.weeks.isEmpty() && !row.change && !row.homework))
        return row.lesson.Subject;
    QStringList marks;
    if (!row.weeks.isEmpty())
        marks << row.weeks.mark();
    if (row.change)
        marks << changeMark(kindOf(*row.change));
    if (row.homework)
        marks << (row.homework->done ? u"задание выполнено"_s : u"задано"_s);
    // changeMark can return an empty text, which would leave a stray comma in the join. With a
    // changed subject and open homework the result is "Физика (изменено, задано)".
    marks.removeAll(QString());
    return marks.isEmpty() ? row.lesson.Subject : row.lesson.Subject + u" ("_s + marks.join(u", "_s) + u')';
}

QString lessonNote(const PlannedRow &row)
{
    QStringList lines;
    // A cancelled row still names its teacher although isLesson() is false for it; the weeks below
    // are given only for a lesson that takes place.
    if (const QString teacher = printableText(row.teacher).trimmed();
        !teacher.isEmpty() && (row.isLesson() || row.cancelled))
        lines << u"Преподаватель: "_s + teacher;
    if (!row.weeks.isEmpty() && row.isLesson())
        lines << u"Недели: "_s + row.weeks.text();
    if (!row.changeNote.isEmpty())
        lines << row.changeNote;
    if (row.homework)
        lines << (row.homework->done ? u"Задание (выполнено): "_s : u"Задание: "_s)
                + row.homework->text.trimmed();
    return lines.join(u'\n');
}

} // namespace zlv
