// SPDX-License-Identifier: GPL-3.0-or-later
// Any timetable texts and dates in range, written as a calendar file: the
// calendar library reads it without an error, every line is at most 75
// octets and ends in CR LF with no other control character, and each event
// gives back its lesson's texts as printableText makes them, at its date and
// start time in the zone.
//
// Input: two bytes for the first date, one for the length of the range, one
// for the reminder, one for the lesson length, one for the zone, then texts,
// each a length byte and that many code page 1251 bytes, filling the lesson
// fields in turn.
#include "domain/printabletext.h"
#include "exporters/calendarexport.h"
#include "fuzz/fuzzsupport.h"
#include "model/usererror.h"
#include "storage/codepage.h"
#include "support/calendarcheck.h"

#include <libical/ical.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The library returns null for a property that is absent. Null becomes a null QString, which
// compares equal to an empty one, so callers can compare an absent property with an empty text
// directly.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// The expected side of the text comparisons below: a field as printableText makes it, without the
// spaces at either end.
QString shown(const QString &field)
{
    return printableText(field).trimmed();
}

// The parser does not fail on a bad line but leaves an X-LICERROR property in the component where
// it met it, so a calendar that parsed may still hold errors at any depth. Hence the recursion
// into each child component.
void checkNoErrors(icalcomponent *component)
{
    if (icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY))
        fuzz::fail("the calendar library reports an error", text(icalproperty_get_xlicerror(error)));
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        checkNoErrors(c);
}

