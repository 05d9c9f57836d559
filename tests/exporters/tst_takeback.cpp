// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporters/takeback.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// 7 September 2026 is the Monday of a numerator week.
const QDate Tuesday(2026, 9, 8);
// Also in the numerator week, with "Ч ср 1" and "Ч ср 2" in rows 1 and 2, so a lesson moved here
// has to land in row 3 or later.
const QDate Wednesday(2026, 9, 9);

// Two lessons a day, "Ч вт 1" the numerator Tuesday's first, rows 3 to 6 free.
ics::Request twoLessonsADay()
{
    // Indexed by day - 1 from Monday; Sunday has no name here, and DayCount must not exceed the
    // six entries.
    static const QString days[] = {u"пн"_s, u"вт"_s, u"ср"_s, u"чт"_s, u"пт"_s, u"сб"_s};
    ics::Request request;
    // Each subject spells out its own place, so a wrong lookup shows in the result: parity 1, day
    // 2, lesson 1 gives "Ч вт 1".
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= 2; ++lesson)
                request.schedule.Timetable.at(parity, day, lesson)
                    = {(parity == 1 ? u"Ч "_s : u"З "_s) + days[day - 1] + u' ' + QString::number(lesson),
                        u"лекция"_s, u"101"_s};
    // The expected rows below follow from these starts: 11:50 is row 3, 13:30 row 4, 15:10 row 5
    // and 16:50 row 6.
    request.schedule.StartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    // The anchor ties parity 1 to the week of 7 September, which is what makes Tuesday's first
    // lesson "Ч вт 1".
    request.calendar.anchor = {QDate(2026, 9, 7), 1};
    // Two full weeks, one of each parity.
    request.range = {QDate(2026, 9, 7), QDate(2026, 9, 20)};
    // Event UIDs are derived from this id, so the tests must build theirs from the same request.
    request.timetableId = u"00000000000000aa"_s;
    // Two hours ahead of UTC in September, so a wall-clock time wrongly converted would show up as
    // a shifted start.
    request.zone = QTimeZone("Europe/Berlin");
    return request;
}

// Leaves the other fields at their defaults; describe() then prints just what a caller sets.
LessonChange at(const QDate &date, int row)
{
    LessonChange change;
    change.date = date;
    change.row = row;
    return change;
}

// What the program had changed before the other device's edit, with the ids
// its database would give.
void setUp(ics::Request &request, const QString &setup)
{
    // A setup that matches no branch, such as the null string of many rows, leaves the timetable
    // without changes.
    TimetableExtras &extras = request.schedule.Extras;
    if (setup == u"moved"_s) {
        // "Ч вт 1" moved to Wednesday's fourth row.
        LessonChange cancelled = at(Tuesday, 1);
        cancelled.id = 1;
        cancelled.cancelled = true;
        cancelled.madeFor = u"Ч вт 1"_s;
        // The two halves of a move refer to each other by id: change 1 holds 2 and change 2 holds
        // 1. Both links must be kept in step with the ids.
        cancelled.move = 2;
        LessonChange given = at(Wednesday, 4);
        given.id = 2;
        // The receiving row has no timetable lesson, so subject, kind and room are all written
        // out.
        given.subject = u"Ч вт 1"_s;
        given.kind = u"лекция"_s;
        given.room = u"101"_s;
        given.move = 1;
        extras.changes << cancelled << given;
    } else if (setup == u"room"_s) {
        // Sets the room alone; the subject and kind still come from the timetable.
        LessonChange room = at(Tuesday, 1);
        room.id = 1;
        room.room = u"202"_s;
        room.madeFor = u"Ч вт 1"_s;
        extras.changes << room;
    } else if (setup == u"added"_s) {
        // Row 3 is free on Tuesday, so this is a lesson of its own, with neither a madeFor nor a
        // move.
        LessonChange added = at(Tuesday, 3);
        added.id = 1;
        added.subject = u"Доп"_s;
        added.kind = u"упр"_s;
        added.room = u"7"_s;
        extras.changes << added;
    }
}

QString describe(const LessonChange &change)
{
    QString text = change.date.toString(Qt::ISODate) + u'/' + QString::number(change.row);
    // The order of this list is the order in the expected strings. A field that is not set is
    // skipped, which tells "unchanged" apart from a room taken away, printed as "room=-".
    for (const auto &[name, value] : {std::pair(u"subject"_s, change.subject),
             std::pair(u"kind"_s, change.kind), std::pair(u"room"_s, change.room),
             std::pair(u"start"_s, change.start), std::pair(u"teacher"_s, change.teacher)})
        if (value)
            text += u' ' + name + u'=' + *value;
    return text;
}

