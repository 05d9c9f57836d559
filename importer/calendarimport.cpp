// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/calendarimport.h"

#include "domain/dayplan.h"
#include "domain/printabletext.h"
#include "domain/weekparity.h"
#include "storage/codepage.h"
#include "storage/fileerror.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {
namespace {

// No real timetable repeats more often than this within its range; a rule
// that would (every minute for years) stops here.
constexpr int MaxInstancesPerEvent = 100000;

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

// Where a date-time's wall clock belongs.
struct Zone
{
    icaltimezone *library = nullptr; // the file's VTIMEZONE or the library's zone data
    QTimeZone system; // the system's zone data, for names the library lacks
};

class Calendar
{
public:
    explicit Calendar(icalcomponent *root)
        : m_root(root)
    { }

    // The zone of a property's TZID; none for UTC or floating times. Throws
    // EventProblem for a zone that neither the file nor the system knows.
    Zone zoneOf(icalproperty *property)
    {
        icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        if (!parameter)
            return {};
        const char *tzid = icalparameter_get_tzid(parameter);
        if (!tzid || !*tzid)
            return {};
        // Asked once per name: the system's list of zones is long to search.
        const QByteArray name(tzid);
        auto known = m_zones.constFind(name);
        if (known == m_zones.cend())
            known = m_zones.insert(name, find(name));
        if (!known->has_value())
            throw EventProblem {u"неизвестный часовой пояс «%1»"_s.arg(QString::fromUtf8(name))};
        return **known;
    }

private:
    std::optional<Zone> find(const QByteArray &tzid) const
    {
        if (icaltimezone *own = icalcomponent_get_timezone(m_root, tzid.constData()))
            return Zone {own, {}};
        if (icaltimezone *library = icaltimezone_get_builtin_timezone(tzid.constData()))
            return Zone {library, {}};
        if (icaltimezone *library = icaltimezone_get_builtin_timezone_from_tzid(tzid.constData()))
            return Zone {library, {}};
        // Windows names ("Russian Standard Time") from a table, then the system's zones.
        if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid); !iana.isEmpty())
            return Zone {nullptr, QTimeZone(iana)};
        if (QTimeZone::isTimeZoneIdAvailable(tzid))
            return Zone {nullptr, QTimeZone(tzid)};
        return std::nullopt;
    }

    icalcomponent *m_root;
    QHash<QByteArray, std::optional<Zone>> m_zones;
};

// The local wall-clock time of a date-time in its zone; a date alone is its
// midnight.
QDateTime localTime(icaltimetype time, const Zone &zone)
{
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime clock(time.hour, time.minute, time.second);
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC).toLocalTime();
    if (zone.library)
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, zone.library)));
    if (zone.system.isValid())
        return QDateTime(date, clock, zone.system).toLocalTime();
    return QDateTime(date, clock); // floating: the wall clock wherever the student is
}

bool readable(const icaltimetype &time)
{
    return !icaltime_is_null_time(time) && QDate(time.year, time.month, time.day).isValid()
        && (time.is_date || QTime(time.hour, time.minute, time.second).isValid());
}

// One event's instances, each the local start of one occurrence.
struct Event
{
    icalcomponent *component = nullptr;
    QString name;
    QString uid;
    bool allDay = false;
    bool cancelled = false;
    QDateTime start;
    QDateTime recurrenceId; // set for an override of one instance
    TPara lesson; // as the feed writes it, before the texts are fitted
    bool kindFromSummary = false;
};

QString eventName(icalcomponent *component)
{
    QString summary = printableText(fromUtf8(icalcomponent_get_summary(component))).trimmed();
    if (!summary.isEmpty())
        return summary;
    const QString uid = fromUtf8(icalcomponent_get_uid(component));
    return uid.isEmpty() ? u"без названия"_s : uid;
}

// Whether libical noted a problem inside the event; its English words stay
// out of the Russian message.
bool hasParseError(icalcomponent *component)
{
    return icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY) != nullptr;
}

QDateTime timeOf(Calendar &calendar, icalproperty *property, icaltimetype value, const char *what)
{
    if (!readable(value))
        throw EventProblem {u"не читается дата %1"_s.arg(QString::fromLatin1(what))};
    return localTime(value, calendar.zoneOf(property));
}

