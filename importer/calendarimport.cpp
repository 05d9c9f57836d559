// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/calendarimport.h"

#include "domain/dayplan.h"
#include "domain/printabletext.h"
#include "domain/weekparity.h"
#include "exporters/calendartext.h"
#include "importer/placement.h"
#include "storage/codepage.h"
#include "storage/fileerror.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {

Q_LOGGING_CATEGORY(importLog, "zelovarika.import", QtWarningMsg)

namespace {

// What the import takes on, whatever the feed: within these a feed of the
// 10 MB that may be fetched is read in seconds and a few hundred megabytes.
// No timetable comes near them.
constexpr int MaxOccurrencesPerEvent = 5000; // a lesson each day of the range, several over
constexpr int MaxOccurrences = 300000; // a whole university's term
// The calendar library's steps through the days (about 2 us each) while
// it looks for a rule's next occurrence, for one rule and for the file.
constexpr qint64 MaxRuleSteps = 100000;
constexpr qint64 MaxSteps = 1000000;
// Properties and parameters of one event, and of one zone, given to the
// library (a few hundred bytes each there); a rule takes it 2.7 KB, so
// rules are counted apart.
constexpr int MaxEventValues = 250000;
constexpr int MaxEventRules = 16;
constexpr int MaxZoneLines = 1000;
constexpr int MaxZoneRules = 100;
constexpr int MaxZones = 20;
// Without a range or a term the feed is searched this far either side of
// today; more days than TermGapDays without a lesson part two terms.
constexpr int SearchDays = 366;
constexpr int TermGapDays = 14;

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct IteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

// An event that cannot be read: the reason, in Russian.
struct EventProblem
{
    QString problem;
};

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString quoted(const QString &text)
{
    return u'«' + quotedText(text) + u'»';
}

// Where a date-time's wall clock belongs.
struct Zone
{
    icaltimezone *library = nullptr; // the file's VTIMEZONE or the library's zone data
    QTimeZone system; // the system's zone data, for names the library lacks
};

const char *frequencyName(icalrecurrencetype_frequency frequency)
{
    const char *name = icalrecur_freq_to_string(frequency);
    return name ? name : "?";
}

int countOf(const short *values, int size)
{
    int n = 0;
    while (n < size && values[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// Why a rule is not read, in Russian; empty when it is. The library looks
// for a rule's next occurrence step by step with no end but the year 2582,
// or for monthly and yearly rules 20000: a rule that repeats more often
// than daily, or never finds a day, holds it for minutes. Daily and weekly
// rules stop at the end of the range; monthly and yearly ones are read in
// the forms whose every month (or year) has a day of theirs.
QString ruleProblem(const icalrecurrencetype &rule, const icaltimetype &start)
{
    if (rule.freq == ICAL_NO_RECURRENCE)
        return u"не читается правило повторения (RRULE)"_s;
    const auto tooOften = [](const char *what) {
        return u"правило повторяется чаще раза в день (%1): занятия так не повторяются"_s.arg(
            QString::fromLatin1(what));
    };
    if (rule.freq < ICAL_DAILY_RECURRENCE)
        return tooOften(frequencyName(rule.freq));
    if (countOf(rule.by_hour, ICAL_BY_HOUR_SIZE) > 1)
        return tooOften("BYHOUR");
    if (countOf(rule.by_minute, ICAL_BY_MINUTE_SIZE) > 1)
        return tooOften("BYMINUTE");
    if (countOf(rule.by_second, ICAL_BY_SECOND_SIZE) > 1)
        return tooOften("BYSECOND");
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
        return QString();

    const QString unread = u"правило повторения по месяцам или годам в форме, которой расписание не "
                           u"читает (%1)"_s;
    const int days = countOf(rule.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = countOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int months = countOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    const int positions = countOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    if (countOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) || countOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE))
        return unread.arg(u"BYYEARDAY, BYWEEKNO"_s);
    // The weekdays counted within a month, or within the year of a yearly rule without months.
    const bool inYear = rule.freq == ICAL_YEARLY_RECURRENCE && months == 0;
    const int weeksHeld = inYear ? 52 : 4;
    bool positioned = false;
    for (int i = 0; i < days; ++i) {
        const int position = icalrecurrencetype_day_position(rule.by_day[i]);
        positioned = positioned || position != 0;
        if (qAbs(position) > weeksHeld)
            return unread.arg(u"BYDAY"_s);
    }
    if (positions) {
        if (!days || positioned || monthDays)
            return unread.arg(u"BYSETPOS"_s);
        for (int i = 0; i < positions; ++i)
            if (qAbs(rule.by_set_pos[i]) > weeksHeld * days)
                return unread.arg(u"BYSETPOS"_s);
    }
    if (monthDays && positioned)
        return unread.arg(u"BYMONTHDAY, BYDAY"_s);
    // Each day of the month falls in a month of the rule (29 February only
    // now and then); without one, the start's day of the month is the rule's.
    QList<int> ruleMonths;
    for (int i = 0; i < months; ++i)
        ruleMonths << rule.by_month[i];
    if (ruleMonths.isEmpty() && rule.freq == ICAL_YEARLY_RECURRENCE)
        ruleMonths << start.month;
    int longest = ruleMonths.isEmpty() ? 31 : 0;
    for (const int month : ruleMonths)
        longest = std::max(longest, QDate(2001, std::clamp(month, 1, 12), 1).daysInMonth());
    QList<int> ruleMonthDays;
    for (int i = 0; i < monthDays; ++i)
        ruleMonthDays << qAbs(rule.by_month_day[i]);
    if (ruleMonthDays.isEmpty() && !days)
        ruleMonthDays << start.day;
    for (const int day : ruleMonthDays)
        if (day > longest)
            return unread.arg(u"BYMONTHDAY"_s);
    // A monthly rule every few months reaches the months of the rule.
    if (rule.freq == ICAL_MONTHLY_RECURRENCE && months && rule.interval > 1) {
        bool reached = false;
        for (int k = 0; k < 12 && !reached; ++k)
            reached = ruleMonths.contains((start.month - 1 + k * rule.interval) % 12 + 1);
        if (!reached)
            return unread.arg(u"INTERVAL, BYMONTH"_s);
    }
    return QString();
}

// Whether the calendar library may look a name up among the system's zone
// files: it opens the file of that name below the zone folder, so
// "../../dev/stdin" in a feed had it wait for input, and "../x/fifo" forever.
bool isZoneFileName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    qsizetype start = 0;
    while (start <= name.size()) {
        qsizetype end = name.indexOf('/', start);
        if (end < 0)
            end = name.size();
        const QByteArrayView part = name.sliced(start, end - start);
        if (part.isEmpty() || part == "." || part == "..")
            return false;
        for (const char c : part)
            if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '_'
                && c != '-' && c != '+' && c != '.')
                return false;
        start = end + 1;
    }
    return true;
}

class Calendar
{
public:
    // The zones of each VCALENDAR of the file, in one calendar each.
    std::vector<Component> zones;
    QTimeZone student = QTimeZone::systemTimeZone(); // whose wall clock the lessons keep
    QList<SystemZone> systemZones;
    QSet<std::pair<int, QByteArray>> oversized; // zones left out for their length, by calendar and TZID

