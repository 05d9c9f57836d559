// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/nownext.h"
#include "domain/reminders.h"
#include "domain/weekparity.h"

#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>

#include <ctime>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Checks the code that turns a schedule, a date and a clock time into the running and the next
// lesson, the tray hint and the reminders. The shared helpers build one Wednesday timetable, and
// planFor makes a DayPlan of it, which goes with an explicit time to nowAndNext, trayHintLines or
// LessonReminders::due. Because the time is passed in, the results do not hang on the real clock.
// LessonReminders remembers what it has announced, so a test that reuses one object depends on the
// order of its calls.
const QDate kWednesday(2024, 1, 10);
const QString kLongSubject = u"Теоретические основы электротехники"_s; // 35 characters
// The first 29 characters and an ellipsis, 30 in all: the form a longer subject takes in the hint.
const QString kCut = u"Теоретические основы электрот…"_s;

// Wednesday in both weeks: lessons 1 to 3, a free row, a row whose start is
// no time and a long subject without a room.
Schedule wednesday()
{
    struct Row
    {
        const char16_t *start;
        TPara lesson;
    };
    // At 90 minutes a lesson these run 8:30 to 10:00, 10:10 to 11:40, 11:50 to 13:20 and 15:10 to
    // 16:40. Hours and minutes may be parted by a dot or a colon. A dash stands for no subject,
    // kind or room, even with spaces around it.
    const Row rows[] = {
        {u"8:30", {u"Математика"_s, u"лекция"_s, u"101"_s}},
        {u"10.10", {u"Физика"_s, u"лекция"_s, u"418"_s}},
        {u"11:50", {u"Английский язык"_s, u"-"_s, u"214"_s}},
        {u"13:30", {u"-"_s, u"лекция"_s, u"300"_s}},
        {u"---", {u"Химия"_s, u"лаб."_s, u"5"_s}},
        {u"15:10", {kLongSubject, u""_s, u" - "_s}},
    };
    Schedule schedule;
    // Lessons count from 1 and the arrays from 0, so the table needs at least LessonCount rows.
    // Both parities get the same lesson, so a test need not know which week its date falls in.
    for (int number = 1; number <= LessonCount; ++number) {
        schedule.StartTimes[number - 1] = QString::fromUtf16(rows[number - 1].start);
        for (int parity = 1; parity <= ParityCount; ++parity)
            schedule.Timetable.at(parity, kWednesday.dayOfWeek(), number) = rows[number - 1].lesson;
    }
    return schedule;
}

// The empty calendar sets no term and no replacements, so day and parity follow from the date
// alone.
DayPlan plan(const QDate &date = kWednesday, const Schedule &schedule = wednesday())
{
    return planFor(date, schedule, LessonCount, {});
}

QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(kWednesday, QTime(hour, minute, second));
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table for the slot of the same
// name, which then runs once per row and reads its columns with QFETCH.
class NowNextTest : public QObject
{
    Q_OBJECT

private slots:
    void nowAndNext_data();
    void nowAndNext();
    void trayHint_data();
    void trayHint();
    void trayHint_namesTheDayOff();
    void trayHint_showsMarkupAsTyped();
    void termDays_hintAndReminders();
    void shortSubject_data();
    void shortSubject();
    void due_data();
    void due();
    void due_eachLessonOnceADay();
    void range_countsWithItsOwnEnd();
    void texts_data();
    void texts();
    void texts_controlCharactersBecomeSpaces();
    void startSkippedByTheClock_isTheFirstMinuteThatExists();
};

void NowNextTest::nowAndNext_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("current"); // row number, 0 none
    QTest::addColumn<int>("next");

    // A lesson includes its first second and excludes its end: lesson 1 is on at 8:30 and at
    // 9:59:59, but no longer at 10:00.
    QTest::newRow("before the first") << 90 << at(8, 29, 59) << 0 << 1;
    QTest::newRow("first minute") << 90 << at(8, 30) << 1 << 2;
    QTest::newRow("last minute") << 90 << at(9, 59, 59) << 1 << 2;
    QTest::newRow("one minute after") << 90 << at(10, 0) << 0 << 2;
    // 13:45 lies in the slot of row 4, which has no subject. Row 5 has no usable start, so the
    // next lesson is 6.
    QTest::newRow("free row is no lesson") << 90 << at(13, 45) << 0 << 6;
    QTest::newRow("after the last") << 90 << at(16, 40) << 0 << 0;
    QTest::newRow("short lesson") << 10 << at(8, 40) << 0 << 2;
    // With 120 minutes lesson 2 lasts until 12:10 and lesson 3 begins at 11:50, so both cover
    // 12:00. The later start wins.
    QTest::newRow("overlap: the later one is on") << 120 << at(12, 0) << 3 << 6;
    QTest::newRow("another day") << 90 << QDateTime(kWednesday.addDays(1), QTime(8, 45)) << 0 << 0;
}

