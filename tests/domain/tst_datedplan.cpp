// SPDX-License-Identifier: GPL-3.0-or-later
// What falls on a date of a spring term: lessons in some weeks only, a
// teacher per lesson, and changes for one date, as planFor merges them.

#include "domain/changes.h"
#include "domain/dayplan.h"
#include "domain/homework.h"
#include "domain/nownext.h"
#include "domain/reminders.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The spring term of 2027 from Monday 8 February, its first week a
// numerator week; 23 February (a Tuesday) off, Saturday 20 March on
// Monday's numerator plan.
StudyCalendar springTerm()
{
    StudyCalendar calendar(WeekAnchor {QDate(2027, 2, 8), 1});
    calendar.term = {QDate(2027, 2, 8), QDate(2027, 6, 30)};
    calendar.replacements[QDate(2027, 2, 23)] = {QDate(2027, 2, 23), Replacement::DayOff, 0};
    calendar.replacements[QDate(2027, 3, 20)] = {QDate(2027, 3, 20), 1, 1};
    return calendar;
}

LessonChange change(const QDate &date, int row, const QString &madeFor)
{
    LessonChange c;
    c.date = date;
    c.row = row;
    c.madeFor = madeFor;
    return c;
}

// Every weekday's rows 1 to 4 hold a lesson in both weeks ("Пн1" .. "Сб4"),
// rows 5 and 6 none; lessons start at 8:30, 10:10, ...
Schedule springSchedule()
{
    Schedule schedule;
    const QString starts[] = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    for (int row = 1; row <= LessonCount; ++row)
        schedule.StartTimes[row - 1] = starts[row - 1];
    const QString days[] = {u"Пн"_s, u"Вт"_s, u"Ср"_s, u"Чт"_s, u"Пт"_s, u"Сб"_s};
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int row = 1; row <= LessonCount; ++row)
                schedule.Timetable.at(parity, day, row) = row <= 4
                    ? TPara {days[day - 1] + QString::number(row), u"лекция"_s,
                        u"10"_s + QString::number(row)}
                    : TPara {u"-"_s, u"-"_s, u"-"_s};
    TimetableExtras &extras = schedule.Extras;
    // Thursday's first numerator lecture runs in weeks 1 to 8 only; Monday's has a teacher.
    extras.details[{1, 4, 1}] = {QString(), *LessonWeeks::parse(u"1–8"_s)};
    extras.details[{1, 1, 1}] = {u"Иванов И. И."_s, LessonWeeks()};
    LessonChange cancelled = change(QDate(2027, 2, 25), 2, u"Чт2"_s);
    cancelled.id = 1;
    cancelled.cancelled = true;
    LessonChange room = change(QDate(2027, 2, 26), 1, u"Пт1"_s);
    room.id = 2;
    room.room = u"305"_s;
    // Wednesday's third lesson of 24 February goes to Saturday 27 February, row 5.
    LessonChange from = change(QDate(2027, 2, 24), 3, u"Ср3"_s);
    from.id = 3;
    from.cancelled = true;
    from.move = 4;
    LessonChange to = change(QDate(2027, 2, 27), 5, QString());
    to.id = 4;
    to.subject = u"Ср3"_s;
    to.kind = u"лекция"_s;
    to.room = u"103"_s;
    to.move = 3;
    LessonChange added = change(QDate(2027, 2, 22), 6, QString());
    added.id = 5;
    added.subject = u"Консультация"_s;
    added.start = u"18:00"_s;
    // Made before the timetable was edited: row 4 of 1 March held another lesson.
    LessonChange stale = change(QDate(2027, 3, 1), 4, u"Старое"_s);
    stale.id = 6;
    stale.cancelled = true;
    extras.changes = {cancelled, room, from, to, added, stale};
    return schedule;
}

} // namespace

class DatedPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
    void staleChange_isNeverApplied_andListedAsSuch();
    void nowNextAndReminders_followTheChanges();
    void changesMadeFromAPlan();
    void homework_followsItsLesson();
};

