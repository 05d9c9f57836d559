// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/dayplan.h"
#include "domain/studycalendar.h"
#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "support/fakes.h"
#include "support/termfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Checks how a day's plan is built from a schedule and a study calendar, and the small readers
// around it: start times, the lesson test, holiday names and the stored calendar entries. Most
// checks take a table of rows and compare one result per row. The plan checks share a schedule
// whose values are numbered, so a subject such as v130 tells which weekday, row and week type was
// picked. The term checks write a settings file into a sandbox first, read the calendar from it,
// and then plan dates with that calendar.
Q_DECLARE_METATYPE(zlv::WeekAnchor)

class DayPlanTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data by name alone, and runs it
    // once per row of that table. Rename both together, or the fetches find no data.
    void holidayName_ofTheFixedDates_data();
    void holidayName_ofTheFixedDates();
    void parseStartTime_data();
    void parseStartTime();
    void plan_rowsOfTheDateInItsParity_data();
    void plan_rowsOfTheDateInItsParity();
    void plan_lessonOrNot_data();
    void plan_lessonOrNot();
    void tomorrow_nextWeekdayWithTodaysParity_data();
    void tomorrow_nextWeekdayWithTodaysParity();
    void term_eachDateFollowsItsReplacementOrTheTerm_data();
    void term_eachDateFollowsItsReplacementOrTheTerm();
    // Has no table, so it runs once.
    void term_storedEntriesRead();
};

namespace {

// Builds the schedule that the expected subjects are worked out from. A lesson takes three values
// in a row, so its subject is v(108 × (parity - 1) + 18 × (day - 1) + 3 × (row - 1) + 1):
// numerator Friday's first is 72 + 1 = v73. Two weeks of six days by six rows fill 216 values, and
// the start times follow from v217.
Schedule numberedSchedule()
{
    ScheduleValues values;
    const QList<QByteArray> lines = test::numberedScheduleFile().split('\n');
    // Splitting at the line feed leaves one more line-end character on each line, which is chopped
    // off here. A numbered file without it would lose the last digit of every value.
    for (int i = 0; i < ScheduleValueCount; ++i)
        values[i] = QString::fromLatin1(lines[i].chopped(1));
    return Schedule::fromValues(values);
}

} // namespace

void DayPlanTest::parseStartTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time"); // invalid: not read

    // Colon, dot, hyphen and blank all part hours from minutes; a leading zero and outer blanks
    // make no difference.
    for (const QString &text : {u"8:30"_s, u"08:30"_s, u"8.30"_s, u"8-30"_s, u"8 30"_s, u" 8:30\t"_s})
        QTest::newRow(qPrintable(text)) << text << QTime(8, 30);
    QTest::newRow("23:59") << u"23:59"_s << QTime(23, 59);
    QTest::newRow("0:00") << u"0:00"_s << QTime(0, 0);
    // A range gives its start.
    for (const QString &text :
        {u"11:50–13:20"_s, u"11.50-13.20"_s, u"11:50 — 13:20"_s, u" 11 50 - 13 20 "_s, u"11-50-13-20"_s})
        QTest::newRow(qPrintable(text)) << text << QTime(11, 50);
    // A range that is wrong in its second half is refused whole and does not fall back to its
    // start: an end that is missing, incomplete, past 23:59, or not later than the start. Minutes
    // need two digits, and a full-width digit is not taken for a digit.
    for (const QString &text : {u""_s, u"-"_s, u"8"_s, u"830"_s, u"8:3"_s, u"24:00"_s, u"8:60"_s,
             u"8:30:00"_s, u"8::30"_s, u"утро"_s, u"８:30"_s, u"11:50–"_s, u"11:50–13"_s, u"13:20–11:50"_s,
             u"11:50–11:50"_s, u"11:50–24:00"_s, u"11:50–13:20–14:00"_s})
        QTest::newRow(qPrintable(u"not a time: "_s + text)) << text << QTime();
}

void DayPlanTest::parseStartTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    // The namespace is needed: inside the class the plain name finds this test slot, which takes
    // no arguments.
    const std::optional<QTime> read = zlv::parseStartTime(text);
    QCOMPARE(read.has_value(), time.isValid());
    if (read)
        QCOMPARE(*read, time);
    // The end of a range read, and nothing else.
    const std::optional<LessonTimes> times = parseLessonTimes(text);
    // Both readers must accept and refuse the same texts.
    QCOMPARE(times.has_value(), time.isValid());
    // Among the readable rows only the ranges contain "13", and all of them end at 13:20. A new
    // row such as 13:30 would be taken for a range here, so the condition would have to change
    // with it.
    if (times)
        QCOMPARE(times->end, text.contains(u"13"_s) ? std::optional(QTime(13, 20)) : std::nullopt);
}