void NowNextTest::nowAndNext()
{
    QFETCH(int, length);
    QFETCH(QDateTime, now);
    QFETCH(int, current);
    QFETCH(int, next);

    // The namespace must be spelled out: inside this class the plain name finds the test slot
    // instead.
    const NowAndNext found = zlv::nowAndNext(plan(), length, now);
    // Row numbers start at 1, which leaves 0 free to mean that no lesson was found.
    QCOMPARE(found.current ? found.current->row.number : 0, current);
    QCOMPARE(found.next ? found.next->row.number : 0, next);
    if (found.current)
        QCOMPARE(found.current->start.secsTo(found.current->end), length * 60);
}

void NowNextTest::trayHint_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("after"); // the lines after the week's type

    // Physics starts at 10:10, and 90 minutes later is 11:40, the end shown in the hint.
    QTest::newRow("on, and next") << kWednesday << at(10, 30)
                                  << QStringList {u"Сейчас: 2. Физика, ауд. 418, до 11:40"_s,
                                         u"Далее: 3. Английский язык в 11:50, ауд. 214"_s};
    // Lesson 3 ended at 13:20. Row 6 has a dash for its room, so the line stops after the time.
    QTest::newRow("in a break, next")
        << kWednesday << at(13, 25) << QStringList {u"Далее: 6. "_s + kCut + u" в 15:10"_s};
    QTest::newRow("the last on") << kWednesday << at(15, 10)
                                 << QStringList {u"Сейчас: 6. "_s + kCut + u", до 16:40"_s,
                                        u"Сегодня занятий больше нет"_s};
    QTest::newRow("evening") << kWednesday << at(20, 0) << QStringList {u"Сегодня занятий больше нет"_s};
    // A day that had no lessons is not told that they are over.
    QTest::newRow("Sunday") << QDate(2024, 1, 14) << QDateTime(QDate(2024, 1, 14), QTime(10, 0))
                            << QStringList {u"Сегодня выходной"_s};
    // A Thursday, for which the schedule holds nothing. The wording differs from Sunday's, which
    // is a day off by itself.
    QTest::newRow("a weekday without lessons")
        << QDate(2024, 1, 11) << QDateTime(QDate(2024, 1, 11), QTime(7, 0))
        << QStringList {u"Сегодня занятий нет"_s};
}

// A day off by replacement is named by its holiday, or by the replacement.
void NowNextTest::trayHint_namesTheDayOff()
{
    StudyCalendar calendar;
    for (const QDate &date : {QDate(2024, 2, 23), QDate(2024, 2, 22)}) {
        Replacement dayOff;
        dayOff.Date = date;
        dayOff.DayCode = Replacement::DayOff;
        dayOff.ParityCode = 1;
        calendar.replacements[date] = dayOff;
    }
    // The reason for a free day is the last line of the hint, so the title and the week's type
    // need no mention here.
    const auto hint = [&](const QDate &date) {
        return trayHintLines(
            planFor(date, wednesday(), LessonCount, calendar), 90, QDateTime(date, QTime(9, 0)))
            .last();
    };
    QCOMPARE(hint(QDate(2024, 2, 23)), u"23 февраля — День защитника Отечества"_s);
    QCOMPARE(hint(QDate(2024, 2, 22)), u"Выходной по календарю переносов и праздников"_s);
}

void NowNextTest::trayHint()
{
    QFETCH(QDate, date);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, after);

    const DayPlan today = plan(date);
    // The parity word is taken from the plan itself, so the table rows list just the lines that
    // follow it.
    const QStringList expected
        = QStringList {u"Расписание"_s, QString::fromUtf16(parityWord(today.parity))} + after;
    QCOMPARE(trayHintLines(today, 90, now), expected);
}

void NowNextTest::trayHint_showsMarkupAsTyped()
{
    Schedule schedule = wednesday();
    // Wednesday's lesson 2 is changed in both parities, so the plan picks it up whichever week the
    // date is in.
    schedule.Timetable.at(1, 3, 2).Subject = u"<b>Химия</b>"_s;
    schedule.Timetable.at(2, 3, 2).Subject = u"<b>Химия</b>"_s;
    const QStringList lines = trayHintLines(plan(kWednesday, schedule), 90, at(10, 30));
    // Index 2 is the first line after the title and the week's type. value() gives an empty string
    // for a short list, so a missing line fails the comparison instead of stopping the program.
    QCOMPARE(lines.value(2), u"Сейчас: 2. <b>Химия</b>, ауд. 418, до 11:40"_s);
    // A tooltip takes rich text only from what its first line looks like.
    QVERIFY(!Qt::mightBeRichText(lines.join(u'\n')));
}

