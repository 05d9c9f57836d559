/*
 * Builds the list of lessons for one date out of a weekly timetable that has two parities, 1 and
 * 2. planFor and tomorrowPlanFor settle the parity and hand it to planWithParity, which looks up
 * the timetable row by row. A start time stays as typed and is parsed when its row is built, so a
 * text that is no time still gives a row, just without a start. Nothing is kept between calls.
 */
#include "components/dayplan.h"

#include "components/printabletext.h"
#include "components/weekparity.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

Schedule Schedule::fromValues(const ScheduleValues &values)
{
    Schedule schedule;
    schedule.Timetable.assign(values);
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        schedule.StartTimes[lesson - 1] = values[startTimeValueIndex(lesson)];
    return schedule;
}

std::optional<QTime> parseStartTime(const QString &text)
{
    static const QRegularExpression pattern(u"^[ \\t]*([0-9]{1,2})[:.\\- ]([0-9]{2})[ \\t]*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape: "24:00" and "8:60" match it and are turned away by
    // isValid, while "8:5" fails earlier for want of a second minute digit.
    const QTime time(match.capturedView(1).toInt(), match.capturedView(2).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

int rowsShown(int lessonsPerDay)
{
    return lessonsPerDay >= 1 && lessonsPerDay <= LessonCount ? lessonsPerDay : LessonCount;
}

bool isPlaceholder(const QString &text)
{
    // Control characters become spaces first, since trimmed() alone would leave one such as U+0001
    // in place.
    const QString trimmed = printableText(text).trimmed();
    return trimmed.isEmpty() || trimmed == u"-"_s;
}

namespace {

constexpr std::array<QStringView, 7> kWeekdayNames {
    u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота", u"Воскресенье"};

DayPlan planWithParity(const QDate &date, int parity, const Schedule &schedule, int lessonsPerDay)
{
    DayPlan plan;
    plan.date = date;
    plan.parity = parity;
    // A Sunday returns before the timetable is asked, with its date and parity already set.
    if (plan.isDayOff())
        return plan;
    const int day = date.dayOfWeek();
    for (int number = 1; number <= rowsShown(lessonsPerDay); ++number) {
        const QString &startText = schedule.StartTimes[number - 1];
        plan.rows.append(
            {number, startText, parseStartTime(startText), schedule.Timetable.at(plan.parity, day, number)});
    }
    return plan;
}

} // namespace

DayPlan planFor(const QDate &date, const Schedule &schedule, int lessonsPerDay, const WeekAnchor &anchor)
{
    return planWithParity(date, parityOn(date, anchor), schedule, lessonsPerDay);
}

QString weekdayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? kWeekdayNames[std::size_t(dayOfWeek - 1)].toString()
                                            : QString();
}

DayPlan tomorrowPlanFor(
    const QDate &today, const Schedule &schedule, int lessonsPerDay, const WeekAnchor &anchor)
{
    const int parity = parityOn(today, anchor);
    const bool sunday = today.dayOfWeek() == Qt::Sunday;
    // 3 - parity swaps 1 and 2. Parity comes from today, not from a second parityOn call for
    // tomorrow's date.
    return planWithParity(today.addDays(1), sunday ? 3 - parity : parity, schedule, lessonsPerDay);
}

} // namespace zlv
