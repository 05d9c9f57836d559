// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a calendar server's answer to the sync's listing, read as the
// sync reads one: each response's calendar-data becomes the server's view of
// an event or task, and this timetable's are taken back into a fixed
// timetable as another device's edits. For any answer, an item is this
// timetable's only by its UID and kept only at an address inside the
// collection; another UID never changes the timetable; every change taken
// back lands on a real row of a date with lessons, once per place, and what
// it removes is the timetable's own. The calendar library is never taken
// where it crashes or searches for minutes (libFuzzer's -timeout and
// -rss_limit_mb catch those).
//
// Input: the body of the answer. The events and the tasks are each read
// from it as their own listing would be; an odd length also deletes, as
// another device would, the first of the timetable's events the answer
// leaves out.
#include "caldav/calendarsync.h"
#include "caldav/davxml.h"
#include "domain/dayplan.h"
#include "exporters/takeback.h"
#include "fuzz/fuzzsupport.h"
#include "support/sampletimetable.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

const QString TimetableId = u"00000000000000aa"_s;
const QUrl Collection(u"http://127.0.0.1:5232/student/timetable/"_s);

// Two weeks of the sample timetable from the Monday of a numerator week,
// with what a student adds: a room changed for one date, a lesson added to
// an empty row, and homework.
ics::Request timetable()
{
    ics::Request request;
    request.schedule = Schedule::fromValues(test::sampleTimetable());
    request.calendar = StudyCalendar(WeekAnchor {QDate(2026, 9, 7), 1});
    request.range = {QDate(2026, 9, 7), QDate(2026, 9, 20)};
    request.timetableId = TimetableId;
    request.zone = QTimeZone("Europe/Berlin");
    request.stamp = QDateTime(QDate(2026, 9, 1), QTime(12, 0), Qt::UTC);

    const ics::Calendar plain(request);
    const QList<ics::LessonEvent> &events = plain.events();
    if (events.size() < 3)
        fuzz::fail("the sample timetable has too few lessons");
    TimetableExtras &extras = request.schedule.Extras;
    LessonChange room;
    room.id = 1;
    room.date = events[1].date;
    room.row = events[1].row;
    room.room = u"305"_s;
    room.madeFor = events[1].subject;
    extras.changes << room;
    const DayPlan plan = planFor(events[2].date, request.schedule, request.lessonsPerDay, request.calendar);
    for (const PlannedRow &row : plan.rows) {
        if (row.isLesson())
            continue;
        LessonChange added;
        added.id = 2;
        added.date = plan.date;
        added.row = row.number;
        added.subject = u"Консультация"_s;
        added.kind = u"конс"_s;
        added.room = u"101"_s;
        extras.changes << added;
        break;
    }
    for (const int i : {0, 2}) {
        Homework task;
        task.id = 10 + i;
        task.date = events[i].date;
        task.row = events[i].row;
        task.subject = events[i].subject;
        task.text = u"упр. 5–9\nзадача 3"_s;
        extras.homework << task;
    }
    return request;
}

const ics::Calendar &calendar()
{
    static const ics::Calendar made(timetable());
    return made;
}

bool same(const TakenBack &a, const TakenBack &b)
{
    return a.changesRemoved == b.changesRemoved && a.changes == b.changes && a.moves == b.moves
        && a.homework == b.homework && a.homeworkRemoved == b.homeworkRemoved;
}

QString placeText(const LessonChange &change)
{
    return change.date.toString(Qt::ISODate) + u' ' + QString::number(change.row);
}

// An address the sync keeps: the collection's origin, a path below its own
// once decoded, with no part that walks up or stays.
void checkInside(const QUrl &url, const QString &href)
{
    fuzz::check(url.isValid() && url.scheme() == u"http"_s && url.host() == Collection.host()
            && url.port(80) == Collection.port() && url.userInfo().isEmpty() && !url.hasQuery()
            && !url.hasFragment(),
        "an address on another server kept", href.left(200));
    const QStringList parts = url.path(QUrl::FullyDecoded).split(u'/');
    const QStringList base = Collection.path(QUrl::FullyDecoded).split(u'/');
    fuzz::check(parts.size() >= base.size() && parts.mid(0, base.size() - 1) == base.mid(0, base.size() - 1),
        "an address outside the collection kept", href.left(200));
    fuzz::check(!parts.contains(u".."_s) && !parts.contains(u"."_s) && !url.path().contains(u'\\'),
        "an address that walks up kept", href.left(200));
    fuzz::check(parts.size() > base.size() || !parts.last().isEmpty(), "the collection kept as an item",
        href.left(200));
}