Event readEvent(Calendar &calendar, icalcomponent *component)
{
    Event event;
    event.component = component;
    event.name = eventName(component);
    event.uid = fromUtf8(icalcomponent_get_uid(component));
    event.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;

    icalproperty *start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!start)
        throw EventProblem {hasParseError(component) ? u"не читается дата или время начала (DTSTART)"_s
                                                     : u"нет начала (DTSTART)"_s};
    const icaltimetype startTime = icalproperty_get_dtstart(start);
    event.allDay = startTime.is_date;
    event.start = timeOf(calendar, start, startTime, "начала");
    if (icalproperty *id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
        event.recurrenceId = timeOf(calendar, id, icalproperty_get_recurrenceid(id), "RECURRENCE-ID");

    const QString summary = fromUtf8(icalcomponent_get_summary(component));
    event.lesson.Subject = summary;
    if (icalproperty *categories = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY))
        event.lesson.Kind = fromUtf8(
            icalproperty_get_categories(categories)); // the first value: the library splits the list
    if (event.lesson.Kind.trimmed().isEmpty()) {
        QString subject;
        const QString kind = kindInSummary(summary, &subject);
        if (!kind.isEmpty()) {
            event.lesson = {subject, kind, QString()};
            event.kindFromSummary = true;
        }
    }
    event.lesson.Room = fromUtf8(icalcomponent_get_location(component));
    return event;
}

// The starts of a recurring event's instances up to last (local date), with
// RDATE added and EXDATE and the overridden instances taken out.
QList<QDateTime> instancesOf(
    Calendar &calendar, const Event &event, const QDate &last, const QList<QDateTime> &overridden)
{
    icalcomponent *component = event.component;
    QList<QDateTime> starts;
    icalproperty *startProperty = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    icaltimetype first = icalproperty_get_dtstart(startProperty);
    const Zone zone = calendar.zoneOf(startProperty);
    if (zone.library && !icaltime_is_utc(first))
        first = icaltime_set_timezone(&first, zone.library);

    bool recurs = false;
    for (icalproperty *rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        recurs = true;
        std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(
            icalrecur_iterator_new(icalproperty_get_rrule(rule), first));
        if (!iterator)
            throw EventProblem {u"не читается правило повторения (RRULE)"_s};
        for (int n = 0; n < MaxInstancesPerEvent; ++n) {
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next))
                break;
            const QDateTime at = localTime(next, zone);
            if (at.date() > last)
                break;
            starts << at;
        }
    }
    if (!recurs)
        starts << event.start;
    for (icalproperty *rdate = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
        const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        starts << timeOf(calendar, rdate, time, "RDATE");
    }
    for (icalproperty *exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_exdate(exdate);
        const QDateTime excluded = timeOf(calendar, exdate, time, "EXDATE");
        // A date alone takes out every instance on that date.
        starts.removeIf([&](const QDateTime &at) {
            return time.is_date ? at.date() == excluded.date() : at == excluded;
        });
    }
    starts.removeIf([&](const QDateTime &at) { return overridden.contains(at); });
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

struct FittedText
{
    QString text;
    bool lineBreak = false;
    bool unencodable = false;
    bool shortened = false;
};

// A text as the schedule file can hold it: control characters as blanks,
// '?' for what code page 1251 lacks, at most MaxFieldLength characters,
// "-" for an empty field.
FittedText fitted(const QString &raw)
{
    FittedText fit;
    QString text = printableText(raw);
    fit.lineBreak = text != raw;
    text = text.trimmed();
    if (!cp1251::canEncode(text)) {
        text = cp1251::decode(cp1251::encode(text));
        fit.unencodable = true;
    }
    if (text.size() > MaxFieldLength) {
        text = text.left(MaxFieldLength - 1) + u'…';
        fit.shortened = true;
    }
    fit.text = text.isEmpty() ? u"-"_s : text;
    return fit;
}

struct Placed
{
    QDateTime start;
    int parity = 0;
    int day = 0;
    TPara lesson;
};

QString lessonKey(const TPara &lesson)
{
    return lesson.Subject + u'\n' + lesson.Kind + u'\n' + lesson.Room;
}