void NowNextTest::shortSubject_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("shown");

    // 30 characters is the longest subject shown whole; at 31 the text is cut to 29 and the
    // ellipsis added. Spaces at the ends are dropped.
    const QString thirty = kLongSubject.left(30);
    QTest::newRow("short") << u" Физика "_s << u"Физика"_s;
    QTest::newRow("30 kept") << thirty << thirty;
    QTest::newRow("31 cut") << kLongSubject.left(31) << kCut;
}

void NowNextTest::shortSubject()
{
    QFETCH(QString, subject);
    QFETCH(QString, shown);
    QCOMPARE(zlv::shortSubject(subject), shown);
}

void NowNextTest::due_data()
{
    QTest::addColumn<int>("minutesBefore");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<int>>("due"); // row and minutes left, in pairs

    // A reminder is due from the chosen minutes before the start until just before the start
    // itself: for 10:10 and 5 minutes, from 10:05:00 to 10:09:59.
    QTest::newRow("at the reminder time") << 5 << at(10, 5) << QList<int> {2, 5};
    QTest::newRow("a second early") << 5 << at(10, 4, 59) << QList<int> {};
    // Minutes left are rounded up: 2 minutes 30 seconds count as 3, and one second counts as 1, so
    // a due reminder does not say 0.
    QTest::newRow("started late") << 5 << at(10, 7, 30) << QList<int> {2, 3};
    QTest::newRow("a second before the start") << 5 << at(10, 9, 59) << QList<int> {2, 1};
    QTest::newRow("lesson begun") << 5 << at(10, 10) << QList<int> {};
    QTest::newRow("15 minutes") << 15 << at(8, 15) << QList<int> {1, 15};
    // Zero minutes switches reminders off, even though lesson 2 is three minutes away.
    QTest::newRow("off") << 0 << at(10, 7) << QList<int> {};
    QTest::newRow("free row") << 5 << at(13, 27) << QList<int> {};
    QTest::newRow("long subject") << 15 << at(14, 56) << QList<int> {6, 14};
}

void NowNextTest::due()
{
    QFETCH(int, minutesBefore);
    QFETCH(QDateTime, now);
    QFETCH(QList<int>, due);

    // A new object for each row, since one that had already announced the lesson would stay
    // silent.
    LessonReminders reminders;
    QList<int> found;
    for (const Reminder &reminder : reminders.due(plan(), minutesBefore, now))
        found << reminder.number << reminder.minutesLeft;
    QCOMPARE(found, due);
}

// A start time typed as a range: the lesson is on until its own end,
// whatever the lesson length, and is announced like any other.
void NowNextTest::range_countsWithItsOwnEnd()
{
    Schedule schedule = wednesday();
    schedule.StartTimes[2] = u"11.50 – 13.20"_s; // lesson 3
    schedule.StartTimes[5] = u"15:10-15:40"_s; // lesson 6, shorter than the length
    const DayPlan day = plan(kWednesday, schedule);

    // At 45 minutes lesson 3 would end at 12:35. It is still on at 13:19 because the typed range
    // ends at 13:20.
    const NowAndNext on = zlv::nowAndNext(day, 45, at(13, 19));
    QVERIFY(on.current);
    QCOMPARE(on.current->row.number, 3);
    QCOMPARE(on.current->end, at(13, 20));
    QVERIFY(!zlv::nowAndNext(day, 45, at(13, 20)).current);
    // The range also shortens a lesson: 90 minutes would reach 16:40, but lesson 6 ends at 15:40.
    QVERIFY(!zlv::nowAndNext(day, 90, at(15, 40)).current);
    QCOMPARE(trayHintLines(day, 45, at(13, 0)).mid(2),
        (QStringList {
            u"Сейчас: 3. Английский язык, ауд. 214, до 13:20"_s, u"Далее: 6. "_s + kCut + u" в 15:10"_s}));

    LessonReminders reminders;
    const QList<Reminder> due = reminders.due(day, 10, at(11, 40));
    QCOMPARE(due.size(), 1);
    QCOMPARE(due[0].number, 3);
    // The text gives the start of the range alone, written with a colon, and leaves out the kind
    // because it is a dash.
    QCOMPARE(due[0].body, u"3-я пара в 11:50, ауд. 214"_s);
}