// The changes as lines: "change DATE/ROW field=value…", "cancel DATE/ROW",
// "move DATE/ROW -> DATE/ROW field=value…", "restore #ID".
QStringList describe(const TakenBack &back)
{
    // The lists are compared in order: removals first, then changes, then moves, whatever order
    // the events were handed in. Homework is not printed, so task() checks it directly.
    QStringList lines;
    for (const qint64 id : back.changesRemoved)
        lines << u"restore #"_s + QString::number(id);
    for (const LessonChange &change : back.changes)
        lines << (change.cancelled ? u"cancel "_s : u"change "_s) + describe(change);
    // The cancelled half is shown by its place alone; the fields come from the half that was
    // given.
    for (const auto &[cancelled, given] : back.moves)
        lines << u"move "_s + cancelled.date.toString(Qt::ISODate) + u'/' + QString::number(cancelled.row)
                + u" -> "_s + describe(given);
    return lines;
}

// What a calendar program leaves of an event: its wall-clock times in the
// lessons' zone, its title and room.
ics::StoredEvent phoneEvent(
    const QDateTime &start, int minutes, const QString &summary, const QString &location)
{
    // No UID is set here, because takeBack() gets it beside the event.
    ics::StoredEvent event;
    event.start = start;
    // The end may fall on the next date: 23:30 and 120 minutes give 1:30.
    event.end = start.addSecs(qint64(minutes) * 60);
    event.summary = summary;
    event.location = location;
    return event;
}

QDateTime wall(const QDate &date, int hour, int minute)
{
    // UTC serves only as a carrier for the clock figures, free of summer time gaps. They are read
    // as times in the lessons' zone, so 8:40 here is expected back as "start=8:40".
    return QDateTime(date, QTime(hour, minute), Qt::UTC);
}

} // namespace

// Test columns are stored in QVariant, which needs these types known to the meta-object system.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<zlv::ics::StoredEvent>)
Q_DECLARE_METATYPE(zlv::ics::Taken::What)

class TakeBackTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix, so the two must be renamed
    // together.
    void lesson_data();
    void lesson();
    void twoLessonsIntoOneFreeRow_eachARowOfItsOwn();
    void task_data();
    void task();
};

