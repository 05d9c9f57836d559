// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporters/takeback.h"

#include "domain/changes.h"
#include "domain/printabletext.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv::ics {
namespace {

QString shown(const QString &text)
{
    return printableText(text).trimmed();
}

// A room as an event's LOCATION gives it: nothing for one left out.
QString roomShown(const QString &room)
{
    return isPlaceholder(room) ? QString() : shown(room);
}

// "11:50", or "11:50–13:20" for a lesson of another length than its row's
// that ends the same day (a start field takes no other).
QString startText(const QTime &start, std::optional<int> minutes)
{
    QString text = start.toString(u"H:mm"_s);
    if (const QTime end = minutes ? start.addSecs(*minutes * 60) : QTime(); end.isValid() && end > start)
        text += u"–"_s + end.toString(u"H:mm"_s);
    return text;
}

QString placeText(const LessonPlace &place)
{
    return place.date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(place.row);
}

class Taking
{
public:
    explicit Taking(const Calendar &calendar)
        : m_calendar(calendar)
        , m_request(calendar.request())
        , m_extras(m_request.schedule.Extras)
    { }

    Taken edit(const ServerEdit &edit)
    {
        const std::optional<LessonPlace> origin = placeOfUid(edit.uid, m_request.timetableId);
        if (!origin)
            return refused(u"это не событие расписания"_s);
        return isTaskUid(edit.uid) ? task(*origin, edit.now) : lesson(edit.uid, *origin, edit.now);
    }

    TakenBack changes;

private:
    static Taken refused(const QString &why) { return {Taken::What::Refused, why}; }

    DayPlan plan(const QDate &date, const Schedule &schedule) const
    {
        return planFor(date, schedule, m_request.lessonsPerDay, m_request.calendar);
    }

    // The start and length of a row as the timetable types them.
    std::optional<std::pair<QTime, int>> slotOf(int row) const
    {
        const std::optional<LessonTimes> times = parseLessonTimes(m_request.schedule.StartTimes[row - 1]);
        if (!times)
            return std::nullopt;
        return std::pair(
            times->start, times->end ? int(times->start.secsTo(*times->end) / 60) : m_request.lessonLength);
    }

    // The free row of the date whose start is nearest to start: one with no
    // lesson and no change, or one of the lesson's own places; 0 for none.
    int nearestRow(
        const DayPlan &plan, const QTime &start, const LessonPlace &now, const LessonPlace &origin) const
    {
        int best = 0;
        qint64 bestDistance = 0;
        for (const PlannedRow &row : plan.rows) {
            const LessonPlace place {plan.date, row.number};
            const bool own = place == now || place == origin;
            const bool free
                = !row.isLesson() && !m_extras.changeOf(plan.date, row.number) && !m_claimed.contains(place);
            const auto slot = slotOf(row.number);
            if (!(own || free) || !slot)
                continue;
            const qint64 distance = qAbs(slot->first.secsTo(start));
            if (best == 0 || distance < bestDistance) {
                best = row.number;
                bestDistance = distance;
            }
        }
        return best;
    }