// lineStart is the first octet of the current line. For "AB" CR LF the CR is at 2, the length is 2
// without the line end, and lineStart moves to 4, past the LF.
void checkLines(const QByteArray &ics)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < ics.size(); ++i) {
        // Unsigned, because the octets of UTF-8 letters are 0x80 and above and as a signed char
        // would fail the test against 0x20.
        const uchar c = uchar(ics[i]);
        if (c == '\r') {
            fuzz::check(i + 1 < ics.size() && ics[i + 1] == '\n', "a CR without its LF");
            fuzz::check(i - lineStart <= 75, "a line longer than 75 octets",
                QString::fromUtf8(ics.mid(lineStart, i - lineStart)));
            lineStart = i + 2;
            ++i;
        } else {
            fuzz::check(c != '\n', "an LF without its CR");
            fuzz::check(c >= 0x20 && c != 0x7F, "a control character", QString::number(c));
        }
    }
    // lineStart equals the size only if the last two octets were CR LF; any text after them leaves
    // it short.
    fuzz::check(lineStart == ics.size(), "the file does not end with a line end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 6)
        return 0;
    const QDate first(ics::MinYear, 1, 1);
    const int span = int(first.daysTo(QDate(ics::MaxYear, 12, 31)));
    ics::Request request;
    // Scales the 16-bit number over the span: 0 gives the first day, 0xFFFF exactly the last. The
    // product is 64-bit because from a span of 32769 days on it would overflow an int.
    request.range.from = first.addDays(qint64(data[0] << 8 | data[1]) * span / 0xFFFF);
    // At most 14 days after the first date, cut off at the end of the last year allowed.
    request.range.to = std::min(request.range.from.addDays(data[2] % 15), QDate(ics::MaxYear, 12, 31));
    request.reminderMinutes = ics::ReminderChoices[data[3] % ics::ReminderChoices.size()];
    // The + 1 lets the remainder reach the longest length itself.
    request.lessonLength = ProgramSettings::MinLessonLength
        + data[4] % (ProgramSettings::MaxLessonLength - ProgramSettings::MinLessonLength + 1);
    static const QTimeZone zones[] = {QTimeZone("Europe/Berlin"), QTimeZone("Europe/Moscow"),
        QTimeZone("America/New_York"), QTimeZone("Australia/Sydney"), QTimeZone(3 * 3600)};
    request.zone = zones[data[5] % std::size(zones)];
    request.timetableId = u"0123456789abcdef"_s;
    request.stamp = QDateTime(QDate(2025, 8, 20), QTime(12, 0), Qt::UTC);

    QStringList texts;
    for (size_t i = 6; i < size;) {
        // A length byte that promises more than is left takes what is left: 9 with three bytes
        // after it gives a text of three. A zero gives an empty text, and i still moves on by one.
        const size_t length = std::min<size_t>(data[i], size - i - 1);
        texts << cp1251::decode(fuzz::bytesOf(data + i + 1, length));
        i += 1 + length;
    }
    const QString starts[] = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    std::copy(std::begin(starts), std::end(starts), request.schedule.StartTimes.begin());
    int next = 0;
    // Without texts the cells stay as they were made, and the remainder by texts.size() below is
    // never a division by zero.
    for (int parity = 1; parity <= ParityCount && !texts.isEmpty(); ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson) {
                TPara &cell = request.schedule.Timetable.at(parity, day, lesson);
                // next runs on from cell to cell. With four texts the first cell gets texts 0, 1
                // and 2, the second 3, 0 and 1.
                cell.Subject = texts[next++ % texts.size()];
                cell.Kind = texts[next++ % texts.size()];
                cell.Room = texts[next++ % texts.size()];
            }

    const ics::Calendar calendar(request);
    const QByteArray ics = calendar.file();
    checkLines(ics);
    // Frees the whole tree at the end; the component and property pointers taken from it below are
    // borrowed.
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
        icalparser_parse_string(ics.constData()), icalcomponent_free);
    fuzz::check(root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT, "no calendar read back");
    checkNoErrors(root.get());
    // The export leaves the library's restriction check to the tests and to this target.
    const QString restriction = test::calendarRestrictionProblem(ics);
    fuzz::check(restriction.isEmpty(), "the restriction check fails", restriction);

    int index = 0;
    // Events are paired by position, so they must be read back in the order of calendar.events().
    // The cursor of this walk is kept inside root, so the body must not start another walk over
    // root's components.
    for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT), ++index) {
        fuzz::check(index < calendar.events().size(), "more events read back than written");
        const ics::LessonEvent &event = calendar.events()[index];
        fuzz::check(text(icalcomponent_get_uid(c)) == event.uid, "another UID read back");
        // The tenth character of the UID is the row, counted from 1. It picks both the lesson in
        // the day's plan and the start time expected.
        const int row = event.uid.mid(9, 1).toInt();
        const DayPlan plan = planFor(event.date, request.schedule, request.lessonsPerDay, request.calendar);
        const TPara &lesson = plan.rows.at(row - 1).lesson;
        fuzz::check(text(icalcomponent_get_summary(c)) == shown(lesson.Subject), "another summary",
            text(icalcomponent_get_summary(c)));
        const QString location = isPlaceholder(lesson.Room) ? QString() : shown(lesson.Room);
        fuzz::check(text(icalcomponent_get_location(c)) == location, "another location");
        icalproperty *categories = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY);
        if (isPlaceholder(lesson.Kind)) {
            fuzz::check(!categories, "a category for a kind left out");
        } else {
            // Checked before the value is read, since categories is null when there is none.
            fuzz::check(icalcomponent_count_properties(c, ICAL_CATEGORIES_PROPERTY) == 1, "not one category");
            fuzz::check(text(icalproperty_get_categories(categories)) == shown(lesson.Kind),
                "another category", text(icalproperty_get_categories(categories)));
            fuzz::check(text(icalcomponent_get_description(c)).startsWith(shown(lesson.Kind) + u", "_s),
                "another description");
        }
        const icaltimetype start = icalcomponent_get_dtstart(c);
        const QDateTime utc
            = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(start, start.zone), Qt::UTC);
        // Both sides are compared as moments in UTC: 10:10 in the zone three hours ahead must read
        // back as 07:10. The start time can be dereferenced because starts holds only readable
        // times.
        const QDateTime expected(event.date, *parseStartTime(starts[row - 1]), request.zone);
        fuzz::check(utc == expected.toUTC(), "another start", utc.toString(Qt::ISODate));
    }
    // The check inside the loop catches a surplus event, this one a missing one.
    fuzz::check(index == calendar.events().size(), "fewer events read back than written");
    return 0;
}