// Each change of the take-back on a real row of a date with lessons, one per place.
void checkChanges(const TakenBack &back, const ics::Request &request)
{
    const TimetableExtras &extras = request.schedule.Extras;
    QSet<std::pair<QDate, int>> places;
    const auto check = [&](const LessonChange &change, bool cancellation) {
        fuzz::check(change.date.isValid() && change.row >= 1 && change.row <= request.lessonsPerDay,
            "a change of no place", placeText(change));
        fuzz::check(
            !places.contains({change.date, change.row}), "two changes of one place", placeText(change));
        places.insert({change.date, change.row});
        const DayPlan plan = planFor(change.date, request.schedule, request.lessonsPerDay, request.calendar);
        fuzz::check(!plan.isDayOff() && plan.row(change.row), "a change on a day off", placeText(change));
        if (!cancellation)
            return;
        // Only the timetable's own lesson is cancelled, not a lesson added for the date.
        Schedule bare = request.schedule;
        bare.Extras.changes.removeIf(
            [&change](const LessonChange &c) { return c.date == change.date && c.row == change.row; });
        const DayPlan own = planFor(change.date, bare, request.lessonsPerDay, request.calendar);
        const PlannedRow *row = own.row(change.row);
        fuzz::check(row && row->isLesson(), "a cancellation where no lesson is", placeText(change));
    };
    for (const LessonChange &change : back.changes)
        check(change, change.cancelled);
    for (const auto &[cancelled, given] : back.moves) {
        fuzz::check(cancelled.cancelled && !given.cancelled, "a move that is no move", placeText(cancelled));
        check(cancelled, true);
        check(given, false);
    }
    for (const qint64 id : back.changesRemoved)
        fuzz::check(
            extras.changeWithId(id), "a change removed that the timetable has not", QString::number(id));
    const auto hasHomework = [&extras](qint64 id) {
        return std::any_of(extras.homework.cbegin(), extras.homework.cend(),
            [id](const Homework &task) { return task.id == id; });
    };
    for (const Homework &task : back.homework)
        fuzz::check(
            hasHomework(task.id), "homework rewritten that the timetable has not", task.text.left(200));
    for (const qint64 id : back.homeworkRemoved)
        fuzz::check(hasHomework(id), "homework removed that the timetable has not", QString::number(id));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    if (body.size() > caldav::DavLimits().replyBytes)
        return 0; // the client cuts the answer off before it is read
    const ics::Calendar &made = calendar();
    const QList<caldav::DavResponse> responses = caldav::parseMultistatus(body);

    QList<ics::ServerEdit> ours;
    QList<ics::ServerEdit> all; // with the others' items between
    QSet<QString> listed;
    for (const bool tasks : {false, true}) {
        for (const caldav::DavResponse &response : responses) {
            const caldav::ListedItem item
                = caldav::readListed(response, made, TimetableId, Collection, tasks);
            if (item.kind == caldav::ListedItem::Kind::Skipped
                || item.kind == caldav::ListedItem::Kind::Unreadable)
                continue;
            fuzz::check(item.item.has_value(), "a listed item without its event");
            const ics::ServerEdit edit {item.item->uid, item.item};
            if (item.kind == caldav::ListedItem::Kind::Foreign) {
                fuzz::check(!ics::placeOfUid(edit.uid, TimetableId) || item.item->task != tasks,
                    "this timetable's item taken for another's", edit.uid.left(200));
                if (!ics::placeOfUid(edit.uid, TimetableId))
                    all << edit;
                continue;
            }
            fuzz::check(ics::placeOfUid(edit.uid, TimetableId) && ics::isTaskUid(edit.uid) == tasks,
                "another's item taken for this timetable's", edit.uid.left(200));
            if (item.url)
                checkInside(*item.url, response.href);
            // The sync keeps the first copy of a UID; the others it deletes.
            if (listed.contains(edit.uid))
                continue;
            ours << edit;
            all << edit;
            listed << edit.uid;
        }
    }
    if (size % 2 == 1) {
        for (const ics::LessonEvent &event : made.events()) {
            if (listed.contains(event.uid))
                continue;
            ours << ics::ServerEdit {event.uid, std::nullopt};
            all << ours.last();
            break;
        }
    }
    if (ours.isEmpty() && all.isEmpty())
        return 0;

    const ics::TakeBack back = ics::takeBack(made, ours);
    fuzz::check(back.taken.size() == ours.size(), "edits without an outcome");
    checkChanges(back.changes, made.request());
    const ics::TakeBack mixed = ics::takeBack(made, all);
    fuzz::check(mixed.taken.size() == all.size(), "edits without an outcome");
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!ics::placeOfUid(all[i].uid, TimetableId))
            fuzz::check(mixed.taken[i].what == ics::Taken::What::Refused, "another's event taken back",
                all[i].uid.left(200));
    fuzz::check(same(back.changes, mixed.changes), "another's events changed what was taken back");
    return 0;
}
