/*
 * Checks weekParity against a table of known dates and against the rule that a week has one parity
 * from Monday to Sunday. Dates pass through parityOf, which splits a QDate into the four quint16
 * numbers the function takes. The table pins places where a month ends inside a week, while the
 * loop test stays within one month.
 */
#include "ui/main/weekparity.h"

#include <QDate>
#include <QTest>

using namespace zlv;

class WeekParityTest : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void weekKeepsItsParity_fromMondayToSunday();
};

namespace {
// The order is day, weekday, year, month; all four share one type, so a swap would compile
// unnoticed.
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

    // S in the first three names is day plus weekday plus year: 1 + 1 + 2008 = 2010.
    QTest::newRow("Mon 1 Sep 2008, S=2010") << QDate(2008, 9, 1) << 1;
    QTest::newRow("Mon 8 Sep 2008, S=2017") << QDate(2008, 9, 8) << 2;
    QTest::newRow("Sun 7 Sep 2008, S=2022") << QDate(2008, 9, 7) << 1;
    QTest::newRow("Mon 3 Nov 2008, S=2013") << QDate(2008, 11, 3) << 2;
    QTest::newRow("Fri 31 Oct 2008") << QDate(2008, 10, 31) << 1;
    // Turns of a month that shift the parity inside a week...
    QTest::newRow("Sat 31 Jan 2026") << QDate(2026, 1, 31) << 1;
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
    // 8 to 15 September 2008 crosses no month end, where the parity could shift mid-week.
    const QDate monday(2008, 9, 8);
    for (int i = 1; i < 7; ++i)
        QCOMPARE(parityOf(monday.addDays(i)), parityOf(monday));
    QVERIFY(parityOf(monday.addDays(7)) != parityOf(monday));
}

QTEST_APPLESS_MAIN(WeekParityTest)
#include "tst_weekparity.moc"