    // The zone of a property's TZID; none for UTC or floating times. Throws
    // EventProblem for a zone that neither the file nor the system knows.
    Zone zoneOf(int calendar, icalproperty *property)
    {
        icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        if (!parameter)
            return {};
        const char *tzid = icalparameter_get_tzid(parameter);
        if (!tzid || !*tzid)
            return {};
        // Asked once per name: the system's list of zones is long to search.
        const std::pair<int, QByteArray> key(calendar, QByteArray(tzid));
        auto known = m_zones.constFind(key);
        if (known == m_zones.cend())
            known = m_zones.insert(key, find(calendar, key.second));
        if (!known->problem.isEmpty())
            throw EventProblem {known->problem};
        return known->zone;
    }

private:
    struct Found
    {
        Zone zone;
        QString problem;
    };

    Found find(int calendar, const QByteArray &tzid)
    {
        // The system knows the Windows names better than the descriptions
        // that come with them, some of which still change the clocks in Russia.
        if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid); !iana.isEmpty()) {
            if (const QTimeZone system(iana); system.isValid()) {
                const SystemZone taken {QString::fromUtf8(tzid), QString::fromUtf8(iana)};
                if (std::none_of(systemZones.begin(), systemZones.end(),
                        [&](const SystemZone &z) { return z.feedName == taken.feedName; }))
                    systemZones << taken;
                return {Zone {nullptr, system}, {}};
            }
        }
        if (icalcomponent *own = zones.at(size_t(calendar)).get()) {
            for (icalcomponent *c = icalcomponent_get_first_component(own, ICAL_VTIMEZONE_COMPONENT); c;
                 c = icalcomponent_get_next_component(own, ICAL_VTIMEZONE_COMPONENT)) {
                icalproperty *id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
                if (!id || tzid != fromUtf8(icalproperty_get_tzid(id)).toUtf8())
                    continue;
                if (const QString problem = zoneProblem(c); !problem.isEmpty())
                    return {{}, u"часовой пояс %1: %2"_s.arg(quoted(QString::fromUtf8(tzid)), problem)};
            }
            if (icaltimezone *zone = icalcomponent_get_timezone(own, tzid.constData()))
                return {Zone {zone, {}}, {}};
        }
        if (oversized.contains({calendar, tzid}))
            return {{},
                u"часовой пояс %1 описан длиннее, чем бывает (больше %2 строк или %3 правил)"_s.arg(
                    quoted(QString::fromUtf8(tzid)), QString::number(MaxZoneLines),
                    QString::number(MaxZoneRules))};
        // The library's own names, and those it writes with its prefix.
        static constexpr QByteArrayView prefix = "/freeassociation.sourceforge.net/";
        if (isZoneFileName(tzid))
            if (icaltimezone *library = icaltimezone_get_builtin_timezone(tzid.constData()))
                return {Zone {library, {}}, {}};
        if (tzid.startsWith(prefix) && isZoneFileName(QByteArrayView(tzid).sliced(prefix.size())))
            if (icaltimezone *library = icaltimezone_get_builtin_timezone_from_tzid(tzid.constData()))
                return {Zone {library, {}}, {}};
        if (QTimeZone::isTimeZoneIdAvailable(tzid))
            return {Zone {nullptr, QTimeZone(tzid)}, {}};
        return {{}, u"неизвестный часовой пояс %1"_s.arg(quoted(QString::fromUtf8(tzid)))};
    }

    // A zone's clock changes are worked out from each observance's start by
    // its rule: only yearly rules, in the forms an event's rule may take.
    static QString zoneProblem(icalcomponent *zone)
    {
        for (icalcomponent *o = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); o;
             o = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            // As written: the library's own reading of DTSTART looks its TZID up among the zone files.
            icalproperty *onset = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
            const icaltimetype start = onset ? icalproperty_get_dtstart(onset) : icaltime_null_time();
            for (icalproperty *p = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(o, ICAL_RRULE_PROPERTY)) {
                const icalrecurrencetype rule = icalproperty_get_rrule(p);
                if (QString problem = ruleProblem(rule, start); !problem.isEmpty())
                    return problem;
                if (rule.freq != ICAL_YEARLY_RECURRENCE)
                    return u"время меняется не раз в год (%1)"_s.arg(
                        QString::fromLatin1(frequencyName(rule.freq)));
            }
        }
        return QString();
    }

    QHash<std::pair<int, QByteArray>, Found> m_zones;
};

// The student's wall-clock time of a date-time in its zone; a date alone is
// its midnight. Kept as a plain date and time (QDateTime's UTC, which no
// clock change moves), worked out with Qt's data of the student's zone: the
// C library's local time looks at /etc/localtime each time, a third of a
// feed's import when it did.
QDateTime localTime(icaltimetype time, const Zone &zone, const QTimeZone &student)
{
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    const QTime clock(time.hour, time.minute, time.second);
    QDateTime instant;
    if (icaltime_is_utc(time))
        instant = QDateTime(date, clock, Qt::UTC);
    else if (zone.library)
        instant
            = QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, zone.library)), Qt::UTC);
    else if (zone.system.isValid())
        instant = QDateTime(date, clock, zone.system);
    else
        return QDateTime(date, clock, Qt::UTC); // floating: the wall clock wherever the student is
    return QDateTime::fromSecsSinceEpoch(
        instant.toSecsSinceEpoch() + student.offsetFromUtc(instant), Qt::UTC);
}

