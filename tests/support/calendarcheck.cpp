// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/calendarcheck.h"

#include <libical/ical.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

QString firstError(icalcomponent *calendar)
{
    // A component's own error goes before those of its children, so the search runs depth first
    // and stops at the first error it meets.
    if (icalproperty *error = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY))
        return QString::fromUtf8(icalproperty_get_xlicerror(error));
    // The library keeps the position of this walk inside the component being walked, so the
    // recursive call on c does not disturb the loop over calendar.
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (const QString inner = firstError(c); !inner.isEmpty())
            return inner;
    }
    return QString();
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
    // The check leaves what it finds as X-LIC-ERROR properties in the tree, so the same search
    // reads them afterwards. Parsing errors must be looked for before it, or the two kinds would
    // mix.
    if (!icalrestriction_check(root.get())) {
        const QString found = firstError(root.get());
        return found.isEmpty() ? u"restriction check failed"_s : found;
    }
    return QString();
}

} // namespace zlv::test
