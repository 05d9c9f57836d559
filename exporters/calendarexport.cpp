// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporters/calendarexport.h"

#include "buildinfo.h"
#include "domain/printabletext.h"
#include "domain/weekparity.h"
#include "exporters/calendartext.h"
#include "model/usererror.h"
#include "storage/safewrite.h"

#include <QCryptographicHash>
#include <QHash>

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zlv::ics {
namespace {

constexpr const char *CalendarName = "Расписание";
// Stands for a comma inside a category until the text is written: the
// library takes every comma in CATEGORIES for a separator and leaves it
// unescaped. A noncharacter, so no timetable text holds it.
constexpr char16_t CategoryComma = 0xFDD0;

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
    if (!found || !icaltimezone_get_component(found))
        return nullptr;
    // UTC itself ("Etc/UTC") as a zone: servers turn its times into UTC
    // ones and keep the TZID, so its times are written as UTC.
    const bool utc = !zone.hasDaylightTime() && zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) == 0;
    return utc ? nullptr : found;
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

icaltimetype utcTime(const QDateTime &at)
{
    return wallClock(at.toUTC(), icaltimezone_get_utc_timezone());
}

// How the lessons' times are written: the zone's wall-clock time with its
// TZID where the library knows the zone, else the UTC instant of that
// wall-clock time on that date.
struct LessonClock
{
    QTimeZone zone;
    icaltimezone *known = nullptr;
    // The zone's one offset from UTC over the whole range, when it changes
    // none there (UTC itself, a fixed offset): no zone lookup per lesson.
    std::optional<int> fixedOffset;

    LessonClock(const QTimeZone &zone, const Range &range)
        : zone(zone)
        , known(libraryZone(zone))
    {
        const QDateTime from(range.from.addDays(-1), {}, Qt::UTC);
        if (!known && zone.isValid()
            && zone.transitions(from, QDateTime(range.to.addDays(2), {}, Qt::UTC)).isEmpty())
            fixedOffset = zone.offsetFromUtc(from);
    }

    // A lesson's start or end.
    icalproperty *property(icalproperty *(*make)(icaltimetype), const QDateTime &wall) const
    {
        if (known) {
            icalproperty *property = make(wallClock(wall, known));
            icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_location(known)));
            return property;
        }
        const QDateTime instant
            = fixedOffset ? wall.addSecs(-*fixedOffset) : QDateTime(wall.date(), wall.time(), zone).toUTC();
        return make(wallClock(instant, icaltimezone_get_utc_timezone()));
    }
};

// A timetable text as an event shows it: control characters are blanks.
QString shown(const QString &text)
{
    return printableText(text).trimmed();
}

QByteArray utf8(const QString &text)
{
    return shown(text).toUtf8();
}

QByteArray categoryText(const QString &kind)
{
    QString text = shown(kind);
    text.replace(QChar(CategoryComma), QChar::ReplacementCharacter);
    text.replace(u',', QChar(CategoryComma));
    return text.toUtf8();
}

// The library's text with its two faults mended: a line that folding split
// between its CR and LF, and the commas inside a category.
QByteArray serialized(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray ics(text);
    icalmemory_free_buffer(text);
    ics.replace("\r\r\n \n", "\r\n");
    ics.replace(QString(QChar(CategoryComma)).toUtf8(), "\\,");
    return ics;
}

QByteArray propertyText(icalproperty *property)
{
    char *text = icalproperty_as_ical_string_r(property);
    QByteArray line(text);
    icalmemory_free_buffer(text);
    return line;
}

bool isStamp(icalproperty_kind kind)
{
    // A task's COMPLETED is when it was ticked off: its STATUS says whether.
    return kind == ICAL_DTSTAMP_PROPERTY || kind == ICAL_SEQUENCE_PROPERTY
        || kind == ICAL_LASTMODIFIED_PROPERTY || kind == ICAL_X_PROPERTY || kind == ICAL_COMPLETED_PROPERTY;
}