bool readable(const icaltimetype &time)
{
    return !icaltime_is_null_time(time) && QDate(time.year, time.month, time.day).isValid()
        && (time.is_date || QTime(time.hour, time.minute, time.second).isValid());
}

// The lesson of an event as the schedule file holds it, made once per
// distinct lesson: control characters as blanks, '?' for what code page
// 1251 lacks, at most MaxFieldLength characters, "-" for an empty field;
// with how many of its fields each change touched.
struct Lesson
{
    TPara lesson;
    int lineBreaks = 0;
    int unencodable = 0;
    int shortened = 0;
};

QString fitted(const QString &raw, Lesson *counts)
{
    QString text = printableText(raw);
    counts->lineBreaks += text != raw;
    text = text.trimmed();
    if (!cp1251::canEncode(text)) {
        text = cp1251::decode(cp1251::encode(text));
        ++counts->unencodable;
    }
    if (text.size() > MaxFieldLength) {
        text = text.left(MaxFieldLength - 1) + u'…';
        ++counts->shortened;
    }
    return text.isEmpty() ? u"-"_s : text;
}

// One event as read, its calendar library component gone: what it places
// and when.
struct Event
{
    int calendar = 0;
    QString name; // shortened, for the summary
    QString uid;
    bool allDay = false;
    bool cancelled = false;
    QDateTime start;
    QDateTime recurrenceId; // set for an override of one instance
    int lesson = 0; // in the import's list of distinct lessons
    QString teacher;
    bool kindFromSummary = false;
    QString problem; // set when the event cannot be read: left out whole

    // What the instances are worked out from.
    icaltimetype first {}; // DTSTART in its zone, as the rules count from it
    Zone zone;
    QList<QByteArray> rules; // RRULE values as the library writes them
    QList<QDateTime> added; // RDATE
    QSet<QDateTime> excluded; // EXDATE with a time
    QSet<QDate> excludedDates; // EXDATE with a date alone: every instance that day
};

QString eventName(icalcomponent *component)
{
    QString summary = printableText(fromUtf8(icalcomponent_get_summary(component))).trimmed();
    if (summary.isEmpty())
        summary = printableText(fromUtf8(icalcomponent_get_uid(component))).trimmed();
    return summary.isEmpty() ? u"без названия"_s : quotedText(summary);
}

// Whether libical noted a problem inside the event; its English words stay
// out of the Russian message.
bool hasParseError(icalcomponent *component)
{
    return icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY) != nullptr;
}

QDateTime timeOf(const Zone &zone, icaltimetype value, const QString &what, const QTimeZone &student)
{
    if (!readable(value))
        throw EventProblem {u"не читается дата "_s + what};
    return localTime(value, zone, student);
}

// The import's list of distinct lessons, each fitted once: texts of the feed
// that fit the same ("Физика" and "Физика ") are one lesson.
class Lessons
{
public:
    int add(const TPara &raw)
    {
        const auto keyOf = [](const TPara &texts) -> QString {
            return texts.Subject + u'\n' + texts.Kind + u'\n' + texts.Room;
        };
        const QString key = keyOf(raw);
        auto known = m_index.constFind(key);
        if (known != m_index.cend())
            return *known;
        Lesson lesson;
        lesson.lesson = {fitted(raw.Subject, &lesson), fitted(raw.Kind, &lesson), fitted(raw.Room, &lesson)};
        const QString fittedKey = keyOf(lesson.lesson);
        auto same = m_fitted.constFind(fittedKey);
        if (same == m_fitted.cend()) {
            m_list << lesson;
            same = m_fitted.insert(fittedKey, int(m_list.size() - 1));
        }
        return *m_index.insert(key, *same);
    }
    const Lesson &at(int index) const { return m_list.at(index); }
    QList<TPara> texts() const
    {
        QList<TPara> texts;
        texts.reserve(m_list.size());
        for (const Lesson &lesson : m_list)
            texts << lesson.lesson;
        return texts;
    }

private:
    QList<Lesson> m_list;
    QHash<QString, int> m_index; // by the feed's texts
    QHash<QString, int> m_fitted; // by the texts as fitted
};

void readTimes(Calendar &calendar, Event &event, icalcomponent *component)
{
    icalproperty *start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!start)
        throw EventProblem {hasParseError(component) ? u"не читается дата или время начала (DTSTART)"_s
                                                     : u"нет начала (DTSTART)"_s};
    const icaltimetype startTime = icalproperty_get_dtstart(start);
    event.allDay = startTime.is_date;
    event.zone = calendar.zoneOf(event.calendar, start);
    event.start = timeOf(event.zone, startTime, u"начала"_s, calendar.student);
    event.first = startTime;
    if (event.zone.library && !icaltime_is_utc(event.first))
        event.first = icaltime_set_timezone(&event.first, event.zone.library);
    if (icalproperty *id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
        event.recurrenceId = timeOf(calendar.zoneOf(event.calendar, id), icalproperty_get_recurrenceid(id),
            u"RECURRENCE-ID"_s, calendar.student);

    for (icalproperty *rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype value = icalproperty_get_rrule(rule);
        if (const QString problem = ruleProblem(value, event.first); !problem.isEmpty())
            throw EventProblem {problem};
        char *text = icalrecurrencetype_as_string_r(&value);
        event.rules << QByteArray(text);
        icalmemory_free_buffer(text);
    }
    for (icalproperty *rdate = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
        const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        event.added << timeOf(calendar.zoneOf(event.calendar, rdate), time, u"RDATE"_s, calendar.student);
    }
    for (icalproperty *exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_exdate(exdate);
        const QDateTime excluded
            = timeOf(calendar.zoneOf(event.calendar, exdate), time, u"EXDATE"_s, calendar.student);
        if (time.is_date)
            event.excludedDates.insert(excluded.date());
        else
            event.excluded.insert(excluded);
    }
}

