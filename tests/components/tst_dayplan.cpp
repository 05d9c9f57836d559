/*
 * Checks how lesson times are read from text, which rows a plan for a date holds and what the plan
 * for tomorrow shows. Qt Test runs a test once for each row built by its namesake ending in _data,
 * and the QFETCH names and types must match that table's columns. The plan tests read a schedule
 * whose values name their own positions, so a wrong week, day or lesson shows up as a wrong
 * number. Parity 1 is the numerator week and 2 the denominator. The dates stand in the rows, so
 * the current day has no influence.
 */
#include "components/dayplan.h"
#include "support/fakes.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

Q_DECLARE_METATYPE(zlv::WeekAnchor)

class DayPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void parseStartTime_data();
    void parseStartTime();
    void plan_rowsOfTheDateInItsParity_data();
    void plan_rowsOfTheDateInItsParity();
    void plan_lessonOrNot_data();
    void plan_lessonOrNot();
    void tomorrow_nextWeekdayWithTodaysParity_data();
    void tomorrow_nextWeekdayWithTodaysParity();
};

namespace {

// Keeps the order of the file, so values[0] is "v1" and values[216] is "v217". The file must have
// at least ScheduleValueCount lines, as lines[i] is read without a check.
Schedule numberedSchedule()
{
    ScheduleValues values;
    const QList<QByteArray> lines = test::numberedScheduleFile().split('\n');
    // split() takes away only the line feed; chopped(1) drops the one character still left before
    // it.
    for (int i = 0; i < ScheduleValueCount; ++i)
        values[i] = QString::fromLatin1(lines[i].chopped(1));
    return Schedule::fromValues(values);
}

} // namespace

void DayPlanTest::parseStartTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time"); // invalid: not read

    for (const QString &text : {u"8:30"_s, u"08:30"_s, u"8.30"_s, u"8-30"_s, u"8 30"_s, u" 8:30\t"_s})
        QTest::newRow(qPrintable(text)) << text << QTime(8, 30);
    QTest::newRow("23:59") << u"23:59"_s << QTime(23, 59);
    QTest::newRow("0:00") << u"0:00"_s << QTime(0, 0);
    // A range gives its start.
    for (const QString &text :
        {u"11:50–13:20"_s, u"11.50-13.20"_s, u"11:50 — 13:20"_s, u" 11 50 - 13 20 "_s, u"11-50-13-20"_s})
        QTest::newRow(qPrintable(text)) << text << QTime(11, 50);
    // A start alone needs a separator and two minute digits within the day. A range must also have
    // a complete end, later than its start, and no third time; a bad end rejects the whole text
    // rather than leaving the start.
    for (const QString &text : {u""_s, u"-"_s, u"8"_s, u"830"_s, u"8:3"_s, u"24:00"_s, u"8:60"_s,
             u"8:30:00"_s, u"8::30"_s, u"утро"_s, u"８:30"_s, u"11:50–"_s, u"11:50–13"_s, u"13:20–11:50"_s,
             u"11:50–11:50"_s, u"11:50–24:00"_s, u"11:50–13:20–14:00"_s})
        QTest::newRow(qPrintable(u"not a time: "_s + text)) << text << QTime();
}

void DayPlanTest::parseStartTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    const std::optional<QTime> read = zlv::parseStartTime(text);
    QCOMPARE(read.has_value(), time.isValid());
    if (read)
        QCOMPARE(*read, time);
    // The end of a range read, and nothing else.
    const std::optional<LessonTimes> times = parseLessonTimes(text);
    QCOMPARE(times.has_value(), time.isValid());
    // Among the texts that can be read, only the ranges contain "13", and all of them end at
    // 13:20. A single time must leave the end empty.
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
    QTest::newRow("Sunday has no rows") << QDate(2008, 9, 7) << 6 << 1 << QStringList {};
}

void DayPlanTest::plan_rowsOfTheDateInItsParity()
{
    QFETCH(QDate, date);
    QFETCH(int, lessonsPerDay);
    QFETCH(int, parity);
    QFETCH(QStringList, subjects);

    const DayPlan plan = planFor(date, numberedSchedule(), lessonsPerDay, {});

    QCOMPARE(plan.parity, parity);
    QStringList shown;
    // Subjects lie three values apart, hence v1, v4, v7. Start times follow both weeks of 108
    // values, from v217 on, and do not depend on day or parity: row 2 must show v218.
    for (const PlannedRow &row : plan.rows) {
        shown << row.lesson.Subject;
        QCOMPARE(row.startText, u'v' + QString::number(217 + row.number - 1));
    }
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
    QTest::newRow("two dashes") << u"--"_s << true;
}

void DayPlanTest::plan_lessonOrNot()
{
    QFETCH(QString, subject);
    QFETCH(bool, lesson);
    // The outer parentheses keep QCOMPARE from taking the commas inside the braces as its own
    // argument separators.
    QCOMPARE((PlannedRow {1, {}, {}, {subject, {}, {}}, {}}.isLesson()), lesson);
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
    QTest::newRow("Sun 7 Sep 2008: Monday of the other parity")
        << QDate(2008, 9, 7) << WeekAnchor {} << QDate(2008, 9, 8) << 2 << u"v109"_s;
    // The anchor gives the week of 1 September 2025 parity 2, so the week that starts on the 8th
    // has parity 1 and Monday's first lesson is v1.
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

    const DayPlan plan = tomorrowPlanFor(today, numberedSchedule(), 6, anchor);
    QCOMPARE(plan.date, shown);
    QCOMPARE(plan.parity, parity);
    QCOMPARE(plan.isDayOff(), firstSubject.isEmpty());
    QCOMPARE(plan.rows.isEmpty(), firstSubject.isEmpty());
    // The day off has no rows, and first() must not be called on an empty list.
    if (!plan.rows.isEmpty())
        QCOMPARE(plan.rows.first().lesson.Subject, firstSubject);
}

QTEST_GUILESS_MAIN(DayPlanTest)
#include "tst_dayplan.moc"
