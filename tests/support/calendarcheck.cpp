// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/calendarcheck.h"

#include <libical/ical.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

QString firstError(icalcomponent *calendar)
{
    if (icalproperty *error = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY))
        return QString::fromUtf8(icalproperty_get_xlicerror(error));
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (const QString inner = firstError(c); !inner.isEmpty())
            return inner;
    }
    return QString();
}

void collectErrors(icalcomponent *component, QStringList &errors)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        errors << QString::fromUtf8(icalproperty_get_xlicerror(p));
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        collectErrors(c, errors);
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QDateTime utcOf(const icaltimetype &time)
{
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, time.zone), Qt::UTC);
}

} // namespace

QString calendarRestrictionProblem(const QByteArray &ics)
{
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
        icalparser_parse_string(ics.constData()), icalcomponent_free);
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return u"not a calendar"_s;
    // Errors of parsing are kept as X-LIC-ERROR properties too.
    if (const QString parsing = firstError(root.get()); !parsing.isEmpty())
        return parsing;
    if (!icalrestriction_check(root.get())) {
        const QString found = firstError(root.get());
        return found.isEmpty() ? u"restriction check failed"_s : found;
    }
    return QString();
}

Calendar readCalendar(const QByteArray &ics)
{
    Calendar calendar;
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
        icalparser_parse_string(ics.constData()), icalcomponent_free);
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return calendar;
    for (icalproperty *p = icalcomponent_get_first_property(root.get(), ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(root.get(), ICAL_ANY_PROPERTY)) {
        const QString name = icalproperty_isa(p) == ICAL_X_PROPERTY ? text(icalproperty_get_x_name(p))
                                                                    : text(icalproperty_get_property_name(p));
        calendar.properties[name] = text(icalproperty_get_value_as_string(p));
    }
    for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        Event event;
        event.uid = text(icalcomponent_get_uid(c));
        event.summary = text(icalcomponent_get_summary(c));
        event.location = text(icalcomponent_get_location(c));
        event.description = text(icalcomponent_get_description(c));
        if (icalproperty *categories = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY))
            event.categories = text(icalproperty_get_categories(categories));
        event.categoryCount = icalcomponent_count_properties(c, ICAL_CATEGORIES_PROPERTY);
        if (icalproperty *sequence = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
            event.sequence = icalproperty_get_sequence(sequence);
        event.lastModified = icalcomponent_get_first_property(c, ICAL_LASTMODIFIED_PROPERTY);
        icalproperty *dtstart = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (icalparameter *tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER))
            event.tzid = text(icalparameter_get_tzid(tzid));
        const icaltimetype start = icalcomponent_get_dtstart(c);
        event.wallStart = QDateTime(QDate(start.year, start.month, start.day),
            QTime(start.hour, start.minute, start.second), Qt::UTC);
        const icaltimetype end = icalcomponent_get_dtend(c);
        event.wallEnd = QDateTime(
            QDate(end.year, end.month, end.day), QTime(end.hour, end.minute, end.second), Qt::UTC);
        event.utcStart = utcOf(start);
        event.utcEnd = utcOf(icalcomponent_get_dtend(c));
        if (icalcomponent *alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT)) {
            const icaltriggertype trigger
                = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
            event.alarmSeconds = -icaldurationtype_as_int(trigger.duration);
        }
        calendar.events << event;
    }
    collectErrors(root.get(), calendar.errors);
    if (icalcomponent *zone = icalcomponent_get_first_component(root.get(), ICAL_VTIMEZONE_COMPONENT)) {
        for (icalcomponent *c = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            const int offset
                = icalproperty_get_tzoffsetto(icalcomponent_get_first_property(c, ICAL_TZOFFSETTO_PROPERTY));
            calendar.observances << u"%1 %2 %3%4"_s.arg(
                text(icalcomponent_kind_to_string(icalcomponent_isa(c))),
                text(icalproperty_get_tzname(icalcomponent_get_first_property(c, ICAL_TZNAME_PROPERTY))),
                offset < 0 ? u"-"_s : u"+"_s, QTime(0, 0).addSecs(qAbs(offset)).toString(u"HHmm"_s));
        }
    }
    return calendar;
}

} // namespace zlv::test