void NowNextTest::due_eachLessonOnceADay()
{
    // One object serves all the calls below, so each result depends on what the earlier calls
    // announced.
    LessonReminders reminders;
    QCOMPARE(reminders.due(plan(), 10, at(10, 0)).size(), 1);
    QVERIFY(reminders.due(plan(), 10, at(10, 1)).isEmpty());
    QVERIFY(reminders.due(plan(), 5, at(10, 6)).isEmpty()); // a shorter notice after the first
    QCOMPARE(reminders.due(plan(), 10, at(11, 41)).size(), 1); // the next lesson

    // Lesson 3 was just announced for 11:50. With a new start of 12:00 it counts as a new event
    // and is announced again.
    Schedule moved = wednesday();
    moved.StartTimes[2] = u"12:00"_s;
    QCOMPARE(reminders.due(plan(kWednesday, moved), 10, at(11, 55)).size(), 1);

    // The same lesson at the same time a week later is due again, so the date is part of what is
    // remembered.
    const QDate nextWeek = kWednesday.addDays(7);
    QCOMPARE(reminders.due(plan(nextWeek), 10, QDateTime(nextWeek, QTime(10, 0))).size(), 1);
}

void NowNextTest::texts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minutesLeft");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");

    QTest::newRow("all parts") << 2 << 5 << u"Через 5 минут: Физика"_s
                               << u"2-я пара в 10:10, лекция, ауд. 418"_s;
    QTest::newRow("no kind") << 3 << 1 << u"Через 1 минуту: Английский язык"_s
                             << u"3-я пара в 11:50, ауд. 214"_s;
    // The summary keeps the long subject whole, unlike the tray hint. Empty kind and dashed room
    // both vanish without leaving a comma.
    QTest::newRow("no kind, no room")
        << 6 << 3 << u"Через 3 минуты: "_s + kLongSubject << u"6-я пара в 15:10"_s;
    // Russian picks the word by the last digit, except for 11 to 14: 21 takes the form of 1 and 24
    // that of 4, while 11 and 12 take the form of 5.
    QTest::newRow("11") << 1 << 11 << u"Через 11 минут: Математика"_s
                        << u"1-я пара в 8:30, лекция, ауд. 101"_s;
    QTest::newRow("12") << 1 << 12 << u"Через 12 минут: Математика"_s
                        << u"1-я пара в 8:30, лекция, ауд. 101"_s;
    QTest::newRow("21") << 1 << 21 << u"Через 21 минуту: Математика"_s
                        << u"1-я пара в 8:30, лекция, ауд. 101"_s;
    QTest::newRow("24") << 1 << 24 << u"Через 24 минуты: Математика"_s
                        << u"1-я пара в 8:30, лекция, ауд. 101"_s;
}

void NowNextTest::texts()
{
    QFETCH(int, row);
    QFETCH(int, minutesLeft);
    QFETCH(QString, summary);
    QFETCH(QString, body);

    // The plan keeps free rows, so lesson 6 is at index 5. The row is copied because the plan is
    // gone after this statement.
    const PlannedRow planned = plan().rows.at(row - 1);
    QCOMPARE(reminderSummary(minutesLeft, planned.lesson.Subject), summary);
    QCOMPARE(reminderBody(planned), body);
}