void collectLines(icalcomponent *component, QList<QByteArray> &lines)
{
    // Walked with a list of components still to do rather than by recursion:
    // a server's object may nest as deep as it likes.
    std::vector<icalcomponent *> pending {component};
    while (!pending.empty()) {
        icalcomponent *next = pending.back();
        pending.pop_back();
        for (icalproperty *p = icalcomponent_get_first_property(next, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(next, ICAL_ANY_PROPERTY)) {
            if (!isStamp(icalproperty_isa(p)))
                lines << propertyText(p);
        }
        for (icalcomponent *c = icalcomponent_get_first_component(next, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(next, ICAL_ANY_COMPONENT)) {
            lines << QByteArray(icalcomponent_kind_to_string(icalcomponent_isa(c)));
            pending.push_back(c);
        }
    }
}

// What the event says, whoever wrote it out: the library's text of each of
// its properties and alarms, in any order.
QByteArray digestOf(icalcomponent *event)
{
    QList<QByteArray> lines;
    collectLines(event, lines);
    std::sort(lines.begin(), lines.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray &line : lines)
        hash.addData(line);
    return hash.result().toHex();
}

QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// A start or end as the zone's wall-clock time, whichever way the object
// gives it: in UTC, in a zone Qt knows by its TZID, in the zone the object
// carries, or floating and as a date (both taken as the zone's own).
QDateTime wallClockIn(const QTimeZone &zone, icalproperty *property, const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return QDateTime();
    const QDate date(time.year, time.month, time.day);
    const QTime clock = time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
    if (!date.isValid() || !clock.isValid())
        return QDateTime();
    icalparameter *tzid
        = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    const QTimeZone named = tzid ? QTimeZone(QByteArray(icalparameter_get_tzid(tzid))) : QTimeZone();
    QDateTime instant;
    if (time.is_date || (!icaltime_is_utc(time) && !time.zone && !named.isValid()))
        return QDateTime(date, clock, Qt::UTC);
    // A time in UTC is one whatever TZID stands beside it, as some clients write it.
    if (icaltime_is_utc(time))
        instant = QDateTime(date, clock, Qt::UTC);
    else if (named.isValid())
        instant = QDateTime(date, clock, named);
    else
        instant = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, time.zone), Qt::UTC);
    const QDateTime local = instant.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QByteArray fieldsOf(const StoredEvent &item)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString &text) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    };
    if (item.task) {
        add(u"VTODO"_s);
        add(item.summary);
        add(item.description);
        add(item.done ? u"1"_s : u"0"_s);
    } else {
        add(u"VEVENT"_s);
        add(item.start.toString(Qt::ISODate));
        add(item.end.toString(Qt::ISODate));
        add(item.summary);
        add(item.location);
    }
    return hash.result().toHex();
}

