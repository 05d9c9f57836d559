// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/dayplan.h"

#include "domain/printabletext.h"
#include "domain/weekparity.h"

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

std::optional<LessonTimes> parseLessonTimes(const QString &text)
{
    static const QRegularExpression pattern(
        u"^[ \\t]*([0-9]{1,2})[:.\\- ]([0-9]{2})"
        u"(?:[ \\t]*[-\u2013\u2014][ \\t]*([0-9]{1,2})[:.\\- ]([0-9]{2}))?[ \\t]*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const LessonTimes times {QTime(match.capturedView(1).toInt(), match.capturedView(2).toInt()),
        match.hasCaptured(3)
            ? std::optional(QTime(match.capturedView(3).toInt(), match.capturedView(4).toInt()))
            : std::nullopt};
    if (!times.start.isValid() || (times.end && (!times.end->isValid() || *times.end <= times.start)))
        return std::nullopt;
    return times;
}

std::optional<QTime> parseStartTime(const QString &text)
{
    const std::optional<LessonTimes> times = parseLessonTimes(text);
    return times ? std::optional(times->start) : std::nullopt;
}

int PlannedRow::minutesLong(int lessonMinutes) const
{
    return start && end ? start->secsTo(*end) / 60 : lessonMinutes;
}

int rowsShown(int lessonsPerDay)
{
    return lessonsPerDay >= 1 && lessonsPerDay <= LessonCount ? lessonsPerDay : LessonCount;
}

bool isPlaceholder(const QString &text)
{
    const QString trimmed = printableText(text).trimmed();
    return trimmed.isEmpty() || trimmed == u"-"_s;
}

namespace {

constexpr std::array<QStringView, 7> kWeekdayNames {
    u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота", u"Воскресенье"};

DayPlan planWithParity(
    const QDate &date, int parity, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar)
{
    DayPlan plan;
    plan.date = date;
    plan.parity = parity;
    plan.weekParity = parity;
    plan.planDay = date.dayOfWeek();
    if (calendar.isHolidays(date)) {
        plan.holidays = true;
        return plan;
    }
    if (const Replacement *replacement = calendar.replacementOn(date)) {
        plan.replacement = *replacement;
        if (replacement->isDayOff())
            return plan;
        plan.planDay = replacement->DayCode;
        plan.parity = replacement->ParityCode;
    }
    if (plan.isDayOff())
        return plan;
    for (int number = 1; number <= rowsShown(lessonsPerDay); ++number) {
        const QString &startText = schedule.StartTimes[number - 1];
        const std::optional<LessonTimes> times = parseLessonTimes(startText);
        plan.rows.append({number, startText, times ? std::optional(times->start) : std::nullopt,
            schedule.Timetable.at(plan.parity, plan.planDay, number), times ? times->end : std::nullopt});
    }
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

QString weekdayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? kWeekdayNames[std::size_t(dayOfWeek - 1)].toString()
                                            : QString();
}

DayPlan tomorrowPlanFor(
    const QDate &today, const Schedule &schedule, int lessonsPerDay, const StudyCalendar &calendar)
{
    const int parity = tomorrowParity(parityOn(today, calendar.anchor), today.dayOfWeek());
    return planWithParity(today.addDays(1), parity, schedule, lessonsPerDay, calendar);
}

} // namespace zlv