void DayPlanTest::plan_rowsOfTheDateInItsParity_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("lessonsPerDay");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QStringList>("subjects");

    // The numbered file holds "vN" on line N: numerator Monday lesson 1 is v1,
    // denominator Tuesday lesson 2 is 108 + 18 + 3 + 1 = v130.
    QTest::newRow("Mon 1 Sep 2008, numerator")
        << QDate(2008, 9, 1) << 2 << 1 << QStringList {u"v1"_s, u"v4"_s};
    QTest::newRow("Tue 9 Sep 2008, denominator")
        << QDate(2008, 9, 9) << 3 << 2 << QStringList {u"v127"_s, u"v130"_s, u"v133"_s};
    QTest::newRow("stored 0 shows all six") << QDate(
        2008, 9, 1) << 0 << 1 << QStringList {u"v1"_s, u"v4"_s, u"v7"_s, u"v10"_s, u"v13"_s, u"v16"_s};
    // Six lessons a day are asked for, yet Sunday gives none.
    QTest::newRow("Sunday has no rows") << QDate(2008, 9, 7) << 6 << 1 << QStringList {};
}

void DayPlanTest::plan_rowsOfTheDateInItsParity()
{
    QFETCH(QDate, date);
    QFETCH(int, lessonsPerDay);
    QFETCH(int, parity);
    QFETCH(QStringList, subjects);

    // The empty calendar has no term and no replacements, so the date alone decides.
    const DayPlan plan = planFor(date, numberedSchedule(), lessonsPerDay, {});

    QCOMPARE(plan.parity, parity);
    QStringList shown;
    for (const PlannedRow &row : plan.rows) {
        shown << row.lesson.Subject;
        // Row numbers start at 1, so row 1 shows v217 and row 6 v222, whatever the weekday.
        QCOMPARE(row.startText, u'v' + QString::number(217 + row.number - 1));
    }
    // Comparing whole lists also checks the number of rows and their order.
    QCOMPARE(shown, subjects);
}

void DayPlanTest::plan_lessonOrNot_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("lesson");

    QTest::newRow("subject") << u"Физика"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u"  \t"_s << false;
    QTest::newRow("dash") << u"-"_s << false;
    QTest::newRow("dash with blanks") << u" - "_s << false;
    // Only a single dash, once the blanks around it are gone, stands for no lesson.
    QTest::newRow("two dashes") << u"--"_s << true;
    QTest::newRow("dash and a letter") << u"-a"_s << true;
    // Control characters count as blanks, as the printed text shows them.
    QTest::newRow("control characters") << u"\x01\x7f"_s << false;
    QTest::newRow("dash between control characters") << u"\x01-\x1f"_s << false;
    QTest::newRow("dash between no-break spaces") << u"\u00a0-\u00a0"_s << false;
    QTest::newRow("letter after a control character") << u"\x01Ф"_s << true;
}

void DayPlanTest::plan_lessonOrNot()
{
    QFETCH(QString, subject);
    QFETCH(bool, lesson);
    // A row made by hand, outside any plan, so that nothing but the subject differs between the
    // cases.
    PlannedRow row;
    row.lesson.Subject = subject;
    QCOMPARE(row.isLesson(), lesson);
}

void DayPlanTest::tomorrow_nextWeekdayWithTodaysParity_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<WeekAnchor>("anchor");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QString>("firstSubject"); // empty: the day off

    // Numerator Friday lesson 1 is v73, Saturday v91; denominator Monday v109.
    QTest::newRow("Thu 31 Jan 2008: Friday keeps Thursday's numerator though 1 Feb turns")
        << QDate(2008, 1, 31) << WeekAnchor {} << QDate(2008, 2, 1) << 1 << u"v73"_s;
    QTest::newRow("Fri 31 Oct 2008: Saturday with the parity of 31 October")
        << QDate(2008, 10, 31) << WeekAnchor {} << QDate(2008, 11, 1) << 1 << u"v91"_s;
    QTest::newRow("Sat 6 Sep 2008: the day off, today's numerator")
        << QDate(2008, 9, 6) << WeekAnchor {} << QDate(2008, 9, 7) << 1 << QString();
    // Sunday is the one day whose tomorrow lies in another week, so here the parity changes from 1
    // to 2.
    QTest::newRow("Sun 7 Sep 2008: Monday of the other parity")
        << QDate(2008, 9, 7) << WeekAnchor {} << QDate(2008, 9, 8) << 2 << u"v109"_s;
    // The week of 1 September is set as type 2 and Sunday the 7th still belongs to it; Monday the
    // 8th opens the next week, type 1, hence v1.
    QTest::newRow("Sun 7 Sep 2025, counted from a denominator week: Monday numerator")
        << QDate(2025, 9, 7) << WeekAnchor {QDate(2025, 9, 1), 2} << QDate(2025, 9, 8) << 1 << u"v1"_s;
}