void TakeBackTest::lesson_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<std::optional<ics::StoredEvent>>("now"); // nothing: deleted there
    QTest::addColumn<ics::Taken::What>("what");
    QTest::addColumn<QStringList>("changes");

    using What = ics::Taken::What;
    const QString lesson = u"Ч вт 1"_s;
    // Ten minutes after row 1's 8:30 the lesson keeps its row, so this is a change and not a move.
    // At 90 minutes no end is written.
    QTest::newRow("room and start on its date")
        << QString() << std::optional(phoneEvent(wall(Tuesday, 8, 40), 90, lesson, u"305"_s)) << What::Moved
        << QStringList {u"change 2026-09-08/1 room=305 start=8:40"_s};
    // 120 minutes from 8:30 end at 10:30, and the unusual length makes the start a range.
    QTest::newRow("longer on its date")
        << QString() << std::optional(phoneEvent(wall(Tuesday, 8, 30), 120, lesson, u"101"_s)) << What::Moved
        << QStringList {u"change 2026-09-08/1 start=8:30–10:30"_s};
    // The end, 1:30, belongs to the next date and can't be written as a range within the day. The
    // time lies after the last start, 16:50, so the lesson goes to row 6 though its date is the
    // same.
    QTest::newRow("late, past midnight: its start alone")
        << QString() << std::optional(phoneEvent(wall(Tuesday, 23, 30), 120, lesson, u"101"_s)) << What::Moved
        << QStringList {
               u"move 2026-09-08/1 -> 2026-09-08/6 subject=Ч вт 1 kind=лекция room=101 start=23:30"_s};
    // A null location becomes the explicit value "-", since an unset room would mean the
    // timetable's own.
    QTest::newRow("renamed, room taken away")
        << QString() << std::optional(phoneEvent(wall(Tuesday, 8, 30), 90, u"Физика"_s, QString()))
        << What::Moved << QStringList {u"change 2026-09-08/1 subject=Физика room=-"_s};
    // 13:30 is row 4's own start, so no start is written. The kind is carried over from the
    // timetable, as the event doesn't hold it.
    QTest::newRow("to another date at a free row's start")
        << QString() << std::optional(phoneEvent(wall(Wednesday, 13, 30), 90, lesson, u"101"_s))
        << What::Moved
        << QStringList {u"move 2026-09-08/1 -> 2026-09-09/4 subject=Ч вт 1 kind=лекция room=101"_s};
    // 12:40 is 50 minutes from both 11:50 and 13:30; the tie goes to row 3.
    QTest::newRow("to another date between two free rows: the earlier, with its own start")
        << QString() << std::optional(phoneEvent(wall(Wednesday, 12, 40), 90, lesson, u"101"_s))
        << What::Moved
        << QStringList {
               u"move 2026-09-08/1 -> 2026-09-09/3 subject=Ч вт 1 kind=лекция room=101 start=12:40"_s};
    // Rows 1 and 2 are taken on Wednesday, so row 3 gets the lesson and keeps 8:30 as a start of
    // its own.
    QTest::newRow("onto another lesson's time: the nearest free row")
        << QString() << std::optional(phoneEvent(wall(Wednesday, 8, 30), 90, lesson, u"101"_s)) << What::Moved
        << QStringList {
               u"move 2026-09-08/1 -> 2026-09-09/3 subject=Ч вт 1 kind=лекция room=101 start=8:30"_s};
    // A move can stay within one date: 15:10 is the start of the free row 5.
    QTest::newRow("later the same day, in a free row")
        << QString() << std::optional(phoneEvent(wall(Tuesday, 15, 10), 90, lesson, u"101"_s)) << What::Moved
        << QStringList {u"move 2026-09-08/1 -> 2026-09-08/5 subject=Ч вт 1 kind=лекция room=101"_s};
    // The timetable has no Sunday, so nothing is changed and a reason is given instead.
    QTest::newRow("to a Sunday") << QString()
                                 << std::optional(
                                        phoneEvent(wall(QDate(2026, 9, 13), 8, 30), 90, lesson, u"101"_s))
                                 << What::Refused << QStringList();
    QTest::newRow("deleted") << QString() << std::optional<ics::StoredEvent>() << What::Cancelled
                             << QStringList {u"cancel 2026-09-08/1"_s};

    // Nothing differs from the timetable any more. The restore names the cancelled half, id 1, and
    // the given half is not listed beside it.
    QTest::newRow("moved, then back to its own place")
        << u"moved"_s << std::optional(phoneEvent(wall(Tuesday, 8, 30), 90, lesson, u"101"_s)) << What::Moved
        << QStringList {u"restore #1"_s};
    // Compared with the place it was moved to, only the room is new, yet the move is written out
    // whole from the original place.
    QTest::newRow("moved, then another room where it went")
        << u"moved"_s << std::optional(phoneEvent(wall(Wednesday, 13, 30), 90, lesson, u"305"_s))
        << What::Moved
        << QStringList {u"move 2026-09-08/1 -> 2026-09-09/4 subject=Ч вт 1 kind=лекция room=305"_s};
    // The cancellation goes to Tuesday's row 1, where the timetable has the lesson, and not to
    // Wednesday's row 4.
    QTest::newRow("moved, then deleted: cancelled where it was")
        << u"moved"_s << std::optional<ics::StoredEvent>() << What::Cancelled
        << QStringList {u"cancel 2026-09-08/1"_s};
    // The new change stands for the whole row, so it must repeat the earlier room or that would be
    // lost.
    QTest::newRow("another room for its date, then a start: the room stays")
        << u"room"_s << std::optional(phoneEvent(wall(Tuesday, 8, 40), 90, lesson, u"202"_s)) << What::Moved
        << QStringList {u"change 2026-09-08/1 room=202 start=8:40"_s};
    // With room 101 back the change would say nothing, so it is removed by its id.
    QTest::newRow("another room for its date, then the timetable's again")
        << u"room"_s << std::optional(phoneEvent(wall(Tuesday, 8, 30), 90, lesson, u"101"_s)) << What::Moved
        << QStringList {u"restore #1"_s};
}

void TakeBackTest::lesson()
{
    QFETCH(QString, setup);
    QFETCH(std::optional<ics::StoredEvent>, now);
    QFETCH(ics::Taken::What, what);
    QFETCH(QStringList, changes);
    ics::Request request = twoLessonsADay();
    // Must come before the calendar is built from the request.
    setUp(request, setup);
    const ics::Calendar calendar(request);
    // The UID is that of Tuesday's row 1 in every setup: a moved lesson keeps the UID of its
    // timetable place.
    const ics::TakeBack back
        = ics::takeBack(calendar, {{ics::eventUid(request.timetableId, Tuesday, 1), now}});
    QCOMPARE(back.taken.size(), 1);
    QCOMPARE(back.taken.first().what, what);
    // A reason is expected exactly when the edit was refused.
    QCOMPARE(back.taken.first().why.isEmpty(), what != ics::Taken::What::Refused);
    QCOMPARE(describe(back.changes), changes);
}