// The six rows' start times: the most frequent times of the placed
// occurrences, in time order; with fewer than six, each found time takes the
// row whose current time is nearest and the other rows keep theirs.
std::array<std::optional<QTime>, LessonCount> chooseRows(
    const QList<Placed> &placed, const std::array<QString, LessonCount> &current)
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

    std::array<std::optional<QTime>, LessonCount> rows {};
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

int nearestRow(const std::array<std::optional<QTime>, LessonCount> &rows, const QTime &time)
{
    int best = -1;
    for (int i = 0; i < LessonCount; ++i)
        if (rows[i] && (best < 0 || qAbs(rows[i]->secsTo(time)) < qAbs(rows[best]->secsTo(time))))
            best = i;
    return best;
}

} // namespace

QString kindInSummary(const QString &summary, QString *subject)
{
    static const QRegularExpression pattern(u"^(.*\\S)\\s*\\(\\s*([^()]*?)\\s*\\)\\s*$"_s);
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
    const QRegularExpressionMatch match = pattern.match(summary);
    if (!match.hasMatch())
        return QString();
    const QString word = match.captured(2).toLower();
    for (const Form &form : forms) {
        if (form.word == word) {
            if (subject)
                *subject = match.captured(1);
            return form.kind.toString();
        }
    }
    return QString();
}