void DayPlanTest::tomorrow_nextWeekdayWithTodaysParity()
{
    QFETCH(QDate, today);
    QFETCH(WeekAnchor, anchor);
    QFETCH(QDate, shown);
    QFETCH(int, parity);
    QFETCH(QString, firstSubject);

    const DayPlan plan = tomorrowPlanFor(today, numberedSchedule(), 6, StudyCalendar {anchor});
    QCOMPARE(plan.date, shown);
    QCOMPARE(plan.parity, parity);
    QCOMPARE(plan.isDayOff(), firstSubject.isEmpty());
    QCOMPARE(plan.rows.isEmpty(), firstSubject.isEmpty());
    // A day off has no rows, and first() must not be called on an empty list.
    if (!plan.rows.isEmpty())
        QCOMPARE(plan.rows.first().lesson.Subject, firstSubject);
}

void DayPlanTest::term_eachDateFollowsItsReplacementOrTheTerm_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("kind"); // "lessons", "day off", "holidays"
    QTest::addColumn<int>("planDay"); // the weekday whose plan is followed
    QTest::addColumn<int>("parity"); // the parity of that plan
    QTest::addColumn<bool>("replaced");

    // The week of 1 November 2027 is a numerator week, that of 8 November a denominator week.
    QTest::newRow("Thu 4 Nov: a holiday") << QDate(2027, 11, 4) << u"day off"_s << 4 << 1 << true;
    // Its own week is of type 1, but the entry names Monday of type 2, so the first subject is
    // v109.
    QTest::newRow("Sat 6 Nov: follows Monday of the other week")
        << QDate(2027, 11, 6) << u"lessons"_s << 1 << 2 << true;
    QTest::newRow("Sun 7 Nov: Sunday") << QDate(2027, 11, 7) << u"day off"_s << 7 << 1 << false;
    QTest::newRow("Mon 8 Nov: a day off before which Sunday comes")
        << QDate(2027, 11, 8) << u"day off"_s << 1 << 2 << true;
    QTest::newRow("Fri 5 Nov: its unreadable entry is skipped")
        << QDate(2027, 11, 5) << u"lessons"_s << 5 << 1 << false;
    QTest::newRow("Sat 13 Nov: entered twice, the later entry")
        << QDate(2027, 11, 13) << u"lessons"_s << 2 << 2 << true;
    // Both ends of the term belong to it; the two rows for 31 August and 31 December lie one day
    // outside.
    QTest::newRow("Wed 1 Sep: the first day of the term")
        << QDate(2027, 9, 1) << u"lessons"_s << 3 << 2 << false;
    QTest::newRow("Thu 30 Dec: the last day of the term")
        << QDate(2027, 12, 30) << u"lessons"_s << 4 << 1 << false;
    QTest::newRow("Tue 31 Aug: before the term") << QDate(2027, 8, 31) << u"holidays"_s << 2 << 1 << false;
    QTest::newRow("Fri 31 Dec: after the term") << QDate(2027, 12, 31) << u"holidays"_s << 5 << 2 << false;
}