// A teacher's name as the timetable keeps it: on one line, at most
// MaxTeacherLength characters.
QString teacherName(const QString &raw)
{
    const QString name = printableText(raw).trimmed();
    return name.size() > MaxTeacherLength ? name.left(MaxTeacherLength - 1) + u'…' : name;
}

// The teacher an event names: the chair among its attendees, else a line of
// its description that starts "Преподаватель:" or "преп.", else its
// organizer, each by the name (CN) the feed gives; empty when it names none.
// A description's line names the teacher where an organizer is often the
// account that publishes the timetable.
QString teacherOf(icalcomponent *component)
{
    const auto nameOf = [](icalproperty *property) {
        icalparameter *name = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER);
        return teacherName(name ? fromUtf8(icalparameter_get_cn(name)) : QString());
    };
    for (icalproperty *attendee = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY);
         attendee; attendee = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
        icalparameter *role = icalproperty_get_first_parameter(attendee, ICAL_ROLE_PARAMETER);
        if (role && icalparameter_get_role(role) == ICAL_ROLE_CHAIR)
            if (QString name = nameOf(attendee); !name.isEmpty())
                return name;
    }
    const QString description = fromUtf8(icalcomponent_get_description(component));
    for (QStringView line : QStringTokenizer(description, u'\n')) {
        line = line.trimmed();
        for (const QStringView label : {QStringView(u"Преподаватель:"), QStringView(u"преп.")})
            if (line.startsWith(label, Qt::CaseInsensitive))
                if (QString name = teacherName(line.sliced(label.size()).toString()); !name.isEmpty())
                    return name;
    }
    if (icalproperty *organizer = icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY))
        return nameOf(organizer);
    return QString();
}

Event readEvent(Calendar &calendar, Lessons &lessons, int calendarIndex, icalcomponent *component)
{
    Event event;
    event.calendar = calendarIndex;
    event.name = eventName(component);
    event.uid = fromUtf8(icalcomponent_get_uid(component));
    event.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
    try {
        readTimes(calendar, event, component);
    } catch (const EventProblem &problem) {
        event.problem = problem.problem;
        return event;
    }

    TPara lesson;
    const QString summary = fromUtf8(icalcomponent_get_summary(component));
    lesson.Subject = summary;
    QString category; // the first value: the library splits the list
    if (icalproperty *categories = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY))
        category = fromUtf8(icalproperty_get_categories(categories));
    // A category that is no kind ("Учёба", a mail program's colour) gives
    // way to a kind in the title.
    QString subject;
    const QString titleKind = kindInSummary(summary, &subject);
    if (!titleKind.isEmpty() && (category.trimmed().isEmpty() || kindOfWord(category).isEmpty())) {
        lesson = {subject, titleKind, QString()};
        event.kindFromSummary = true;
    } else {
        lesson.Kind = category;
    }
    lesson.Room = fromUtf8(icalcomponent_get_location(component));
    event.lesson = lessons.add(lesson);
    event.teacher = teacherOf(component);
    return event;
}

// The properties the import reads; the library is given no other line of an
// event, and none of its alarms. A start written without its colon goes too,
// so that the library notes it as a start it cannot read.
bool isRead(const ics::ContentLine &line)
{
    static const QByteArrayView names[] = {"UID", "SUMMARY", "LOCATION", "CATEGORIES", "STATUS", "DTSTART",
        "RECURRENCE-ID", "RRULE", "RDATE", "EXDATE", "ATTENDEE", "ORGANIZER", "DESCRIPTION"};
    constexpr QByteArrayView Start = "DTSTART";
    return std::any_of(std::begin(names), std::end(names), [&](QByteArrayView name) { return line.is(name); })
        || (line.name().size() > Start.size()
            && line.name().first(Start.size()).compare(Start, Qt::CaseInsensitive) == 0);
}

// What a line costs the library: a property for each value of a list (of
// which it keeps at most 500), each with its own copy of the parameters.
int weightOf(const ics::ContentLine &line)
{
    int parameters = 0;
    bool quoted = false;
    for (const char c : line.text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ':')
            break;
        else if (!quoted && c == ';')
            ++parameters;
    }
    const bool list = line.is("RDATE") || line.is("EXDATE") || line.is("CATEGORIES");
    const int values = list ? int(std::min<qsizetype>(line.text.count(',') + 1, 500)) : 1;
    return values * (1 + parameters);
}

// Why a component is left out once it has given the library so many lines
// and rules; empty while it is read.
QString limitProblem(bool event, int values, int rules)
{
    if (!event)
        return values > MaxZoneLines || rules > MaxZoneRules ? u"-"_s : QString();
    if (values > MaxEventValues)
        return u"больше %1 строк, дат (EXDATE, RDATE) и их параметров: расписание столько не читает"_s.arg(
            MaxEventValues);
    if (rules > MaxEventRules)
        return u"больше %1 правил повторения (RRULE)"_s.arg(MaxEventRules);
    return QString();
}

// The file read component by component: each VCALENDAR's zones first, then
// its events one at a time, each freed once read.
struct Feed
{
    Calendar calendar;
    QList<Event> events;
    int eventCount = 0;
    int calendars = 0;
    int endsEarlyAt = 0;
};

