// SPDX-License-Identifier: GPL-3.0-or-later
// The weeks of the term a lesson runs in, as students write them.

#include "model/extras.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Checks LessonWeeks from two sides: which typed texts parse and how they are shortened, and on
// which dates the parsed weeks hold. Qt Test pairs each test with the function of the same name
// ending in _data, and QFETCH pulls the columns by name, so names and types must agree on both
// sides. The rows share no state.
class LessonWeeksTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void runsOn_data();
    void runsOn();
};

void LessonWeeksTest::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("needsTerm");

    QTest::newRow("empty: every week") << QString() << true << QString() << false;
    QTest::newRow("a range, en dash") << u"1–8"_s << true << u"1–8 нед."_s << true;
    // The mark is normalised: the hyphen becomes an en dash and the typed "нед." is not doubled.
    QTest::newRow("a range, hyphen, with the word") << u"9-17 нед."_s << true << u"9–17 нед."_s << true;
    QTest::newRow("a list") << u"1, 3, 5–9"_s << true << u"1, 3, 5–9 нед."_s << true;
    QTest::newRow("from a week on") << u"с 9 недели"_s << true << u"с 9 нед."_s << true;
    QTest::newRow("from .. to") << u"с 2 по 6"_s << true << u"2–6 нед."_s << true;
    // Dates need no term to be placed, so needsTerm is false; the mark drops the year.
    QTest::newRow("dates") << u"с 01.03.2027 по 30.04.2027"_s << true << u"01.03–30.04"_s << false;
    QTest::newRow("a first date alone") << u"с 01.03.2027"_s << true << u"с 01.03"_s << false;
    QTest::newRow("a last date alone") << u"по 30.04.2027"_s << true << u"по 30.04"_s << false;
    // In refused rows the last two columns are fillers, as parse() returns before it compares
    // them.
    QTest::newRow("backwards") << u"8–1"_s << false << QString() << false;
    QTest::newRow("dates backwards") << u"с 30.04.2027 по 01.03.2027"_s << false << QString() << false;
    QTest::newRow("week 0") << u"0–4"_s << false << QString() << false;
    QTest::newRow("beyond a year") << u"1–60"_s << false << QString() << false;
    QTest::newRow("no such date") << u"с 31.02.2027"_s << false << QString() << false;
    QTest::newRow("words") << u"по чётным"_s << false << QString() << false;
    QTest::newRow("a trailing comma") << u"1, 3,"_s << false << QString() << false;
}

void LessonWeeksTest::parse()
{
    QFETCH(QString, typed);
    QFETCH(bool, reads);
    QFETCH(QString, mark);
    QFETCH(bool, needsTerm);

    const std::optional<LessonWeeks> weeks = LessonWeeks::parse(typed);
    QCOMPARE(weeks.has_value(), reads);
    if (!weeks)
        return;
    QCOMPARE(weeks->mark(), mark);
    QCOMPARE(weeks->needsTerm(), needsTerm);
    // The text stays as typed apart from outer blanks: "9-17 нед." keeps its hyphen here, unlike
    // in the mark.
    QCOMPARE(weeks->text(), typed.trimmed());
}

void LessonWeeksTest::runsOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("term"); // the spring term of 2027, from Monday 8 February
    QTest::addColumn<bool>("runs");

    // Week 8 ends on Sunday 4 April, week 9 starts on Monday 5 April.
    QTest::newRow("1–8 in week 8") << u"1–8"_s << QDate(2027, 4, 4) << true << true;
    QTest::newRow("1–8 in week 9") << u"1–8"_s << QDate(2027, 4, 5) << true << false;
    QTest::newRow("from 9 in week 9") << u"с 9"_s << QDate(2027, 4, 5) << true << true;
    // 2 April is 53 days after 8 February; 53 / 7 gives 7 full weeks, so it lies in week 8.
    QTest::newRow("from 9 in week 8") << u"с 9"_s << QDate(2027, 4, 2) << true << false;
    QTest::newRow("a list, week 2") << u"1, 3"_s << QDate(2027, 2, 16) << true << false;
    QTest::newRow("before the term") << u"1–8"_s << QDate(2027, 2, 1) << true << false;
    // Same text and date as the week 9 row, which is false: with no term to count from, the lesson
    // is taken to run.
    QTest::newRow("weeks without a term: every week") << u"1–8"_s << QDate(2027, 4, 5) << false << true;
    // The last date is included: 30 April runs, 1 May does not.
    QTest::newRow("dates, inside") << u"с 01.03.2027 по 30.04.2027"_s << QDate(2027, 4, 30) << false << true;
    QTest::newRow("dates, after") << u"с 01.03.2027 по 30.04.2027"_s << QDate(2027, 5, 1) << false << false;
}

void LessonWeeksTest::runsOn()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(bool, term);
    QFETCH(bool, runs);
    const TermDates spring = term ? TermDates {QDate(2027, 2, 8), QDate(2027, 6, 30)} : TermDates {};
    // Rows here must hold text that parse() accepts, since an empty optional has no value to call.
    QCOMPARE(LessonWeeks::parse(typed)->runsOn(date, spring), runs);
}

QTEST_APPLESS_MAIN(LessonWeeksTest)
#include "tst_lessonweeks.moc"