    Taken lesson(const QString &uid, const LessonPlace &origin, const std::optional<StoredEvent> &server)
    {
        const QList<LessonEvent> &events = m_calendar.events();
        const auto found = std::find_if(
            events.cbegin(), events.cend(), [&uid](const LessonEvent &event) { return event.uid == uid; });
        if (found == events.cend())
            return refused(u"этого занятия в расписании больше нет"_s);
        const LessonPlace now {found->date, found->row};
        const Schedule &schedule = m_request.schedule;
        const DayPlan there = plan(origin.date, schedule);
        // The timetable's own lesson in the place its event was made for, no change applied.
        Schedule bare = schedule;
        bare.Extras.changes.removeIf([&origin](const LessonChange &change) {
            return change.date == origin.date && change.row == origin.row;
        });
        const DayPlan ownPlan = plan(origin.date, bare);
        const PlannedRow *own = ownPlan.row(origin.row);
        const bool ownLesson = own && own->isLesson();
        const LessonChange *atOrigin = m_extras.changeOf(origin.date, origin.row);
        const DayPlan nowPlan = plan(now.date, schedule);
        const PlannedRow *current = nowPlan.row(now.row);
        if (!current)
            return refused(u"этого занятия в расписании больше нет"_s);

        if (!server) {
            if (ownLesson)
                changes.changes << cancellation(there, origin.row);
            else if (atOrigin)
                changes.changesRemoved << atOrigin->id; // a lesson added for that date alone
            return {Taken::What::Cancelled};
        }

        if (!server->start.isValid())
            return refused(u"у события нет времени начала"_s);
        if (server->summary.isEmpty())
            return refused(u"у события нет названия"_s);
        const QDate date = server->start.date();
        const DayPlan target = date == now.date ? nowPlan : plan(date, schedule);
        if (target.isDayOff())
            return refused(
                u"на другом устройстве оно перенесено на %1"_s.arg(whyNoRow(target, 1).chopped(1)));
        const QTime start(server->start.time().hour(), server->start.time().minute());
        const int row = nearestRow(target, start, now, origin);
        if (row == 0)
            return refused(u"на %1 нет свободной пары"_s.arg(date.toString(u"dd.MM.yyyy"_s)));
        const LessonPlace place {date, row};
        m_claimed << place;

        // Its start where it is not the row's, with its end where its length is not either.
        const auto slot = slotOf(row);
        // No lesson lasts a day; an end before the start, or none, keeps the row's length.
        const qint64 seconds = server->end.isValid() ? server->start.secsTo(server->end) : 0;
        constexpr qint64 secondsPerDay = 24LL * 3600;
        const int minutes = seconds > 0 && seconds < secondsPerDay ? int(seconds / 60) : slot->second;
        std::optional<QString> startField;
        if (start != slot->first || minutes != slot->second)
            startField = startText(start, minutes == slot->second ? std::nullopt : std::optional(minutes));
        const QString room = server->location.isEmpty() ? u"-"_s : server->location;

        if (place == origin && ownLesson) {
            // In its own place: what differs from the timetable there.
            LessonFields fields;
            if (server->summary != shown(own->lesson.Subject))
                fields.subject = server->summary;
            if (server->location != roomShown(own->lesson.Room))
                fields.room = room;
            if (shown(current->lesson.Kind) != shown(own->lesson.Kind))
                fields.kind = current->lesson.Kind;
            if (shown(current->teacher) != shown(own->teacher))
                fields.teacher = current->teacher;
            fields.start = startField;
            if (fields.subject || fields.room || fields.kind || fields.teacher || fields.start)
                changes.changes << changeOf(there, origin.row, fields);
            else if (atOrigin)
                changes.changesRemoved << atOrigin->id; // back as the timetable has it
            return {Taken::What::Moved};
        }

        // Elsewhere: the lesson with all its texts.
        LessonFields fields;
        fields.subject = server->summary;
        fields.kind = current->lesson.Kind;
        fields.room = room;
        if (!shown(current->teacher).isEmpty())
            fields.teacher = current->teacher;
        fields.start = startField;
        const LessonChange given = changeOf(target, row, fields);
        if (ownLesson) {
            changes.moves.append({cancellation(there, origin.row), given});
        } else {
            // A lesson added for its date alone is added on the other one.
            if (atOrigin && !(place == origin))
                changes.changesRemoved << atOrigin->id;
            changes.changes << given;
        }
        return {Taken::What::Moved};
    }

    Taken task(const LessonPlace &origin, const std::optional<StoredEvent> &server)
    {
        const Homework *task = m_extras.homeworkOf(origin.date, origin.row);
        if (!task)
            return refused(u"задания к %1 в программе больше нет"_s.arg(placeText(origin)));
        if (!server) {
            changes.homeworkRemoved << task->id;
            return {Taken::What::Removed};
        }
        Homework taken = *task;
        taken.done = server->done;
        taken.changed = {};
        const QString text = taskText(task->text);
        if (server->description != text && !server->description.isEmpty()) {
            taken.text = server->description;
        } else if (server->summary != taskTitle(*task)) {
            // The title rewritten: its first line, after the subject where it still stands first.
            QString line = server->summary;
            if (const QString subject = shown(task->subject) + u':'; line.startsWith(subject))
                line = line.mid(subject.size()).trimmed();
            if (!line.isEmpty()) {
                QStringList lines = text.split(u'\n');
                lines.first() = line;
                taken.text = lines.join(u'\n');
            }
        }
        const bool rewritten = taskText(taken.text) != text;
        if (rewritten || taken.done != task->done)
            changes.homework << taken;
        return {!rewritten && taken.done && !task->done ? Taken::What::Done : Taken::What::Rewritten};
    }

    const Calendar &m_calendar;
    const Request &m_request;
    const TimetableExtras &m_extras;
    QList<LessonPlace> m_claimed; // rows that lessons taken before go to
};

} // namespace

TakeBack takeBack(const Calendar &calendar, const QList<ServerEdit> &edits)
{
    Taking taking(calendar);
    TakeBack back;
    for (const ServerEdit &edit : edits)
        back.taken << taking.edit(edit);
    back.changes = taking.changes;
    return back;
}

} // namespace zlv::ics
