// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/weekparity.h"

#include <QDate>
#include <QTest>

using namespace zlv;

// Needed for the anchor columns of the tables below, whose values are stored as QVariant.
Q_DECLARE_METATYPE(zlv::WeekAnchor)

class WeekParityTest : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void weekKeepsItsParity_fromMondayToSunday();
    void countedFromNamedWeek_data();
    void countedFromNamedWeek();
    void describeWeek_data();
    void describeWeek();
};

namespace {
// Takes a QDate apart for weekParity, with the weekday as 1 for Monday to 7 for Sunday. All four
// arguments have the same type, so a swapped order would compile without a word.
int parityOf(const QDate &date)
{
    return weekParity(
        quint16(date.day()), quint16(date.dayOfWeek()), quint16(date.year()), quint16(date.month()));
}
} // namespace

void WeekParityTest::rule_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("parity");

    // In the September rows S is day + weekday + year: 1 + 1 + 2008 = 2010. For 3 November that
    // sum is 2012 and S is 2013, so the month counts too. In these rows an even S goes with parity
    // 1 and an odd one with 2.
    QTest::newRow("Mon 1 Sep 2008, S=2010") << QDate(2008, 9, 1) << 1;
    QTest::newRow("Mon 8 Sep 2008, S=2017") << QDate(2008, 9, 8) << 2;
    QTest::newRow("Sun 7 Sep 2008, S=2022") << QDate(2008, 9, 7) << 1;
    QTest::newRow("Mon 3 Nov 2008, S=2013") << QDate(2008, 11, 3) << 2;
    QTest::newRow("Fri 31 Oct 2008") << QDate(2008, 10, 31) << 1;
    // Turns of a month that shift the parity inside a week...
    QTest::newRow("Sat 31 Jan 2026") << QDate(2026, 1, 31) << 1;
    // The same Monday-to-Sunday week as the row above, yet the other parity.
    QTest::newRow("Sun 1 Feb 2026") << QDate(2026, 2, 1) << 2;
    QTest::newRow("Thu 29 Feb 2024 (leap)") << QDate(2024, 2, 29) << 1;
    QTest::newRow("Fri 1 Mar 2024 (leap)") << QDate(2024, 3, 1) << 2;
    QTest::newRow("Tue 31 Mar 2026") << QDate(2026, 3, 31) << 1;
    QTest::newRow("Wed 1 Apr 2026") << QDate(2026, 4, 1) << 2;
    QTest::newRow("Sun 31 Aug 2025") << QDate(2025, 8, 31) << 1;
    QTest::newRow("Mon 1 Sep 2025") << QDate(2025, 9, 1) << 2;
    // ...and ones that do not: 1 March of a common year goes on unbroken.
    QTest::newRow("Fri 28 Feb 2025") << QDate(2025, 2, 28) << 2;
    QTest::newRow("Sat 1 Mar 2025") << QDate(2025, 3, 1) << 2;
}

void WeekParityTest::rule()
{
    QFETCH(QDate, date);
    QFETCH(int, parity);
    QCOMPARE(parityOf(date), parity);
}

void WeekParityTest::weekKeepsItsParity_fromMondayToSunday()
{
    // The week of 8 to 14 September lies inside one month, so no turn of a month can disturb it.
    const QDate monday(2008, 9, 8);
    for (int i = 1; i < 7; ++i)
        QCOMPARE(parityOf(monday.addDays(i)), parityOf(monday));
    QVERIFY(parityOf(monday.addDays(7)) != parityOf(monday));
}

void WeekParityTest::countedFromNamedWeek_data()
{
    QTest::addColumn<WeekAnchor>("anchor");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("parity");

    const WeekAnchor autumn {QDate(2025, 9, 1), 2}; // the week of 1 September 2025 is a denominator
    QTest::newRow("the named Monday") << autumn << QDate(2025, 9, 1) << 2;
    QTest::newRow("its Sunday") << autumn << QDate(2025, 9, 7) << 2;
    QTest::newRow("next Monday") << autumn << QDate(2025, 9, 8) << 1;
    // Weeks before the anchor must alternate as well, so a negative distance has to be handled
    // like a positive one.
    QTest::newRow("the week before") << autumn << QDate(2025, 8, 31) << 1;
    // 26 January 2026 is 147 days after the anchor, 21 weeks; an odd number turns 2 into 1. The
    // built-in rule gives 2 for the same Sunday.
    QTest::newRow("Sun 1 February, 21 weeks on") << autumn << QDate(2026, 2, 1) << 1;
    QTest::newRow("a year before") << autumn << QDate(2024, 9, 2) << 2; // 52 weeks back
    QTest::newRow("a year and a week before") << autumn << QDate(2024, 8, 26) << 1;

    // 2026 has 53 ISO weeks: week numbers would call both weeks odd.
    const WeekAnchor winter {QDate(2026, 12, 28), 1};
    QTest::newRow("Mon 28.12.2026") << winter << QDate(2026, 12, 28) << 1;
    QTest::newRow("Sun 03.01.2027") << winter << QDate(2027, 1, 3) << 1;
    QTest::newRow("Mon 04.01.2027") << winter << QDate(2027, 1, 4) << 2;
    // This date tells the two ways apart, since counting from the autumn anchor would give 1.
    QTest::newRow("not set: built-in rule") << WeekAnchor {} << QDate(2026, 2, 1) << 2;
}

void WeekParityTest::countedFromNamedWeek()
{
    QFETCH(WeekAnchor, anchor);
    QFETCH(QDate, date);
    QFETCH(int, parity);
    QCOMPARE(parityOn(date, anchor), parity);
}

void WeekParityTest::describeWeek_data()
{
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<WeekAnchor>("anchor");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole week") << QDate(2008, 9, 1) << WeekAnchor {}
                                << QStringLiteral("01.09–07.09 числитель");
    // The built-in rule changes parity inside this week, so the text adds the date from which the
    // other type holds.
    QTest::newRow("turns on Sunday 1 February") << QDate(
        2026, 1, 26) << WeekAnchor {} << QStringLiteral("26.01–01.02 числитель, с 01.02 знаменатель");
    // The same week as above, counted from an anchor: one type from Monday to Sunday, and no
    // second part.
    QTest::newRow("counted never turns")
        << QDate(2026, 1, 26) << WeekAnchor {QDate(2025, 9, 1), 2} << QStringLiteral("26.01–01.02 числитель");
}

void WeekParityTest::describeWeek()
{
    QFETCH(QDate, monday);
    QFETCH(WeekAnchor, anchor);
    QFETCH(QString, text);
    QCOMPARE(zlv::describeWeek(monday, anchor), text);
}

// No application object is created here, so the functions tested must work without one.
QTEST_APPLESS_MAIN(WeekParityTest)
#include "tst_weekparity.moc"
