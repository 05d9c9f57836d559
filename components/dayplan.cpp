#include "components/dayplan.h"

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
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == u"-"_s;
}

DayPlan planFor(const QDate &date, const Schedule &schedule, int lessonsPerDay, const WeekAnchor &anchor)
{
    DayPlan plan;
    plan.date = date;
    plan.parity = parityOn(date, anchor);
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

} // namespace zlv