void DayPlanTest::term_eachDateFollowsItsReplacementOrTheTerm()
{
    QFETCH(QDate, date);
    QFETCH(QString, kind);
    QFETCH(int, planDay);
    QFETCH(int, parity);
    QFETCH(bool, replaced);

    test::Sandbox box;
    // The file must be written before the settings are read from it.
    box.write(u"zlv1.ini"_s, test::termSettingsFile());
    const StudyCalendar calendar = readStudyCalendar(ProgramSettings(box.settings));
    const Schedule schedule = numberedSchedule();
    const DayPlan plan = planFor(date, schedule, 6, calendar);

    QCOMPARE(plan.date, date);
    QCOMPARE(plan.holidays, kind == u"holidays");
    QCOMPARE(plan.isDayOff(), kind != u"lessons");
    QCOMPARE(plan.replacement.has_value(), replaced);
    const int weekParity = parityOn(date, calendar.anchor);
    // A moved day keeps the type of its own week here: 6 November has weekParity 1 while its plan
    // has parity 2.
    QCOMPARE(plan.weekParity, weekParity);
    // The planDay and parity columns are compared only for days with lessons; in the other rows of
    // the table they are not checked against the plan.
    if (kind == u"lessons") {
        QCOMPARE(plan.planDay, planDay);
        QCOMPARE(plan.parity, parity);
        QCOMPARE(plan.isMoved(), replaced);
        QCOMPARE(plan.rows.size(), 6);
        QCOMPARE(plan.rows.first().lesson.Subject, test::numberedSubject(parity, planDay, 1));
    } else {
        QVERIFY(plan.rows.isEmpty());
    }

    // Tomorrow on the day before tells the same (weeks are counted, so no
    // turn of a month changes the type).
    const DayPlan tomorrow = tomorrowPlanFor(date.addDays(-1), schedule, 6, calendar);
    QCOMPARE(tomorrow.date, date);
    QCOMPARE(tomorrow.isDayOff(), plan.isDayOff());
    QCOMPARE(tomorrow.parity, plan.parity);
    QCOMPARE(tomorrow.planDay, plan.planDay);

    // Switched off, every date is its own weekday in its own week again.
    box.write(u"zlv1.ini"_s, test::termSettingsFile(false));
    // The calendar read earlier does not serve here; it has to be read again after the file is
    // rewritten. The week type must come out the same as with the term switched on.
    const StudyCalendar off = readStudyCalendar(ProgramSettings(box.settings));
    const DayPlan plain = planFor(date, schedule, 6, off);
    QVERIFY(!plain.holidays);
    QVERIFY(!plain.replacement);
    QCOMPARE(plain.parity, weekParity);
    QCOMPARE(plain.planDay, date.dayOfWeek());
    QCOMPARE(plain.rows.size(), date.dayOfWeek() == Qt::Sunday ? 0 : 6);
}

void DayPlanTest::term_storedEntriesRead()
{
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, test::termSettingsFile());
    const QList<StoredReplacement> entries = ProgramSettings(box.settings).storedReplacements();
    QCOMPARE(entries.size(), 30);
    QStringList unreadable;
    int empty = 0;
    for (const StoredReplacement &entry : entries) {
        // Readability is asked first, so an unreadable entry is not counted among the empty ones.
        if (!entry.readable)
            unreadable << QString::number(entry.entry) + u' ' + entry.dateText;
        else if (entry.replacement.isEmpty())
            ++empty;
    }
    // 31 February does not exist. 5 November does, so that entry is refused although its date is a
    // real one.
    QCOMPARE(unreadable, (QStringList {u"4 31.02.2027"_s, u"5 05.11.2027"_s}));
    QCOMPARE(empty, 23); // the zero entry and the 22 missing ones
    QCOMPARE(entries[1].replacement, (Replacement {QDate(2027, 11, 6), 1, 2}));

    const StudyCalendar calendar = readStudyCalendar(ProgramSettings(box.settings));
    QCOMPARE(calendar.term.first, QDate(2027, 9, 1));
    // Of 30 entries 2 are unreadable and 23 empty, which leaves 5; 13 November is entered twice
    // and the calendar keeps one entry per date, so 4 remain.
    QCOMPARE(calendar.replacements.size(), std::size_t(4));
    QCOMPARE(replacementLine(calendar.replacements.at(QDate(2027, 11, 6))),
        u"Перенос: по расписанию понедельника, знаменатель"_s);
    QCOMPARE(replacementText(calendar.replacements.at(QDate(2027, 11, 4))), u"выходной"_s);
}

// The name carries its date in front, and an ordinary day gives an empty string. 7 January has a
// name of its own between days of the New Year holidays, which end on the 8th.
void DayPlanTest::holidayName_ofTheFixedDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("New Year") << QDate(2027, 1, 1) << u"1 января — Новогодние каникулы"_s;
    QTest::newRow("Christmas") << QDate(2027, 1, 7) << u"7 января — Рождество Христово"_s;
    QTest::newRow("8 January") << QDate(2027, 1, 8) << u"8 января — Новогодние каникулы"_s;
    QTest::newRow("23 February") << QDate(2027, 2, 23) << u"23 февраля — День защитника Отечества"_s;
    QTest::newRow("12 June") << QDate(2027, 6, 12) << u"12 июня — День России"_s;
    QTest::newRow("the day after") << QDate(2027, 2, 24) << QString();
    QTest::newRow("9 January") << QDate(2027, 1, 9) << QString();
}

void DayPlanTest::holidayName_ofTheFixedDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(holidayName(date), name);
}

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DayPlanTest)
#include "tst_dayplan.moc"
