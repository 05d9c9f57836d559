// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a feed to import, read as the command line and the window
// read one: the import either refuses it with a message or gives a
// timetable that the schedule file can hold, with details of real cells and
// changes that each show on their date, and a summary of a bounded
// number of bounded lines; it never takes the calendar library where it
// crashes or searches for minutes (libFuzzer's -timeout and -rss_limit_mb
// catch those).
//
// Input: the feed itself. Its length picks the request: every third feed is
// read for an autumn term given as the range, every third with the term and
// a moved day in the settings, the rest with neither, searched around a
// fixed today.
#include "domain/dayplan.h"
#include "fuzz/fuzzsupport.h"
#include "importer/calendarimport.h"
#include "storage/codepage.h"
#include "storage/fileerror.h"
#include "storage/schedulefile.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

constexpr int kMostLines = 200;
constexpr int kLongestLine = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    import::Request request;
    request.source = fuzz::bytesOf(data, size);
    request.currentStartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    request.today = QDate(2026, 10, 1);
    request.calendar = StudyCalendar(WeekAnchor {QDate(2026, 8, 31), 1});
    switch (size % 3) {
    case 0:
        request.from = QDate(2026, 9, 1);
        request.to = QDate(2026, 12, 31);
        break;
    case 1:
        request.calendar.term = {QDate(2026, 9, 1), QDate(2027, 1, 31)};
        request.calendar.replacements[QDate(2026, 9, 12)] = Replacement {QDate(2026, 9, 12), 1, 2};
        break;
    default:
        break;
    }

    import::Result result;
    try {
        result = import::importCalendar(request);
    } catch (const UserError &error) {
        fuzz::check(!error.message().isEmpty(), "a refusal without a message");
        fuzz::check(error.message().size() <= kMostLines * kLongestLine, "a refusal too long to read",
            error.message().left(200));
        return 0;
    }

    for (int i = 0; i < ScheduleValueCount; ++i) {
        const QString &value = result.values[i];
        fuzz::check(!value.isEmpty(), "an empty value", QString::number(i + 1));
        fuzz::check(
            value.size() <= import::MaxFieldLength, "a value longer than a field", QString::number(i + 1));
        fuzz::check(cp1251::canEncode(value), "a value the code page cannot hold", value.left(200));
        fuzz::check(
            !value.contains(u'\n') && !value.contains(u'\r'), "a line break in a value", value.left(200));
    }
    const import::Summary &summary = result.summary;
    fuzz::check(summary.from.isValid() && summary.to.isValid() && summary.from <= summary.to,
        "the range read is no range");
    fuzz::check(summary.from.daysTo(summary.to) < import::MaxRangeDays, "a range longer than a year");
    const TimetableExtras &extras = result.extras;
    fuzz::check(summary.placed > 0 && (summary.cells > 0 || !extras.changes.isEmpty())
            && summary.cells <= LessonValueCount / FieldCount,
        "placed lessons without cells or changes", QString::number(summary.cells));
    for (const auto &[cell, details] : extras.details) {
        const auto &[parity, day, row] = cell;
        fuzz::check(parity >= 1 && parity <= ParityCount && day >= 1 && day <= DayCount && row >= 1
                && row <= LessonCount && !details.isEmpty(),
            "details of no cell");
        fuzz::check(details.teacher.size() <= import::MaxTeacherLength && !details.teacher.contains(u'\n'),
            "a teacher's name unkept", details.teacher.left(200));
        fuzz::check(LessonWeeks::parse(details.weeks.text()).has_value(), "weeks that do not read",
            details.weeks.text());
    }
    // Each change is one of its date and row, within the range, and shows
    // on its date as the program shows the imported timetable.
    Schedule schedule = Schedule::fromValues(result.values);
    schedule.Extras = extras;
    QSet<std::pair<QDate, int>> places;
    for (const LessonChange &change : extras.changes) {
        fuzz::check(change.date >= summary.from && change.date <= summary.to, "a change outside the range",
            change.date.toString(Qt::ISODate));
        fuzz::check(!places.contains({change.date, change.row}), "two changes of one place",
            change.date.toString(Qt::ISODate));
        places.insert({change.date, change.row});
        const DayPlan plan = planFor(change.date, schedule, LessonCount, request.calendar);
        const PlannedRow *row = plan.row(change.row);
        fuzz::check(row && row->change && row->change->id == change.id, "a change that does not apply",
            change.date.toString(Qt::ISODate) + u' ' + QString::number(change.row));
        if (change.move != 0) {
            const LessonChange *other = extras.changeWithId(change.move);
            fuzz::check(other && other->move == change.id && other->cancelled != change.cancelled,
                "half a move", change.date.toString(Qt::ISODate));
        }
    }
    int dated = 0;
    for (const import::Conflict &conflict : summary.conflicts) {
        fuzz::check(conflict.variants.size() > 1, "a conflict of one lesson");
        for (const import::Conflict::Variant &variant : conflict.variants)
            dated += int(variant.dates.size());
    }
    fuzz::check(dated <= summary.placed, "conflicts with more dates than lessons placed");
    const QStringList lines = summary.lines();
    fuzz::check(lines.size() <= kMostLines, "a summary too long to read", QString::number(lines.size()));
    for (const QString &line : lines)
        fuzz::check(line.size() <= kLongestLine, "a summary line too long to read", line.left(200));
    return 0;
}