void NowNextTest::termDays_hintAndReminders()
{
    // Wednesday is moved to Tuesday's plan of the other week, which is empty; the
    // next Wednesday is a day off; the term ends before the third.
    StudyCalendar calendar;
    // The last day of the term is 13 days on, so the Wednesday after 7 days lies inside it and the
    // one after 14 days outside.
    calendar.term = {kWednesday.addDays(-30), kWednesday.addDays(13)};
    // Parity is 1 or 2, so 3 - parity gives the other week.
    const int parity = parityOn(kWednesday, {});
    calendar.replacements[kWednesday] = {kWednesday, 2, quint16(3 - parity)};
    calendar.replacements[kWednesday.addDays(7)] = {kWednesday.addDays(7), Replacement::DayOff, 1};
    Schedule schedule = wednesday();
    // The only lesson outside Wednesday. Finding it in the plan shows that day and parity both
    // came from the replacement.
    schedule.Timetable.at(3 - parity, 2, 1) = {u"Химия"_s, u"лаб."_s, u"5"_s};

    const DayPlan moved = planFor(kWednesday, schedule, LessonCount, calendar);
    // The second line names the parity that is followed, and the third tells both that one and the
    // calendar's.
    QCOMPARE(trayHintLines(moved, 90, at(8, 40)),
        (QStringList {u"Расписание"_s, QString::fromUtf16(parityWord(3 - parity)),
            u"Перенос: по расписанию вторника, "_s + QString::fromUtf16(parityWord(3 - parity))
                + u"; по календарю — "_s + QString::fromUtf16(parityWord(parity)),
            u"Сейчас: 1. Химия, ауд. 5, до 10:00"_s, u"Сегодня занятий больше нет"_s}));
    LessonReminders reminders;
    QCOMPARE(reminders.due(moved, 15, at(8, 20)).size(), 1);

    for (const int days : {7, 14}) {
        const QDate date = kWednesday.addDays(days);
        const DayPlan off = planFor(date, schedule, LessonCount, calendar);
        QVERIFY(off.rows.isEmpty());
        const QDateTime morning(date, QTime(8, 20));
        QVERIFY(reminders.due(off, 15, morning).isEmpty());
        // Outside the term the second line says holidays in place of the parity. A day off within
        // the term keeps the parity.
        QCOMPARE(trayHintLines(off, 90, morning).at(1),
            days == 14 ? u"Каникулы"_s : QString::fromUtf16(parityWord(parityOn(date, {}))));
    }
    QCOMPARE(trayHintLines(planFor(kWednesday.addDays(14), schedule, LessonCount, calendar), 90, at(8, 20)),
        (QStringList {u"Расписание"_s, u"Каникулы"_s}));
}

void NowNextTest::texts_controlCharactersBecomeSpaces()
{
    // A NUL would cut the notification short; a line break has no place in it.
    Schedule schedule = wednesday();
    // Parity 1 alone is changed, so kWednesday must fall in that week. The last string is built in
    // pieces because a hex escape takes in every hex digit after it: 7F followed by 18 would be
    // read as one character.
    schedule.Timetable.at(1, kWednesday.dayOfWeek(), 2)
        = {u"Физ"_s + QChar(0) + u"ика\r\n2"_s, u"лек\tция"_s, u"4\x01"_s + QChar(0x7F) + u"18"_s};
    const PlannedRow row = plan(kWednesday, schedule).rows.at(1);
    // Each control character becomes one space, so CR LF leaves two.
    QCOMPARE(reminderSummary(5, row.lesson.Subject), u"Через 5 минут: Физ ика  2"_s);
    QCOMPARE(reminderBody(row), u"2-я пара в 10:10, лек ция, ауд. 4  18"_s);
}

void NowNextTest::startSkippedByTheClock_isTheFirstMinuteThatExists()
{
    // Cairo's clocks go from 0:00 to 1:00 on Friday 26 April 2024.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Africa/Cairo");
    // The C library reads TZ again here; without this call local times could still follow the old
    // zone.
    tzset();
    // A failed check or a skip returns early, so the zone is put back by the guard and not by a
    // last statement.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", zone);
        tzset();
    });
    const QDate friday(2024, 4, 26);
    // 0:30 does not exist on this day. If it is valid, the zone data lacks the change and the test
    // would prove nothing.
    if (QDateTime(friday, QTime(0, 30)).isValid())
        QSKIP("this system's time zone data has no clock change in Cairo on 26 April 2024");

    Schedule schedule;
    schedule.StartTimes[0] = u"0:30"_s;
    for (int parity = 1; parity <= ParityCount; ++parity)
        schedule.Timetable.at(parity, friday.dayOfWeek(), 1) = {u"Физика"_s, u"лекция"_s, u"418"_s};
    const DayPlan day = plan(friday, schedule);
    const QDateTime oneOClock(friday, QTime(1, 0));
    QCOMPARE(lessonStart(friday, QTime(0, 30)), oneOClock);

    LessonReminders reminders;
    // The wall clock shows 65 minutes until 1:00, but the skipped hour leaves 5. The plan is
    // Friday's while the time is still Thursday.
    const QDateTime thursdayNight(friday.addDays(-1), QTime(23, 55));
    const QList<Reminder> due = reminders.due(day, 10, thursdayNight);
    QCOMPARE(due.size(), 1);
    QCOMPARE(due[0].minutesLeft, 5);
    QCOMPARE(due[0].start, oneOClock);
    const NowAndNext on = zlv::nowAndNext(day, 90, oneOClock.addSecs(600));
    QVERIFY(on.current);
    QCOMPARE(on.current->start, oneOClock);
}

// Runs with a core application and no display; the class lives in a source file, so its moc output
// is included below.
QTEST_GUILESS_MAIN(NowNextTest)
#include "tst_nownext.moc"