Component lessonEvent(const Request &request, const DayPlan &plan, const PlannedRow &row,
    const LessonClock &clock, const icaltimetype &stamp, const QByteArray &uid)
{
    const QDateTime start(plan.date, *row.start, Qt::UTC); // wall-clock arithmetic, no zone
    const QDateTime end = start.addSecs(qint64(row.minutesLong(request.lessonLength)) * 60);

    Component event(icalcomponent_new_vevent());
    icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(), icalproperty_new_lastmodified(stamp));
    icalcomponent_add_property(event.get(), clock.property(icalproperty_new_dtstart, start));
    icalcomponent_add_property(event.get(), clock.property(icalproperty_new_dtend, end));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(utf8(row.lesson.Subject).constData()));
    if (!isPlaceholder(row.lesson.Room))
        icalcomponent_add_property(event.get(), icalproperty_new_location(utf8(row.lesson.Room).constData()));
    QString description = QString::fromUtf16(parityWord(plan.parity));
    if (!isPlaceholder(row.lesson.Kind)) {
        icalcomponent_add_property(
            event.get(), icalproperty_new_categories(categoryText(row.lesson.Kind).constData()));
        description = shown(row.lesson.Kind) + u", "_s + description;
    }
    if (plan.replacement)
        description += u"; "_s + replacementLine(plan);
    if (const QString teacher = printableText(row.teacher).trimmed(); !teacher.isEmpty())
        description += u"; преподаватель: "_s + teacher;
    if (!row.changeNote.isEmpty())
        description += u"; "_s + row.changeNote;
    if (row.homework)
        description
            += (row.homework->done ? u"\nЗадание (выполнено): "_s : u"\nЗадание: "_s) + row.homework->text;
    icalcomponent_add_property(event.get(), icalproperty_new_description(utf8(description).constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
    icalcomponent_add_property(event.get(), icalproperty_new_sequence(0));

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

// The homework of a lesson as a task of its own, due at the lesson's start
// and related to its event.
Component lessonTask(const Homework &task, const QDateTime &due, const LessonClock &clock,
    const icaltimetype &stamp, const QByteArray &uid, const QByteArray &event)
{
    Component todo(icalcomponent_new_vtodo());
    icalcomponent_add_property(todo.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(todo.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(todo.get(), icalproperty_new_lastmodified(stamp));
    icalcomponent_add_property(todo.get(), clock.property(icalproperty_new_due, due));
    icalcomponent_add_property(todo.get(), icalproperty_new_summary(taskTitle(task).toUtf8().constData()));
    icalcomponent_add_property(
        todo.get(), icalproperty_new_description(taskText(task.text).toUtf8().constData()));
    icalcomponent_add_property(
        todo.get(), icalproperty_new_status(task.done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (task.done)
        icalcomponent_add_property(
            todo.get(), icalproperty_new_completed(task.changed.isValid() ? utcTime(task.changed) : stamp));
    icalcomponent_add_property(todo.get(), icalproperty_new_relatedto(event.constData()));
    icalcomponent_add_property(todo.get(), icalproperty_new_sequence(0));
    return todo;
}

// Where a lesson's event was first made, whose UID it keeps: for a lesson
// moved here, its old place while that place still gives it up (the
// timetable there not edited since the move); else where it is.
LessonPlace originOf(const Request &request, const QDate &date, const PlannedRow &row)
{
    if (!row.movedFrom || !row.change)
        return {date, row.number};
    const DayPlan from
        = planFor(row.movedFrom->date, request.schedule, request.lessonsPerDay, request.calendar);
    const PlannedRow *there = from.row(row.movedFrom->row);
    const bool givenUp = there && there->cancelled && there->change && there->change->id == row.change->move;
    return givenUp ? *row.movedFrom : LessonPlace {date, row.number};
}

// The date a lesson moved away from this row went to, when the move applies there.
QDate movedTo(const Request &request, const PlannedRow &row)
{
    if (!row.cancelled || !row.change || row.change->move == 0)
        return QDate();
    const LessonChange *given = request.schedule.Extras.changeWithId(row.change->move);
    if (!given)
        return QDate();
    const DayPlan there = planFor(given->date, request.schedule, request.lessonsPerDay, request.calendar);
    const PlannedRow *to = there.row(given->row);
    return to && to->change && to->change->id == given->id ? given->date : QDate();
}

// An observance the library cut from the zone's rules keeps the kind and
// name of the one it stands in for ("CEST" as STANDARD in a term that
// starts in summer): each gets the kind and name that the zone has then.
void nameObservances(icalcomponent *zone, const QTimeZone &qtZone)
{
    QList<icalcomponent *> observances;
    for (icalcomponent *c = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT))
        observances << c;
    for (icalcomponent *observance : observances) {
        icalproperty *onset = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
        icalproperty *from = icalcomponent_get_first_property(observance, ICAL_TZOFFSETFROM_PROPERTY);
        if (!onset || !from)
            continue;
        // The onset is a wall-clock time of the offset in force before it.
        const icaltimetype local = icalproperty_get_dtstart(onset);
        const QDateTime instant
            = QDateTime(QDate(local.year, local.month, local.day), QTime(local.hour, local.minute), Qt::UTC)
                  .addSecs(-icalproperty_get_tzoffsetfrom(from) + 60);
        const bool daylight = qtZone.isDaylightTime(instant);
        const QByteArray name = qtZone.abbreviation(instant).toUtf8();

        icalcomponent *named
            = icalcomponent_new(daylight ? ICAL_XDAYLIGHT_COMPONENT : ICAL_XSTANDARD_COMPONENT);
        for (icalproperty *p = icalcomponent_get_first_property(observance, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(observance, ICAL_ANY_PROPERTY)) {
            if (icalproperty_isa(p) != ICAL_TZNAME_PROPERTY)
                icalcomponent_add_property(named, icalproperty_new_clone(p));
        }
        if (!name.isEmpty())
            icalcomponent_add_property(named, icalproperty_new_tzname(name.constData()));
        icalcomponent_remove_component(zone, observance);
        icalcomponent_free(observance);
        icalcomponent_add_component(zone, named);
    }
}

Component newCalendar()
{
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(buildinfo::CalendarProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    return calendar;
}

} // namespace

QString taskTitle(const Homework &task)
{
    return shown(task.subject) + u": "_s + shown(task.firstLine());
}

QString taskText(const QString &text)
{
    QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    for (QString &line : lines)
        line = printableText(line).trimmed();
    return lines.join(u'\n').trimmed();
}

std::optional<StoredEvent> readStoredEvent(const QByteArray &object, const QTimeZone &zone)
{
    // Read line by line, and not at all when nested deeper than any calendar program writes.
    const Component root(parseText(object));
    if (!root)
        return std::nullopt;
    const auto first = [&root](icalcomponent_kind kind) {
        return icalcomponent_isa(root.get()) == kind ? root.get()
                                                     : icalcomponent_get_first_component(root.get(), kind);
    };
    icalcomponent *item = first(ICAL_VEVENT_COMPONENT);
    const bool task = !item;
    if (task)
        item = first(ICAL_VTODO_COMPONENT);
    const char *uid = item ? icalcomponent_get_uid(item) : nullptr;
    if (!uid)
        return std::nullopt;
    icalproperty *sequence = icalcomponent_get_first_property(item, ICAL_SEQUENCE_PROPERTY);
    StoredEvent stored {
        QString::fromUtf8(uid), digestOf(item), sequence ? icalproperty_get_sequence(sequence) : 0};
    stored.task = task;
    stored.summary = textOf(icalcomponent_get_summary(item));
    if (task) {
        stored.description = taskText(QString::fromUtf8(icalcomponent_get_description(item)));
        // Done as its STATUS says, or, without one, as its COMPLETED does.
        const icalproperty_status status = icalcomponent_get_status(item);
        stored.done = status == ICAL_STATUS_COMPLETED
            || (status == ICAL_STATUS_NONE
                && icalcomponent_get_first_property(item, ICAL_COMPLETED_PROPERTY));
    } else {
        stored.location = textOf(icalcomponent_get_location(item));
        stored.start = wallClockIn(zone, icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY),
            icalcomponent_get_dtstart(item));
        if (icalproperty *end = icalcomponent_get_first_property(item, ICAL_DTEND_PROPERTY))
            stored.end = wallClockIn(zone, end, icalcomponent_get_dtend(item));
        else if (stored.start.isValid())
            stored.end = stored.start.addSecs(icaldurationtype_as_int(icalcomponent_get_duration(item)));
    }
    stored.fields = fieldsOf(stored);
    return stored;
}

struct Calendar::Data
{
    Component zone; // VTIMEZONE; empty for UTC times
    QByteArray zoneName;
    Request request;
    std::vector<Component> components; // VEVENT, one per event
    QList<LessonEvent> events; // their digests made at the first ask
    std::vector<Component> taskComponents; // VTODO, one per task
    QList<LessonEvent> tasks; // the same
    bool digested = false;
    QList<UnreadStartTime> unreadStartTimes;
    QSet<QString> movedAway;

    static icalcomponent *copy(const Component &item, int sequence)
    {
        icalcomponent *event = icalcomponent_new_clone(item.get());
        icalproperty_set_sequence(icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY), sequence);
        return event;
    }

    // Read back as a server's copy will be, so that the two compare.
    void digest(const std::vector<Component> &made, QList<LessonEvent> &items) const
    {
        for (qsizetype i = 0; i < items.size(); ++i) {
            icalcomponent *item = made.at(size_t(i)).get();
            const std::optional<StoredEvent> written = readStoredEvent(serialized(item), request.zone);
            items[i].digest = written ? written->digest : digestOf(item);
            items[i].fields = written ? written->fields : QByteArray();
        }
    }

    Component calendarWith(const std::vector<icalcomponent *> &events) const
    {
        Component calendar = newCalendar();
        if (zone)
            icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(zone.get()));
        for (icalcomponent *event : events)
            icalcomponent_add_component(calendar.get(), event);
        return calendar;
    }
};

Calendar::Calendar(const Request &request)
    : d(std::make_unique<Data>())
{
    if (const QString problem = rangeProblem(request.range.from, request.range.to); !problem.isEmpty())
        throw UserError(problem);

    const LessonClock clock(request.zone, request.range);
    if (icaltimezone *known = clock.known) {
        d->zone.reset(icalcomponent_new_clone(icaltimezone_get_component(known)));
        // Named as calendar programs know the zone ("Europe/Berlin"), not
        // under the library's own prefix.
        icalproperty_set_tzid(icalcomponent_get_first_property(d->zone.get(), ICAL_TZID_PROPERTY),
            icaltimezone_get_location(known));
        // Only the rules the term needs, with a day to spare at each end.
        icaltimezone_truncate_vtimezone(d->zone.get(),
            utcTime(QDateTime(request.range.from.addDays(-1), {}, Qt::UTC)),
            utcTime(QDateTime(request.range.to.addDays(2), {}, Qt::UTC)), 0);
        nameObservances(d->zone.get(), request.zone);
        d->zoneName = icaltimezone_get_location(known);
    }

    d->request = request;
    const auto inRange
        = [&request](const QDate &date) { return date >= request.range.from && date <= request.range.to; };
    const QDateTime stampTime = request.stamp.isValid() ? request.stamp : QDateTime::currentDateTimeUtc();
    const icaltimetype stamp = utcTime(stampTime);
    QHash<QString, std::pair<QDateTime, int>> startOf; // of each event, with its row: for its task
    for (QDate date = request.range.from; date <= request.range.to; date = date.addDays(1)) {
        const DayPlan plan = planFor(date, request.schedule, request.lessonsPerDay, request.calendar);
        for (const PlannedRow &row : plan.rows) {
            if (const QDate to = movedTo(request, row); to.isValid() && !inRange(to)) {
                const QString uid = eventUid(request.timetableId, date, row.number);
                d->movedAway << uid << taskUid(uid);
            }
            if (!row.isLesson())
                continue;
            if (!row.start) {
                const UnreadStartTime unread {row.number, row.startText};
                if (!d->unreadStartTimes.contains(unread))
                    d->unreadStartTimes << unread;
                continue;
            }
            const LessonPlace origin = originOf(request, date, row);
            const QString uid = eventUid(request.timetableId, origin.date, origin.row);
            d->components.push_back(lessonEvent(request, plan, row, clock, stamp, uid.toUtf8()));
            d->events.append({uid, date, {}, row.number, shown(row.lesson.Subject)});
            startOf.insert(uid, {QDateTime(date, *row.start, Qt::UTC), row.number});
        }
    }
    // Each homework of the range's lessons, and of the range's dates where
    // its lesson no longer takes place (due at the row's start there).
    for (const Homework &task : request.schedule.Extras.homework) {
        if (task.text.trimmed().isEmpty())
            continue;
        const QString event = eventUid(request.timetableId, task.date, task.row);
        const QString uid = taskUid(event);
        auto [due, row] = startOf.value(event);
        if (!due.isValid()) {
            if (!inRange(task.date) || d->movedAway.contains(event))
                continue;
            const DayPlan plan
                = planFor(task.date, request.schedule, request.lessonsPerDay, request.calendar);
            const PlannedRow *planned = plan.row(task.row);
            if (!planned || !planned->start)
                continue;
            due = QDateTime(task.date, *planned->start, Qt::UTC);
            row = task.row;
        }
        d->taskComponents.push_back(lessonTask(task, due, clock, stamp, uid.toUtf8(), event.toUtf8()));
        d->tasks.append({uid, due.date(), {}, row, shown(task.subject)});
    }
    std::sort(d->unreadStartTimes.begin(), d->unreadStartTimes.end(),
        [](const UnreadStartTime &a, const UnreadStartTime &b) { return a.row < b.row; });
}

Calendar::~Calendar() = default;

const QList<LessonEvent> &Calendar::events() const
{
    // Only the sync compares digests; a file's export never asks for them,
    // and making them is most of a long export's time.
    if (!d->digested) {
        d->digest(d->components, d->events);
        d->digest(d->taskComponents, d->tasks);
        d->digested = true;
    }
    return d->events;
}

const QList<LessonEvent> &Calendar::tasks() const
{
    events();
    return d->tasks;
}

QByteArray Calendar::taskObject(int index, int sequence) const
{
    return serialized(d->calendarWith({Data::copy(d->taskComponents.at(size_t(index)), sequence)}).get());
}

const QSet<QString> &Calendar::movedAway() const
{
    return d->movedAway;
}

std::optional<StoredEvent> Calendar::read(const QByteArray &object) const
{
    return readStoredEvent(object, d->request.zone);
}

const Request &Calendar::request() const
{
    return d->request;
}

int Calendar::eventCount() const
{
    return int(d->components.size());
}

const QList<UnreadStartTime> &Calendar::unreadStartTimes() const
{
    return d->unreadStartTimes;
}

QByteArray Calendar::file() const
{
    Component calendar = d->calendarWith({});
    icalcomponent_add_property(calendar.get(), icalproperty_new_name(CalendarName));
    icalproperty *calendarName = icalproperty_new_x(CalendarName);
    icalproperty_set_x_name(calendarName, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), calendarName);
    if (d->zone) {
        icalproperty *zoneName = icalproperty_new_x(d->zoneName.constData());
        icalproperty_set_x_name(zoneName, "X-WR-TIMEZONE");
        icalcomponent_add_property(calendar.get(), zoneName);
    }
    // The events themselves, at their SEQUENCE 0, are lent to the file's
    // calendar for its text and taken back before it is freed: copying a
    // year of them was a third of the export.
    struct Lent
    {
        icalcomponent *calendar;
        const std::vector<Component> &events;
        ~Lent()
        {
            for (const Component &event : events)
                icalcomponent_remove_component(calendar, event.get());
        }
    } lent {calendar.get(), d->components};
    for (const Component &event : d->components)
        icalcomponent_add_component(calendar.get(), event.get());
    // The library's restriction check runs in the tests on every calendar
    // they make (support/calendarcheck.h): in a year's export it took three
    // quarters of the time, one table scan per property.
    return serialized(calendar.get());
}

QByteArray Calendar::object(int index, int sequence) const
{
    return serialized(d->calendarWith({Data::copy(d->components.at(size_t(index)), sequence)}).get());
}

Result build(const Request &request)
{
    const Calendar calendar(request);
    Result result;
    result.ics = calendar.file();
    result.eventCount = calendar.eventCount();
    result.unreadStartTimes = calendar.unreadStartTimes();
    return result;
}

Result write(const QString &path, const Request &request)
{
    Result result = build(request);
    saveUserFile(path, result.ics);
    return result;
}

} // namespace zlv::ics