void DatedPlanTest::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("subject"); // as the cell shows it; empty: no lesson
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("note"); // what the tooltip says

    QTest::newRow("weeks 1–8, in week 3") << QDate(2027, 2, 25) << 1 << u"Чт1 (1–8 нед.)"_s << u"101"_s
                                          << u"8:30"_s << QString() << u"Недели: 1–8"_s;
    QTest::newRow("weeks 1–8, in week 9")
        << QDate(2027, 4, 8) << 1 << QString() << QString() << u"8:30"_s << QString() << QString();
    QTest::newRow("a cancelled lecture") << QDate(2027, 2, 25) << 2 << u"Отменено: Чт2"_s << u"102"_s
                                         << u"10:10"_s << QString() << u"Отменено на эту дату"_s;
    QTest::newRow("the same lecture a week later")
        << QDate(2027, 3, 4) << 2 << u"Чт2"_s << u"102"_s << u"10:10"_s << QString() << QString();
    QTest::newRow("a room moved for a day") << QDate(2027, 2, 26) << 1 << u"Пт1 (другая ауд.)"_s << u"305"_s
                                            << u"8:30"_s << QString() << u"Аудитория на эту дату: 305"_s;
    QTest::newRow("moved away") << QDate(2027, 2, 24) << 3 << u"Отменено: Ср3"_s << u"103"_s << u"11:50"_s
                                << QString() << u"Перенесено на 27.02.2027, пара 5"_s;
    QTest::newRow("moved here") << QDate(2027, 2, 27) << 5 << u"Ср3 (перенесено)"_s << u"103"_s << u"15:10"_s
                                << QString() << u"Перенесено с 24.02.2027, пара 3"_s;
    QTest::newRow("an extra lesson at its own time")
        << QDate(2027, 2, 22) << 6 << u"Консультация (доп.)"_s << u"-"_s << u"18:00"_s << QString()
        << u"Добавлено на эту дату"_s;
    QTest::newRow("a teacher") << QDate(2027, 2, 22) << 1 << u"Пн1"_s << u"101"_s << u"8:30"_s
                               << u"Иванов И. И."_s << u"Преподаватель: Иванов И. И."_s;
    QTest::newRow("a moved Saturday follows Monday with its teacher")
        << QDate(2027, 3, 20) << 1 << u"Пн1"_s << u"101"_s << u"8:30"_s << u"Иванов И. И."_s
        << u"Преподаватель: Иванов И. И."_s;
}

void DatedPlanTest::dates()
{
    QFETCH(QDate, date);
    QFETCH(int, row);
    QFETCH(QString, subject);
    QFETCH(QString, room);
    QFETCH(QString, start);
    QFETCH(QString, teacher);
    QFETCH(QString, note);

    const DayPlan plan = planFor(date, springSchedule(), LessonCount, springTerm());
    QVERIFY(!plan.isDayOff());
    const PlannedRow *planned = plan.row(row);
    QVERIFY(planned);
    QCOMPARE(planned->isLesson(), !subject.isEmpty() && !subject.startsWith(u"Отменено"_s));
    QCOMPARE(planned->isLesson() || planned->cancelled ? shownSubject(*planned) : QString(), subject);
    if (!subject.isEmpty())
        QCOMPARE(planned->lesson.Room, room);
    QCOMPARE(planned->startText, start);
    QCOMPARE(planned->teacher, teacher);
    QCOMPARE(lessonNote(*planned), note);
    QVERIFY(plan.staleChanges.isEmpty());
}

void DatedPlanTest::staleChange_isNeverApplied_andListedAsSuch()
{
    const Schedule schedule = springSchedule();
    const DayPlan plan = planFor(QDate(2027, 3, 1), schedule, LessonCount, springTerm());
    QVERIFY(plan.row(4)->isLesson());
    QCOMPARE(plan.row(4)->lesson.Subject, u"Пн4"_s);
    QCOMPARE(plan.staleChanges.size(), 1);

    // The move is listed once, by the lesson it takes away.
    const QList<ListedChange> listed = listChanges(schedule, springTerm());
    QCOMPARE(listed.size(), 5);
    QCOMPARE(listed[2].text, u"Перенесено на 27.02.2027, пара 5"_s);
    QVERIFY(!listed.last().applies);
    QCOMPARE(listed.last().text, u"не действует: этого занятия в расписании больше нет"_s);
    for (qsizetype i = 0; i < 4; ++i)
        QVERIFY2(listed[i].applies, qPrintable(listed[i].text));

    // A holiday's day off leaves no lesson for a change of that date.
    Schedule holiday = schedule;
    holiday.Extras.changes = {change(QDate(2027, 2, 23), 1, u"Вт1"_s)};
    holiday.Extras.changes[0].cancelled = true;
    QCOMPARE(listChanges(holiday, springTerm()).first().text, u"не действует: этот день выходной"_s);
}

