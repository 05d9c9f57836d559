#include "exporters/calendarexport.h"

#include "domain/weekparity.h"
#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <libical/ical.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace zlv::ics {
namespace {

constexpr const char *CalendarName = "Расписание";
constexpr const char *ProductId = "-//ZELOVARIKA//Timetable//RU";

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The zone as the calendar library knows it, with its VTIMEZONE; nothing
// for a zone it does not know.
icaltimezone *libraryZone(const QTimeZone &zone)
{
    if (!zone.isValid())
        return nullptr;
    icaltimezone *found = icaltimezone_get_builtin_timezone(zone.id().constData());
    return found && icaltimezone_get_component(found) ? found : nullptr;
}

icaltimetype wallClock(const QDateTime &at, const icaltimezone *zone)
{
    icaltimetype time = icaltime_null_time();
    time.year = at.date().year();
    time.month = at.date().month();
    time.day = at.date().day();
    time.hour = at.time().hour();
    time.minute = at.time().minute();
    time.second = at.time().second();
    time.is_date = 0;
    return icaltime_set_timezone(&time, zone);
}

// A lesson's start or end: the zone's wall-clock time with its TZID, or the
// UTC instant of that wall-clock time on that date.
icalproperty *timeProperty(
    icalproperty *(*make)(icaltimetype), const QDateTime &wall, const QTimeZone &zone, icaltimezone *known)
{
    if (known) {
        icalproperty *property = make(wallClock(wall, known));
        icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_location(known)));
        return property;
    }
    const QDateTime instant = QDateTime(wall.date(), wall.time(), zone).toUTC();
    return make(wallClock(instant, icaltimezone_get_utc_timezone()));
}

QByteArray utf8(const QString &text)
{
    return text.trimmed().toUtf8();
}

Component lessonEvent(const Request &request, const DayPlan &plan, const PlannedRow &row, icaltimezone *known,
    const icaltimetype &stamp)
{
    const QDateTime start(plan.date, *row.start, Qt::UTC); // wall-clock arithmetic, no zone
    const QDateTime end = start.addSecs(qint64(row.minutesLong(request.lessonLength)) * 60);
    const QByteArray uid
        = plan.date.toString(u"yyyyMMdd"_s).toLatin1() + '-' + QByteArray::number(row.number) + "@zelovarika";

    Component event(icalcomponent_new_vevent());
    icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(
        event.get(), timeProperty(icalproperty_new_dtstart, start, request.zone, known));
    icalcomponent_add_property(event.get(), timeProperty(icalproperty_new_dtend, end, request.zone, known));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(utf8(row.lesson.Subject).constData()));
    if (!isPlaceholder(row.lesson.Room))
        icalcomponent_add_property(event.get(), icalproperty_new_location(utf8(row.lesson.Room).constData()));
    QString description = QString::fromUtf16(parityWord(plan.parity));
    if (plan.replacement)
        description += u"; "_s + replacementLine(*plan.replacement);
    if (!isPlaceholder(row.lesson.Kind)) {
        icalcomponent_add_property(
            event.get(), icalproperty_new_categories(utf8(row.lesson.Kind).constData()));
        description = row.lesson.Kind.trimmed() + u", "_s + description;
    }
    icalcomponent_add_property(event.get(), icalproperty_new_description(utf8(description).constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_OPAQUE));

    if (request.reminderMinutes > 0) {
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(
            alarm, icalproperty_new_trigger(icaltriggertype_from_int(-request.reminderMinutes * 60)));
        icalcomponent_add_property(alarm, icalproperty_new_description(utf8(row.lesson.Subject).constData()));
        icalcomponent_add_component(event.get(), alarm);
    }
    return event;
}

icaltimetype utcTime(const QDateTime &at)
{
    return wallClock(at.toUTC(), icaltimezone_get_utc_timezone());
}

} // namespace