void readFeed(const QByteArray &source, Lessons &lessons, Feed &feed)
{
    if (const QString problem = ics::textProblem(source); !problem.isEmpty())
        throw UserError(u"Календарь iCalendar не читается: %1."_s.arg(problem));
    {
        ics::ContentLines lines(source);
        ics::ContentLine line;
        while (lines.next(&line) && line.text.trimmed().isEmpty()) { }
        QByteArray component;
        if (line.kind(&component) != ics::ContentLine::Begin || component != "VCALENDAR")
            throw UserError(u"Это не календарь iCalendar: он должен начинаться со строки BEGIN:VCALENDAR."_s);
    }

    // Two passes: the zones, wherever they stand, before the events that name them.
    for (const bool zones : {true, false}) {
        ics::ContentLines lines(source);
        ics::ContentLine line;
        int depth = 0;
        int calendar = -1;
        bool inCalendar = false;
        std::optional<ics::ComponentParser> parser;
        QByteArray kind; // of the component being read at depth 2
        int values = 0;
        int rules = 0;
        QString over; // why the component being read is left out, once it is
        int lastLine = 0;
        int zoneCount = 0;
        while (lines.next(&line)) {
            lastLine = line.number;
            QByteArray name;
            const ics::ContentLine::Kind lineKind = line.kind(&name);
            if (lineKind == ics::ContentLine::Begin) {
                ++depth;
                if (depth == 1) {
                    inCalendar = name == "VCALENDAR";
                    if (inCalendar) {
                        ++calendar;
                        if (zones)
                            feed.calendar.zones.emplace_back(icalcomponent_new_vcalendar());
                    }
                } else if (depth == 2 && inCalendar) {
                    kind = name;
                    values = rules = 0;
                    over.clear();
                    if ((zones && kind == "VTIMEZONE" && zoneCount < MaxZones)
                        || (!zones && kind == "VEVENT"))
                        parser.emplace();
                }
            }
            // The lines of the component being read that the library is to see.
            if (parser && depth >= 2) {
                const bool event = kind == "VEVENT";
                bool give
                    = !event || (depth == 2 && (lineKind != ics::ContentLine::Property || isRead(line)));
                if (give && lineKind == ics::ContentLine::Property) {
                    values += weightOf(line);
                    rules += line.is("RRULE");
                    if (over.isEmpty())
                        over = limitProblem(event, values, rules);
                    // Past a limit only the name is still read, to say which event it was.
                    give = over.isEmpty() || (event && (line.is("SUMMARY") || line.is("UID")));
                }
                // The component's last line, which the library may read otherwise:
                // then it closes the component as at the end of a text.
                const bool last = depth == 2 && lineKind == ics::ContentLine::End;
                icalcomponent *read = give ? parser->add(line) : nullptr;
                if (!read && last)
                    read = parser->finish();
                if (read) {
                    Component component(read);
                    parser.reset();
                    if (!event) {
                        if (over.isEmpty()) {
                            icalcomponent_add_component(
                                feed.calendar.zones.back().get(), component.release());
                            ++zoneCount;
                        } else if (icalproperty *id
                            = icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY)) {
                            feed.calendar.oversized.insert(
                                {calendar, fromUtf8(icalproperty_get_tzid(id)).toUtf8()});
                        }
                    } else if (!over.isEmpty()) {
                        feed.events << Event {};
                        feed.events.back().name = eventName(component.get());
                        feed.events.back().problem = over;
                    } else {
                        feed.events << readEvent(feed.calendar, lessons, calendar, component.get());
                    }
                }
            }
            if (lineKind == ics::ContentLine::End && depth > 0) {
                if (depth == 2 && !zones && inCalendar && kind == "VEVENT")
                    ++feed.eventCount;
                --depth;
            }
        }
        if (!zones) {
            feed.calendars = calendar + 1;
            if (depth > 0)
                feed.endsEarlyAt = lastLine;
        }
    }
}

// The library's clock for a date in the zone of an event's start, at midnight.
icaltimetype clockOn(const Event &event, const QDate &date)
{
    icaltimetype time = event.first;
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    if (!time.is_date)
        time.hour = time.minute = time.second = 0;
    return time;
}

QDate dateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

// One rule of an event as it is walked for the days from to to: it ends
// at the end, with two days' margin for the zones between the event's and
// the student's, and begins at the start unless it counts its instances
// (then it is walked from the event's start); with the library's steps
// through the days (about 2 us each) that the walk takes at most.
struct Walk
{
    icalrecurrencetype rule;
    QDate from;
    qint64 steps = 0;
};

Walk walkOf(const Event &event, const QByteArray &text, const QDate &from, const QDate &to)
{
    Walk walk {icalrecurrencetype_from_string(text.constData()), {}, 0};
    icalrecurrencetype &rule = walk.rule;
    const icaltimetype end = clockOn(event, to.addDays(2));
    if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, end) > 0)
        rule.until = end;
    const QDate first = dateOf(event.first);
    walk.from = rule.count > 0 ? first : std::max(first, from.addDays(-2));
    const qint64 days = std::max<qint64>(walk.from.daysTo(to.addDays(2)), 0) + 1;
    const qint64 interval = std::max<short>(rule.interval, 1);
    const int weekdays = std::max(countOf(rule.by_day, ICAL_BY_DAY_SIZE), 1);
    walk.steps = rule.freq == ICAL_DAILY_RECURRENCE ? days / interval + 1
        : rule.freq == ICAL_WEEKLY_RECURRENCE       ? (days / (7 * interval) + 1) * weekdays
        : rule.freq == ICAL_MONTHLY_RECURRENCE      ? (days / (30 * interval) + 1) * 3
                                                    : (days / (365 * interval) + 1) * 10;
    return walk;
}

// The steps of an event's rules for the days from to to; throws
// EventProblem when one rule alone would take too many.
qint64 stepsOf(const Event &event, const QDate &from, const QDate &to)
{
    qint64 steps = 0;
    for (const QByteArray &text : event.rules) {
        const qint64 rule = walkOf(event, text, from, to).steps;
        if (rule > MaxRuleSteps)
            throw EventProblem {u"правило повторения начинается %1 и считает повторения (COUNT) с тех пор: "
                                u"для расписания слишком давно"_s.arg(summaryDate(dateOf(event.first)))};
        steps += rule;
    }
    return steps;
}

// The instances of an event from one date to another, sorted: those of its
// rules (or its start), with RDATE added and EXDATE and the overridden
// instances taken out, into removed.
QList<QDateTime> instancesOf(const Event &event, const QDate &from, const QDate &to,
    const QSet<QDateTime> &overridden, const QTimeZone &student, QList<QDateTime> *removed)
{
    QList<QDateTime> starts;
    const auto keep = [&](const QDateTime &at) {
        if (at.date() < from || at.date() > to)
            return;
        if (starts.size() >= MaxOccurrencesPerEvent)
            throw EventProblem {u"больше %1 повторений с %2 по %3: так часто занятий не бывает"_s.arg(
                QString::number(MaxOccurrencesPerEvent), summaryDate(from), summaryDate(to))};
        starts << at;
    };
    for (const QByteArray &text : event.rules) {
        const Walk walk = walkOf(event, text, from, to);
        std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(
            icalrecur_iterator_new(walk.rule, event.first));
        if (!iterator)
            throw EventProblem {u"не читается правило повторения (RRULE)"_s};
        if (walk.rule.count == 0 && walk.from > dateOf(event.first))
            icalrecur_iterator_set_start(iterator.get(), clockOn(event, walk.from));
        for (;;) {
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next))
                break;
            const QDateTime at = localTime(next, event.zone, student);
            if (at.date() > to)
                break;
            keep(at);
        }
    }
    if (event.rules.isEmpty())
        keep(event.start);
    for (const QDateTime &at : event.added)
        keep(at);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto taken = std::stable_partition(starts.begin(), starts.end(), [&](const QDateTime &at) {
        return !event.excluded.contains(at) && !event.excludedDates.contains(at.date())
            && !overridden.contains(at);
    });
    *removed = QList<QDateTime>(taken, starts.end());
    starts.erase(taken, starts.end());
    return starts;
}