Result importCalendar(const Request &request)
{
    if (!QByteArray(request.source).trimmed().toUpper().startsWith("BEGIN:VCALENDAR"))
        throw UserError(u"Это не календарь iCalendar: он должен начинаться со строки BEGIN:VCALENDAR."_s);
    Component root(icalparser_parse_string(request.source.constData()));
    if (!root)
        throw UserError(u"Календарь iCalendar не читается."_s);
    // Several calendars in one file come under an outer component of their own.
    icalcomponent *vcalendar = icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT
        ? root.get()
        : icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
    if (!vcalendar)
        throw UserError(u"Календарь iCalendar не читается."_s);

    Calendar calendar(vcalendar);
    QList<Event> events;
    Summary summary;
    int eventCount = 0;
    for (icalcomponent *c = icalcomponent_get_first_component(vcalendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(vcalendar, ICAL_VEVENT_COMPONENT)) {
        ++eventCount;
        try {
            events << readEvent(calendar, c);
        } catch (const EventProblem &problem) {
            summary.badEvents << BadEvent {eventName(c), problem.problem};
        }
    }
    if (eventCount == 0)
        throw UserError(u"В календаре нет ни одного события (VEVENT)."_s);
    if (events.isEmpty()) {
        const BadEvent &bad = summary.badEvents.first();
        throw UserError(u"Ни одно событие календаря не читается: «%1» — %2."_s.arg(bad.event, bad.problem));
    }

    // The range: as asked, else the term, else from the first lesson for one year.
    const TermDates term = request.calendar.exportTerm();
    summary.from = request.from.isValid() ? request.from : term.first;
    if (!summary.from.isValid()) {
        for (const Event &event : events)
            if (!event.allDay && !event.cancelled
                && (!summary.from.isValid() || event.start.date() < summary.from))
                summary.from = event.start.date();
        if (!summary.from.isValid())
            summary.from = std::min_element(events.begin(), events.end(), [](const Event &a, const Event &b) {
                return a.start < b.start;
            })->start.date();
    }
    summary.to = request.to.isValid() ? request.to
        : term.last.isValid()         ? term.last
                                      : summary.from.addYears(1).addDays(-1);
    if (summary.to < summary.from)
        throw UserError(u"Дата «по» раньше даты «с»."_s);

    QHash<QString, QList<QDateTime>> overridden; // by UID, the instances given as events of their own
    for (const Event &event : events)
        if (event.recurrenceId.isValid())
            overridden[event.uid] << event.recurrenceId;

    QList<Placed> placed;
    QHash<QDate, DayPlan> plans; // the plan of each date met, asked once
    for (const Event &event : events) {
        QList<QDateTime> starts;
        try {
            starts = event.recurrenceId.isValid()
                ? QList<QDateTime> {event.start}
                : instancesOf(calendar, event, summary.to.addDays(1), overridden.value(event.uid));
        } catch (const EventProblem &problem) {
            summary.badEvents << BadEvent {event.name, problem.problem};
            continue;
        }
        for (const QDateTime &start : starts) {
            if (start.date() < summary.from || start.date() > summary.to)
                continue;
            if (event.cancelled || event.allDay) {
                ++(event.cancelled ? summary.cancelled : summary.allDay);
                continue;
            }
            // The cell of the plan that the date follows, as the main window shows that date.
            auto plan = plans.constFind(start.date());
            if (plan == plans.cend())
                plan = plans.insert(start.date(), planFor(start.date(), Schedule(), 1, request.calendar));
            if (plan->holidays) {
                ++summary.outsideTerm;
            } else if (plan->replacement && plan->replacement->isDayOff()) {
                ++summary.daysOff;
            } else if (plan->planDay == Qt::Sunday) {
                ++summary.sunday;
            } else {
                Placed occurrence {start, plan->parity, plan->planDay, {}};
                const FittedText subject = fitted(event.lesson.Subject);
                const FittedText kind = fitted(event.lesson.Kind);
                const FittedText room = fitted(event.lesson.Room);
                occurrence.lesson = {subject.text, kind.text, room.text};
                for (const FittedText *fit : {&subject, &kind, &room}) {
                    summary.lineBreaks += fit->lineBreak;
                    summary.unencodable += fit->unencodable;
                    summary.shortened += fit->shortened;
                }
                summary.kindFromSummary += event.kindFromSummary;
                placed << occurrence;
            }
        }
    }
    if (placed.isEmpty()) {
        const QString left = summary.lines().mid(3).join(u' ');
        throw UserError(u"В календаре нет занятий с %1 по %2, которые можно перенести в расписание.%3"_s.arg(
            summaryDate(summary.from), summaryDate(summary.to), left.isEmpty() ? QString() : u' ' + left));
    }

    const auto rows = chooseRows(placed, request.currentStartTimes);
    Result result;
    for (int i = 0; i < LessonCount; ++i) {
        summary.startTimes[i] = rows[i] ? rows[i]->toString(u"H:mm"_s) : request.currentStartTimes[i];
        result.values[startTimeValueIndex(i + 1)] = summary.startTimes[i];
    }

    // Per cell, each different lesson with the dates it fell on, in order of first sight.
    std::sort(
        placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.start < b.start; });
    QMap<int, QList<Conflict::Variant>> cells; // by value index of the subject
    for (const Placed &p : placed) {
        const int row = nearestRow(rows, p.start.time());
        const QTime rowTime = *rows[row];
        if (rowTime.hour() != p.start.time().hour() || rowTime.minute() != p.start.time().minute())
            ++summary.moved;
        QList<Conflict::Variant> &variants
            = cells[lessonValueIndex(p.parity, p.day, row + 1, Field::Subject)];
        const auto same = std::find_if(variants.begin(), variants.end(),
            [&](const Conflict::Variant &v) { return lessonKey(v.lesson) == lessonKey(p.lesson); });
        if (same == variants.end())
            variants << Conflict::Variant {p.lesson, {p.start.date()}};
        else
            same->dates << p.start.date();
        ++summary.placed;
    }
    for (QString &value : result.values)
        if (value.isNull())
            value = u"-"_s;
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        QList<Conflict::Variant> &variants = cell.value();
        // The most frequent first; among equals the one seen first.
        std::stable_sort(
            variants.begin(), variants.end(), [](const Conflict::Variant &a, const Conflict::Variant &b) {
                return a.dates.size() > b.dates.size();
            });
        const TPara &kept = variants.first().lesson;
        const int index = cell.key();
        result.values[index] = kept.Subject;
        result.values[index + 1] = kept.Kind;
        result.values[index + 2] = kept.Room;
        if (variants.size() > 1) {
            const int parity = index / 108 + 1;
            const int day = index % 108 / 18 + 1;
            const int lesson = index % 18 / 3 + 1;
            summary.conflicts << Conflict {parity, day, lesson, variants};
        }
    }
    summary.cells = int(cells.size());
    result.summary = summary;
    return result;
}

} // namespace zlv::import