Range defaultRange(const QDate &today, const StudyCalendar &calendar)
{
    if (const TermDates term = calendar.exportTerm(); term.isSet())
        return {term.first, term.last};
    const bool autumn = today.month() >= 7;
    return {mondayOf(today), autumn ? QDate(today.year(), 12, 31) : QDate(today.year(), 6, 30)};
}

QString rangeProblem(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return u"Не задана дата начала или конца."_s;
    if (to < from)
        return u"Дата «По» раньше даты «С»."_s;
    if (from.daysTo(to) + 1 > MaxRangeDays)
        return u"Промежуток длиннее %1 дней."_s.arg(MaxRangeDays);
    return QString();
}

QStringList weeksOfRange(const QDate &from, const QDate &to, const WeekAnchor &anchor)
{
    QStringList weeks;
    if (!rangeProblem(from, to).isEmpty())
        return weeks;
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
    for (const UnreadStartTime &row : rows)
        named << u"пара %1 «%2»"_s.arg(row.row).arg(row.text);
    return u"Не удалось прочитать время начала: "_s + named.join(u", "_s)
        + u". Занятия этих пар не выгружены; время пишется как «8:30» или «11:50–13:20»."_s;
}

QString Result::notice() const
{
    return unreadStartTimesMessage(unreadStartTimes);
}

Result build(const Request &request)
{
    if (const QString problem = rangeProblem(request.range.from, request.range.to); !problem.isEmpty())
        throw UserError(problem);

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_name(CalendarName));
    icalproperty *calendarName = icalproperty_new_x(CalendarName);
    icalproperty_set_x_name(calendarName, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), calendarName);

    icaltimezone *known = libraryZone(request.zone);
    if (known) {
        icalcomponent *zone = icalcomponent_new_clone(icaltimezone_get_component(known));
        // Named as calendar programs know the zone ("Europe/Berlin"), not
        // under the library's own prefix.
        icalproperty_set_tzid(
            icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY), icaltimezone_get_location(known));
        // Only the rules the term needs, with a day to spare at each end.
        icaltimezone_truncate_vtimezone(zone, utcTime(QDateTime(request.range.from.addDays(-1), {}, Qt::UTC)),
            utcTime(QDateTime(request.range.to.addDays(2), {}, Qt::UTC)), 0);
        icalcomponent_add_component(calendar.get(), zone);
        icalproperty *zoneName = icalproperty_new_x(icaltimezone_get_location(known));
        icalproperty_set_x_name(zoneName, "X-WR-TIMEZONE");
        icalcomponent_add_property(calendar.get(), zoneName);
    }

    const QDateTime stampTime = request.stamp.isValid() ? request.stamp : QDateTime::currentDateTimeUtc();
    const icaltimetype stamp = utcTime(stampTime);
    Result result;
    for (QDate date = request.range.from; date <= request.range.to; date = date.addDays(1)) {
        const DayPlan plan = planFor(date, request.schedule, request.lessonsPerDay, request.calendar);
        for (const PlannedRow &row : plan.rows) {
            if (!row.isLesson())
                continue;
            if (!row.start) {
                const UnreadStartTime unread {row.number, row.startText};
                if (!result.unreadStartTimes.contains(unread))
                    result.unreadStartTimes << unread;
                continue;
            }
            icalcomponent_add_component(
                calendar.get(), lessonEvent(request, plan, row, known, stamp).release());
            ++result.eventCount;
        }
    }
    std::sort(result.unreadStartTimes.begin(), result.unreadStartTimes.end(),
        [](const UnreadStartTime &a, const UnreadStartTime &b) { return a.row < b.row; });

    // The library's restriction check runs in the tests on every calendar
    // they make (support/calendarcheck.h): in a year's export it took three
    // quarters of the time, one table scan per property.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    result.ics = QByteArray(text);
    icalmemory_free_buffer(text);
    return result;
}

Result write(const QString &path, const Request &request)
{
    Result result = build(request);
    saveUserFile(path, result.ics);
    return result;
}

} // namespace zlv::ics