struct Placed
{
    QDateTime start;
    int parity = 0;
    int day = 0;
    int lesson = 0;
    bool otherDay = false; // the date follows another day's plan
    const Event *event = nullptr;
};

// The six rows' start times: the most frequent times of the placed
// occurrences, in time order; with fewer than six, each found time takes the
// row whose current time is nearest and the other rows keep theirs.
Rows chooseRows(const QList<Placed> &placed, const std::array<QString, LessonCount> &current)
{
    QMap<QTime, int> frequency;
    for (const Placed &p : placed)
        ++frequency[QTime(p.start.time().hour(), p.start.time().minute())];
    QList<QTime> found = frequency.keys();
    std::stable_sort(found.begin(), found.end(),
        [&](const QTime &a, const QTime &b) { return frequency[a] > frequency[b]; });
    if (found.size() > LessonCount)
        found.resize(LessonCount);
    std::sort(found.begin(), found.end());

    Rows rows {};
    if (found.size() == LessonCount) {
        for (int i = 0; i < LessonCount; ++i)
            rows[i] = found[i];
        return rows;
    }
    for (int i = 0; i < LessonCount; ++i)
        rows[i] = parseStartTime(current[i]);
    std::array<bool, LessonCount> taken {};
    for (const QTime &time : found) {
        int best = -1;
        for (int i = 0; i < LessonCount; ++i) {
            if (taken[i] || !rows[i])
                continue;
            if (best < 0 || qAbs(rows[i]->secsTo(time)) < qAbs(rows[best]->secsTo(time)))
                best = i;
        }
        if (best < 0) // no current time left to compare with: the first free row
            best = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
        rows[best] = time;
        taken[best] = true;
    }
    // Found times in rows of their own, the kept ones around them, all in time order.
    QList<QTime> timed;
    for (const auto &row : rows)
        if (row)
            timed << *row;
    std::sort(timed.begin(), timed.end());
    int next = 0;
    for (auto &row : rows)
        if (row)
            row = timed[next++];
    return rows;
}

int nearestRow(const Rows &rows, const QTime &time)
{
    int best = -1;
    for (int i = 0; i < LessonCount; ++i)
        if (rows[i] && (best < 0 || qAbs(rows[i]->secsTo(time)) < qAbs(rows[best]->secsTo(time))))
            best = i;
    return best;
}

// The terms of the feed, first and last lesson, parted where no lesson
// falls for more than TermGapDays.
QList<TermDates> termsOf(QList<QDate> dates)
{
    std::sort(dates.begin(), dates.end());
    QList<TermDates> terms;
    for (const QDate &date : dates) {
        if (terms.isEmpty() || terms.last().last.daysTo(date) > TermGapDays)
            terms << TermDates {date, date};
        else
            terms.last().last = date;
    }
    return terms;
}

// The cells that get more than one lesson when each week's type is given.
int crowdedCells(
    const QList<Placed> &placed, const Rows &rows, const std::function<int(const Placed &)> &parityOf)
{
    QHash<int, int> firstLesson; // by cell
    QSet<int> crowded;
    for (const Placed &p : placed) {
        if (p.otherDay)
            continue;
        const int cell
            = lessonValueIndex(parityOf(p), p.day, nearestRow(rows, p.start.time()) + 1, Field::Subject);
        const auto seen = firstLesson.constFind(cell);
        if (seen == firstLesson.cend())
            firstLesson.insert(cell, p.lesson);
        else if (*seen != p.lesson)
            crowded.insert(cell);
    }
    return int(crowded.size());
}

// Whether the feed's lessons alternate from week to week in a way the
// program's week rule does not follow (the built-in rule turns the type
// inside a term): the rule that counts every second week from the range's
// first Monday, when it leaves at most half the conflicts. Of its two types
// for that week, the one the program gives most of the range's weeks.
void compareWeeks(const QList<Placed> &placed, const Rows &rows, const Request &request, Summary &summary)
{
    const QDate firstMonday = mondayOf(summary.from);
    const auto alternating
        = [&](const Placed &p) { return int(firstMonday.daysTo(mondayOf(p.start.date())) / 7 % 2) + 1; };
    const int now = crowdedCells(placed, rows, [](const Placed &p) { return p.parity; });
    const int counted = crowdedCells(placed, rows, alternating);
    if (now == 0 || counted * 2 > now)
        return;
    int agreeing = 0;
    int weeks = 0;
    for (QDate monday = firstMonday; monday <= summary.to; monday = monday.addDays(7), ++weeks)
        agreeing += parityOn(monday, request.calendar.anchor) == weeks % 2 + 1;
    summary.feedWeeks = {firstMonday, agreeing * 2 >= weeks ? 1 : 2};
    summary.conflictsByWeeks = now - counted;
}

} // namespace

QString kindOfWord(const QString &word)
{
    struct Form
    {
        QStringView word;
        QStringView kind;
    };
    static constexpr Form forms[] = {{u"лекция", u"лекция"}, {u"лекции", u"лекция"}, {u"лек.", u"лекция"},
        {u"лек", u"лекция"}, {u"лекц.", u"лекция"}, {u"лаб.", u"лаба"}, {u"лаб", u"лаба"}, {u"лаба", u"лаба"},
        {u"лабораторная", u"лаба"}, {u"лабораторная работа", u"лаба"}, {u"лаб. работа", u"лаба"},
        {u"практика", u"упр"}, {u"практ.", u"упр"}, {u"пр.", u"упр"}, {u"практическое занятие", u"упр"},
        {u"семинар", u"упр"}, {u"сем.", u"упр"}, {u"упр", u"упр"}, {u"упр.", u"упр"}};
    const QString lower = word.trimmed().toLower();
    for (const Form &form : forms)
        if (form.word == lower)
            return form.kind.toString();
    return QString();
}