void DatedPlanTest::nowNextAndReminders_followTheChanges()
{
    // Thursday 25 February: the second lesson is cancelled, none is on at 10:30.
    const DayPlan thursday = planFor(QDate(2027, 2, 25), springSchedule(), LessonCount, springTerm());
    const NowAndNext at1030 = nowAndNext(thursday, 90, QDateTime(QDate(2027, 2, 25), QTime(10, 30)));
    QVERIFY(!at1030.current);
    QCOMPARE(at1030.next->row.number, 3);
    LessonReminders reminders;
    QVERIFY(reminders.due(thursday, 10, QDateTime(QDate(2027, 2, 25), QTime(10, 5))).isEmpty());

    // In week 9 Thursday's first lesson does not exist: no reminder before it.
    const DayPlan week9 = planFor(QDate(2027, 4, 8), springSchedule(), LessonCount, springTerm());
    QVERIFY(reminders.due(week9, 10, QDateTime(QDate(2027, 4, 8), QTime(8, 25))).isEmpty());

    // The extra lesson at its own time is reminded, with the teacher of Monday's first in its row.
    const DayPlan monday = planFor(QDate(2027, 2, 22), springSchedule(), LessonCount, springTerm());
    const QList<Reminder> due = reminders.due(monday, 10, QDateTime(QDate(2027, 2, 22), QTime(17, 55)));
    QCOMPARE(due.size(), 1);
    QCOMPARE(due[0].summary, u"Через 5 минут: Консультация"_s);
    QCOMPARE(reminders.due(monday, 10, QDateTime(QDate(2027, 2, 22), QTime(8, 25))).first().body,
        u"1-я пара в 8:30, лекция, ауд. 101, Иванов И. И."_s);
}

void DatedPlanTest::changesMadeFromAPlan()
{
    const Schedule schedule = springSchedule();
    const DayPlan friday = planFor(QDate(2027, 3, 5), schedule, LessonCount, springTerm());
    QCOMPARE(whyNoLesson(friday, 5), u"05.03.2027 в паре 5 занятия нет."_s);
    QVERIFY(whyNoLesson(friday, 1).isEmpty());

    const LessonChange cancelled = cancellation(friday, 1);
    QVERIFY(cancelled.cancelled);
    QCOMPARE(cancelled.madeFor, u"Пт1"_s);
    QCOMPARE(kindOf(cancelled), ChangeKind::Cancelled);
    const LessonChange added = changeOf(friday, 5, {u"Доп"_s, {}, {}, {}, {}});
    QVERIFY(added.madeFor.isEmpty());
    QCOMPARE(kindOf(added), ChangeKind::Added);
    QCOMPARE(kindOf(changeOf(friday, 1, {{}, {}, u"7"_s, {}, {}})), ChangeKind::Room);
    QCOMPARE(kindOf(changeOf(friday, 1, {{}, {}, {}, u"9:00"_s, {}})), ChangeKind::Moved);

    const DayPlan saturday = planFor(QDate(2027, 3, 6), schedule, LessonCount, springTerm());
    const Move move = moveOf(friday, 2, saturday, 6);
    QCOMPARE(move.cancelled.madeFor, u"Пт2"_s);
    QCOMPARE(move.given.subject, std::optional(u"Пт2"_s));
    QCOMPARE(move.given.room, std::optional(u"102"_s));
    QVERIFY(move.given.madeFor.isEmpty());

    const DayPlan holiday = planFor(QDate(2027, 2, 23), schedule, LessonCount, springTerm());
    QCOMPARE(whyNoRow(holiday, 1), u"23.02.2027 — выходной."_s);
    const DayPlan summer = planFor(QDate(2027, 7, 5), schedule, LessonCount, springTerm());
    QCOMPARE(whyNoRow(summer, 1), u"05.07.2027 — каникулы."_s);
}

