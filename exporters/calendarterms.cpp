// SPDX-License-Identifier: GPL-3.0-or-later
// What the calendar export asks and answers that needs no calendar library.
#include "exporters/calendarexport.h"

#include "domain/weekparity.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zlv::ics {
namespace {

// Builds and takes apart the UIDs that tie an event or task to a lesson's date and row, and checks
// the dates and choices an export is asked for. The UID functions share one layout: eight date
// digits, a hyphen, one row digit, then the timetable's suffix, with a prefix in front for tasks.
// Changing it in one place breaks the others and orphans UIDs already stored.
constexpr QStringView UidDomain = u"@zelovarika";
constexpr QStringView TaskPrefix = u"task-";

} // namespace

Request requestFor(const Schedule &schedule, const QString &timetableId, const ProgramSettings &settings,
    const Range &range, int lessonLength, int reminderMinutes)
{
    // The stamp and zone keep their defaults: an invalid stamp, which means now, and the system's
    // time zone.
    Request request;
    request.schedule = schedule;
    request.lessonsPerDay = settings.lessonsPerDay();
    request.calendar = readStudyCalendar(settings);
    request.range = range;
    request.lessonLength = lessonLength;
    request.reminderMinutes = reminderMinutes;
    request.timetableId = timetableId;
    return request;
}

QString uidSuffix(const QString &timetableId)
{
    return u'-' + timetableId + UidDomain;
}

QString eventUid(const QString &timetableId, const QDate &date, int row)
{
    // "yyyyMMdd" by arithmetic: a format string is parsed anew for each of a
    // year's thousand events.
    const int digits = date.year() * 10000 + date.month() * 100 + date.day();
    // 1 September 2026 gives 20260901; the padding keeps eight digits for years below 1000.
    return QString::number(digits).rightJustified(8, u'0') + u'-' + QString::number(row)
        + uidSuffix(timetableId);
}

QDate dateOfUid(const QString &uid, const QString &timetableId)
{
    // With an empty identity the suffix would be the same for every timetable lacking one, so no
    // UID is accepted.
    if (timetableId.isEmpty() || !uid.endsWith(uidSuffix(timetableId)))
        return QDate();
    const QStringView head = QStringView(uid).chopped(uidSuffix(timetableId).size());
    // The length is tested first, which makes indexes 8 and 9 valid. A task's UID fails here
    // unless its prefix was removed.
    if (head.size() != 10 || head[8] != u'-' || head[9].unicode() < u'1'
        || head[9].unicode() > u'0' + LessonCount)
        return QDate();
    return QDate::fromString(head.left(8).toString(), u"yyyyMMdd"_s);
}

QString taskUid(const QString &eventUid)
{
    return TaskPrefix.toString() + eventUid;
}

bool isTaskUid(const QString &uid)
{
    return uid.startsWith(TaskPrefix);
}

std::optional<LessonPlace> placeOfUid(const QString &uid, const QString &timetableId)
{
    const QString event = isTaskUid(uid) ? uid.mid(TaskPrefix.size()) : uid;
    const QDate date = dateOfUid(event, timetableId);
    if (!date.isValid())
        return std::nullopt;
    // A valid date proves that position 9 holds a row digit: "20260901-3" gives 3.
    return LessonPlace {date, event.at(9).digitValue()};
}

Range defaultRange(const QDate &today, const StudyCalendar &calendar)
{
    if (const TermDates term = calendar.exportTerm(); term.isSet())
        return {term.first, term.last};
    const bool autumn = today.month() >= 7;
    // The Monday can fall in the previous year: 1 January 2026 starts the range at 29 December
    // 2025.
    return {mondayOf(today), autumn ? QDate(today.year(), 12, 31) : QDate(today.year(), 6, 30)};
}

QString rangeProblem(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return u"Не задана дата начала или конца."_s;
    if (to < from)
        return u"Дата «По» раньше даты «С»."_s;
    // The dates are in order by now, so one bound on each is enough.
    if (from.year() < MinYear || to.year() > MaxYear)
        return u"Выгружаются даты с %1 по %2 год."_s.arg(MinYear).arg(MaxYear);
    // Both ends count, so a single date is 1 day and a whole leap year just fits.
    if (from.daysTo(to) + 1 > MaxRangeDays)
        return u"Промежуток длиннее %1 дней."_s.arg(MaxRangeDays);
    return QString();
}

QStringList weeksOfRange(const QDate &from, const QDate &to, const WeekAnchor &anchor)
{
    QStringList weeks;
    if (!rangeProblem(from, to).isEmpty())
        return weeks;
    // Wednesday 2 to Monday 14 September 2026 gives three weeks, from 31 August, 7 and 14
    // September.
    for (QDate monday = mondayOf(from); monday <= to; monday = monday.addDays(7))
        weeks << describeWeek(monday, anchor);
    return weeks;
}

bool isReminderChoice(int minutes)
{
    return std::find(ReminderChoices.begin(), ReminderChoices.end(), minutes) != ReminderChoices.end();
}

QString unreadStartTimesMessage(const QList<UnreadStartTime> &rows)
{
    if (rows.isEmpty())
        return QString();
    QStringList named;
    // The typed text is filled in last, so a "%1" inside it stays as typed.
    for (const UnreadStartTime &row : rows)
        named << u"пара %1 «%2»"_s.arg(row.row).arg(row.text);
    return u"Не удалось прочитать время начала: "_s + named.join(u", "_s)
        + u". Занятия этих пар не выгружены; время пишется как «8:30» или «11:50–13:20»."_s;
}

QString Result::notice() const
{
    return unreadStartTimesMessage(unreadStartTimes);
}

} // namespace zlv::ics