QString kindInSummary(const QString &summary, QString *subject)
{
    static const QRegularExpression pattern(u"^(.*\\S)\\s*\\(\\s*([^()]*?)\\s*\\)\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(summary);
    if (!match.hasMatch())
        return QString();
    QString kind = kindOfWord(match.captured(2));
    if (!kind.isEmpty() && subject)
        *subject = match.captured(1);
    return kind;
}

Result importCalendar(const Request &request)
{
    Lessons lessons;
    Feed feed;
    readFeed(request.source, lessons, feed);
    qCDebug(importLog) << "read" << request.source.size() << "bytes:" << feed.eventCount << "events in"
                       << feed.calendars << "calendars" << (feed.endsEarlyAt ? "cut short" : "");
    if (feed.eventCount == 0)
        throw UserError(feed.endsEarlyAt
                ? u"Календарь обрывается на строке %1, и до обрыва в нём нет ни одного события (VEVENT)."_s
                      .arg(feed.endsEarlyAt)
                : u"В календаре нет ни одного события (VEVENT)."_s);

    Summary summary;
    summary.calendars = std::max(feed.calendars, 1);
    summary.endsEarlyAt = feed.endsEarlyAt;
    QList<const Event *> events;
    for (const Event &event : feed.events) {
        if (event.problem.isEmpty())
            events << &event;
        else
            summary.badEvents << BadEvent {event.name, event.problem};
    }
    if (events.isEmpty()) {
        const BadEvent bad = summary.badEvents.value(0, BadEvent {u"?"_s, u"не читается"_s});
        throw UserError(u"Ни одно событие календаря не читается: «%1» — %2."_s.arg(bad.event, bad.problem));
    }

    // The range: as asked, else the term, else the feed's own term near today.
    const TermDates term = request.calendar.exportTerm();
    const QDate today = request.today.isValid() ? request.today : QDate::currentDate();
    const auto firstLesson = [&] {
        QDate first;
        for (const Event *event : events)
            if (!event->allDay && !event->cancelled && (!first.isValid() || event->start.date() < first))
                first = event->start.date();
        if (!first.isValid())
            first = (*std::min_element(events.begin(), events.end(), [](const Event *a, const Event *b) {
                return a->start < b->start;
            }))->start.date();
        return first;
    };
    const bool searching = !request.from.isValid() && !request.to.isValid() && !term.isSet();
    if (searching) {
        summary.from = today.addDays(-SearchDays);
        summary.to = today.addDays(SearchDays);
    } else {
        summary.rangeSource = request.from.isValid() && request.to.isValid() ? RangeSource::Asked
            : term.isSet()                                                   ? RangeSource::Term
                                                                             : RangeSource::FirstLesson;
        summary.from = request.from.isValid() ? request.from : term.isSet() ? term.first : firstLesson();
        summary.to = request.to.isValid() ? request.to
            : term.isSet()                ? term.last
                                          : summary.from.addYears(1).addDays(-1);
        if (summary.to < summary.from)
            throw UserError(u"Дата «по» раньше даты «с»."_s);
        // An end not asked for keeps the range within a year; two asked for must.
        if (summary.from.daysTo(summary.to) >= MaxRangeDays) {
            if (summary.rangeSource == RangeSource::Asked)
                throw UserError(u"Промежуток длиннее %1 дней."_s.arg(MaxRangeDays));
            if (request.from.isValid())
                summary.to = summary.from.addDays(MaxRangeDays - 1);
            else
                summary.from = summary.to.addDays(1 - MaxRangeDays);
        }
    }

    QHash<QString, QSet<QDateTime>> overridden; // by UID, the instances given as events of their own
    for (const Event *event : events)
        if (event->recurrenceId.isValid())
            overridden[event->uid].insert(event->recurrenceId);

    // Each event's instances within the range (or the search's window), and
    // those its EXDATEs and overrides took out.
    QList<QList<QDateTime>> starts(events.size());
    QList<QList<QDateTime>> removed(events.size());
    QSet<qsizetype> left; // the events given up on, by index
    const auto expand = [&] {
        // The steps of every rule first, so that a feed with too many is
        // refused before any is taken.
        qint64 steps = 0;
        const auto giveUp = [&](qsizetype i, const QString &problem) {
            if (!left.contains(i)) {
                summary.badEvents << BadEvent {events[i]->name, problem};
                left.insert(i);
            }
            starts[i].clear();
            removed[i].clear();
        };
        for (qsizetype i = 0; i < events.size(); ++i) {
            try {
                if (!left.contains(i) && !events[i]->recurrenceId.isValid())
                    steps += stepsOf(*events[i], summary.from, summary.to);
            } catch (const EventProblem &problem) {
                giveUp(i, problem.problem);
            }
        }
        if (steps > MaxSteps)
            throw UserError(u"В календаре столько повторений, что расписание из него не составить: возьмите "
                            u"календарь своей группы."_s);
        qint64 occurrences = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            const Event &event = *events[i];
            if (left.contains(i))
                continue;
            try {
                starts[i] = event.recurrenceId.isValid()
                    ? QList<QDateTime> {event.start}
                    : instancesOf(event, summary.from, summary.to, overridden.value(event.uid),
                        feed.calendar.student, &removed[i]);
            } catch (const EventProblem &problem) {
                giveUp(i, problem.problem);
            }
            occurrences += starts[i].size() + removed[i].size();
            if (occurrences > MaxOccurrences)
                throw UserError(u"В календаре больше %1 занятий с %2 по %3: это не расписание одной группы — "
                                u"возьмите календарь своей группы."_s.arg(QString::number(MaxOccurrences),
                                    summaryDate(summary.from), summaryDate(summary.to)));
        }
    };
    expand();
    qCDebug(importLog) << "range" << summary.from << summary.to << "searching" << searching;
    if (searching) {
        QList<QDate> dates;
        for (qsizetype i = 0; i < events.size(); ++i)
            if (!events[i]->allDay && !events[i]->cancelled)
                for (const QDateTime &at : starts[i])
                    dates << at.date();
        const QList<TermDates> terms = termsOf(dates);
        const auto holding
            = std::find_if(terms.begin(), terms.end(), [&](const TermDates &t) { return t.contains(today); });
        const auto next
            = std::find_if(terms.begin(), terms.end(), [&](const TermDates &t) { return t.first > today; });
        if (holding != terms.end()) {
            summary.rangeSource = RangeSource::FeedTermNow;
            summary.from = holding->first;
            summary.to = holding->last;
        } else if (next != terms.end()) {
            summary.rangeSource = RangeSource::FeedTermNext;
            summary.from = next->first;
            summary.to = next->last;
        } else if (!terms.isEmpty()) {
            summary.rangeSource = RangeSource::FeedTermLast;
            summary.from = terms.last().first;
            summary.to = terms.last().last;
        }
        if (summary.from.daysTo(summary.to) >= MaxRangeDays)
            summary.from = summary.to.addDays(1 - MaxRangeDays);
        if (terms.isEmpty()) {
            // No lesson within a year of today: a year from the first one.
            summary.rangeSource = RangeSource::FirstLesson;
            summary.from = firstLesson();
            summary.to = summary.from.addYears(1).addDays(-1);
            expand();
        }
    }

    QList<Placed> placed;
    // The instances taken out on lesson days: the dates a weekly lesson had
    // although it does not take place on them.
    QList<Placed> absent;
    QHash<QDate, DayPlan> plans; // the plan of each date met, asked once
    const auto planOf = [&](const QDate &date) {
        auto plan = plans.constFind(date);
        if (plan == plans.cend())
            plan = plans.insert(date, planFor(date, Schedule(), 1, request.calendar));
        return plan;
    };
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = *events[i];
        if (!event.cancelled && !event.allDay)
            for (const QDateTime &start : removed[i])
                if (const auto plan = planOf(start.date());
                    start.date() >= summary.from && start.date() <= summary.to && !plan->isDayOff())
                    absent << Placed {
                        start, plan->parity, plan->planDay, event.lesson, plan->isMoved(), &event};
        for (const QDateTime &start : starts[i]) {
            if (start.date() < summary.from || start.date() > summary.to)
                continue;
            if (event.cancelled || event.allDay) {
                ++(event.cancelled ? summary.cancelled : summary.allDay);
                continue;
            }
            // The cell of the plan that the date follows, as the main window shows that date.
            const auto plan = planOf(start.date());
            if (plan->holidays) {
                ++summary.outsideTerm;
            } else if (plan->replacement && plan->replacement->isDayOff()) {
                ++summary.daysOff;
            } else if (plan->planDay == Qt::Sunday) {
                ++summary.sunday;
            } else {
                placed << Placed {start, plan->parity, plan->planDay, event.lesson, plan->isMoved(), &event};
                const Lesson &lesson = lessons.at(event.lesson);
                summary.lineBreaks += lesson.lineBreaks;
                summary.unencodable += lesson.unencodable;
                summary.shortened += lesson.shortened;
                summary.kindFromSummary += event.kindFromSummary;
            }
        }
    }
    summary.systemZones = feed.calendar.systemZones;
    qCDebug(importLog) << "range taken" << summary.from << summary.to << "source" << int(summary.rangeSource)
                       << "placed" << placed.size() << "absent" << absent.size() << "given up"
                       << summary.badEvents.size();
    for (const BadEvent &bad : std::as_const(summary.badEvents))
        qCDebug(importLog) << "event given up:" << bad.event << bad.problem;
    if (placed.isEmpty()) {
        const QString left = summary.lines().mid(3).join(u' ');
        throw UserError(u"В календаре нет занятий с %1 по %2, которые можно перенести в расписание.%3"_s.arg(
            summaryDate(summary.from), summaryDate(summary.to), left.isEmpty() ? QString() : u' ' + left));
    }

    // A single occurrence moved to another time takes no row of its own.
    QList<Placed> repeated = placed;
    repeated.removeIf([](const Placed &p) { return p.event->recurrenceId.isValid(); });
    const Rows rows = chooseRows(repeated.isEmpty() ? placed : repeated, request.currentStartTimes);
    Result result;
    for (int i = 0; i < LessonCount; ++i) {
        summary.startTimes[i] = rows[i] ? rows[i]->toString(u"H:mm"_s) : request.currentStartTimes[i];
        result.values[startTimeValueIndex(i + 1)] = summary.startTimes[i];
    }

    for (QString &value : result.values)
        if (value.isNull())
            value = u"-"_s;
    QList<Occurrence> occurrences;
    occurrences.reserve(placed.size());
    for (const Placed &p : placed) {
        const int row = nearestRow(rows, p.start.time());
        const QTime rowTime = *rows[row];
        if (rowTime.hour() != p.start.time().hour() || rowTime.minute() != p.start.time().minute())
            ++summary.moved;
        ++summary.placed;
        Occurrence occurrence {p.start, p.parity, p.day, row + 1, p.lesson, p.event->teacher, {}, 0};
        if (const QDateTime &from = p.event->recurrenceId; from.isValid()) {
            occurrence.movedFromDate = from.date();
            occurrence.movedFromRow = nearestRow(rows, from.time()) + 1;
        }
        occurrences << occurrence;
    }
    for (const Placed &p : absent)
        occurrences << Occurrence {
            p.start, p.parity, p.day, nearestRow(rows, p.start.time()) + 1, p.lesson, {}, {}, 0, true};
    result.summary = summary;
    placeLessons(std::move(occurrences), lessons.texts(), rows, request.calendar, result);
    if (!result.summary.conflicts.isEmpty())
        compareWeeks(placed, rows, request, result.summary);
    qCDebug(importLog) << "rows" << QStringList(summary.startTimes.begin(), summary.startTimes.end())
                       << "conflicts" << result.summary.conflicts.size() << "changes"
                       << result.extras.changes.size();
    return result;
}

} // namespace zlv::import