void TakeBackTest::twoLessonsIntoOneFreeRow_eachARowOfItsOwn()
{
    ics::Request request = twoLessonsADay();
    setUp(request, u"added"_s);
    const ics::Calendar calendar(request);
    const QString first = ics::eventUid(request.timetableId, Tuesday, 1);
    const QString added = ics::eventUid(request.timetableId, Tuesday, 3);
    // Both events ask for 13:30, the start of row 4. One gets that row; the other goes to row 3,
    // as near as row 5 with 100 minutes either way but earlier, and has to carry 13:30 as its own
    // start.
    const ics::TakeBack back = ics::takeBack(calendar,
        {{first, phoneEvent(wall(Wednesday, 13, 30), 90, u"Ч вт 1"_s, u"101"_s)},
            {added, phoneEvent(wall(Wednesday, 13, 30), 90, u"Доп"_s, u"7"_s)}});
    QCOMPARE(back.taken.size(), 2);
    // The lesson added for its date alone goes, and is added on the other.
    QCOMPARE(describe(back.changes),
        QStringList({u"restore #1"_s, u"change 2026-09-09/3 subject=Доп kind=упр room=7 start=13:30"_s,
            u"move 2026-09-08/1 -> 2026-09-09/4 subject=Ч вт 1 kind=лекция room=101"_s}));
}

void TakeBackTest::task_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("done");
    QTest::addColumn<ics::Taken::What>("what");
    QTest::addColumn<QString>("text"); // empty: removed
    QTest::addColumn<bool>("doneNow");

    using What = ics::Taken::What;
    // A task's title is the subject, a colon and the first line of the text; the description holds
    // the full text. Both must agree with the homework set up in task(), or an untouched field
    // would look edited.
    const QString title = u"Ч вт 1: упр. 5–9"_s;
    const QString text = u"упр. 5–9\nзадача 3"_s;
    QTest::newRow("ticked off") << false << title << text << true << What::Done << text << true;
    // The title still has the old first line, so the edited description has to win.
    QTest::newRow("its text rewritten") << false << title << u"упр. 5–12\nзадача 3"_s << false
                                        << What::Rewritten << u"упр. 5–12\nзадача 3"_s << false;
    // The subject prefix is cut off and the rest replaces the first line; "задача 3" stays.
    QTest::newRow("its title rewritten")
        << false << u"Ч вт 1: упр. 1"_s << text << false << What::Rewritten << u"упр. 1\nзадача 3"_s << false;
    // Without the "Ч вт 1: " prefix the whole title becomes the first line.
    QTest::newRow("its title rewritten without the subject")
        << false << u"прочитать §4"_s << text << false << What::Rewritten << u"прочитать §4\nзадача 3"_s
        << false;
    // The empty strings are never compared, as task() returns early for a deletion.
    QTest::newRow("deleted") << true << QString() << QString() << false << What::Removed << QString()
                             << false;
}

void TakeBackTest::task()
{
    QFETCH(bool, deleted);
    QFETCH(QString, summary);
    QFETCH(QString, description);
    QFETCH(bool, done);
    QFETCH(ics::Taken::What, what);
    QFETCH(QString, text);
    QFETCH(bool, doneNow);
    ics::Request request = twoLessonsADay();
    Homework homework;
    // The id by which the deletion is expected to name this homework.
    homework.id = 7;
    homework.date = Tuesday;
    homework.row = 1;
    homework.subject = u"Ч вт 1"_s;
    homework.text = u"упр. 5–9\nзадача 3"_s;
    request.schedule.Extras.homework << homework;
    const ics::Calendar calendar(request);
    // Makes sure that first() below has a task to return.
    QCOMPARE(calendar.tasks().size(), 1);

    // Left without a value, this tells takeBack() that the task was deleted.
    std::optional<ics::StoredEvent> now;
    if (!deleted) {
        now.emplace();
        now->task = true;
        now->summary = summary;
        now->description = description;
        now->done = done;
    }
    const ics::TakeBack back = ics::takeBack(calendar, {{calendar.tasks().first().uid, now}});
    QCOMPARE(back.taken.first().what, what);
    // A deletion gives an id and no rewritten homework, so the checks after this block would have
    // no entry to read.
    if (deleted) {
        QCOMPARE(back.changes.homeworkRemoved, QList<qint64>({7}));
        QVERIFY(back.changes.homework.isEmpty());
        return;
    }
    QCOMPARE(back.changes.homework.size(), 1);
    const Homework &taken = back.changes.homework.first();
    QCOMPARE(taken.text, text);
    QCOMPARE(taken.done, doneNow);
    // An edit of text or state must leave the homework at its lesson.
    QCOMPARE(std::pair(taken.date, taken.row), std::pair(Tuesday, 1));
    // Editing a task must not touch the lessons or remove homework.
    QVERIFY(back.changes.changes.isEmpty() && back.changes.homeworkRemoved.isEmpty());
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TakeBackTest)
#include "tst_takeback.moc"