void DatedPlanTest::homework_followsItsLesson()
{
    Schedule schedule = springSchedule();
    const StudyCalendar term = springTerm();
    // Set on Monday 22 February's first lesson, the next such lesson is a
    // fortnight on (numerator Mondays), the Monday between being a denominator one.
    const DayPlan monday = planFor(QDate(2027, 2, 22), schedule, LessonCount, term);
    Homework task = homeworkFor(monday, 1, u"упр. 5–9\nи конспект"_s, false);
    QCOMPARE(task.subject, u"Пн1"_s);
    QCOMPARE(nextLessonOf(monday, 1, schedule, term), (LessonPlace {QDate(2027, 3, 1), 1}));
    // Tuesday 16 February's lesson: Tuesday 23 February is a holiday, so the numerator Tuesday of 2 March.
    const DayPlan tuesday = planFor(QDate(2027, 2, 16), schedule, LessonCount, term);
    QCOMPARE(nextLessonOf(tuesday, 1, schedule, term), (LessonPlace {QDate(2027, 3, 2), 1}));
    // A numerator Thursday's lecture that runs in weeks 1 to 8: from week 5
    // the next is week 7's, after week 7 there is none.
    Schedule analysis = schedule;
    analysis.Timetable.at(1, 4, 1).Subject = u"Матанализ"_s;
    const DayPlan week5 = planFor(QDate(2027, 3, 11), analysis, LessonCount, term);
    QCOMPARE(nextLessonOf(week5, 1, analysis, term), (LessonPlace {QDate(2027, 3, 25), 1}));
    const DayPlan week7 = planFor(QDate(2027, 3, 25), analysis, LessonCount, term);
    QCOMPARE(nextLessonOf(week7, 1, analysis, term), std::nullopt);

    task.id = 7;
    schedule.Extras.homework = {task};
    const DayPlan shown = planFor(QDate(2027, 2, 22), schedule, LessonCount, term);
    QCOMPARE(shown.row(1)->homework->text, task.text);
    QCOMPARE(shownSubject(*shown.row(1)), u"Пн1 (задано)"_s);
    QVERIFY(lessonNote(*shown.row(1)).endsWith(u"Задание: упр. 5–9\nи конспект"_s));
    QCOMPARE(
        reminderBody(*shown.row(1)), u"1-я пара в 8:30, лекция, ауд. 101, Иванов И. И.. Задание: упр. 5–9"_s);
    const QStringList hint = trayHintLines(shown, 90, QDateTime(QDate(2027, 2, 22), QTime(8, 0)));
    QCOMPARE(hint.last(), u"Задано: упр. 5–9"_s);

    // The lesson moved: the homework goes with it; cancelled: it no longer takes place.
    LessonChange from;
    from.id = 20;
    from.date = QDate(2027, 2, 22);
    from.row = 1;
    from.cancelled = true;
    from.madeFor = u"Пн1"_s;
    from.move = 21;
    LessonChange to;
    to.id = 21;
    to.date = QDate(2027, 2, 25);
    to.row = 6;
    to.subject = u"Пн1"_s;
    to.move = 20;
    Schedule moved = schedule;
    moved.Extras.changes << from << to;
    QVERIFY(!planFor(QDate(2027, 2, 22), moved, LessonCount, term).row(1)->homework);
    QCOMPARE(planFor(QDate(2027, 2, 25), moved, LessonCount, term).row(6)->homework->id, 7);
    QList<ListedHomework> listed = listHomework(moved, term, QDate(2027, 2, 1), false);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].where, u"25.02.2027, пара 6 (перенесено)"_s);
    QVERIFY(listed[0].takesPlace);

    Schedule cancelled = schedule;
    from.move = 0;
    cancelled.Extras.changes << from;
    listed = listHomework(cancelled, term, QDate(2027, 2, 1), false);
    QCOMPARE(listed[0].where, u"22.02.2027, пара 1: занятие не состоится"_s);
    QVERIFY(!listed[0].takesPlace);

    // Done ones only when asked for, and none before the day asked from.
    schedule.Extras.homework[0].done = true;
    QVERIFY(listHomework(schedule, term, QDate(2027, 2, 1), false).isEmpty());
    QCOMPARE(listHomework(schedule, term, QDate(2027, 2, 1), true).size(), 1);
    QVERIFY(listHomework(schedule, term, QDate(2027, 2, 23), true).isEmpty());
    QCOMPARE(shownSubject(*planFor(QDate(2027, 2, 22), schedule, LessonCount, term).row(1)),
        u"Пн1 (задание выполнено)"_s);
}

QTEST_APPLESS_MAIN(DatedPlanTest)
#include "tst_datedplan.moc"
