// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/clock.h"
#include "support/fakes.h"

#include <QTest>

#include <array>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Lets TDW travel through a QTest data column and QFETCH. The macro has to stand at global scope,
// outside the namespaces, hence the qualified name.
Q_DECLARE_METATYPE(zlv::TDW)

namespace {

// Hands out a new instant on every reading and counts the readings.
class SteppingTimeSource final : public TimeSource
{
public:
    // Needs at least one instant, because now always takes an element of the list.
    explicit SteppingTimeSource(QList<QDateTime> instants)
        : m_instants(std::move(instants))
    { }
    // The index is taken before the counter grows, so the first reading gets element 0. Past the
    // end the last instant repeats while the count goes on: with four instants, the fifth reading
    // gives the fourth again and readings returns 5.
    QDateTime now() const override { return m_instants.at(qMin(m_readings++, m_instants.size() - 1)); }
    int readings() const { return m_readings; }

private:
    QList<QDateTime> m_instants;
    // Mutable because now is const in the interface but has to count its calls.
    mutable int m_readings = 0;
};

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Reading i tells its number in every field, so a text shows which reading
// each of its parts came from.
QList<QDateTime> telltaleReadings()
{
    QList<QDateTime> readings;
    // Twelve readings are the most this scheme allows, as the month is i + 1. Reading 5 is 6 June
    // 2005, 05:15:25.
    for (int i = 0; i < 12; ++i)
        readings.append(at(2000 + i, i + 1, i + 1, i, i + 10, i + 20));
    return readings;
}

} // namespace

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void newClock_startsOnMonday();
    void numericGetters_arePlainNumbers();
    void dayWeek_data();
    void dayWeek();
    void monthNames_data();
    void monthNames();
    void getDTFormat_data();
    void getDTFormat();
    void getters_readTheClockOncePerCall();
    void getDTFormat_readsNinePartsInOrder_data();
    void getDTFormat_readsNinePartsInOrder();
    void getDTFormat_acrossMidnight_mixesBothDays();
};

void ClockTest::newClock_startsOnMonday()
{
    test::FixedTimeSource time;
    TClock clock(time);
    // Checked before the setter runs, so this is the default of a new clock.
    QCOMPARE(clock.FirstDayWeek(), TDW::dwMonday);
    clock.setFirstDayWeek(TDW::dwSunday);
    QCOMPARE(clock.FirstDayWeek(), TDW::dwSunday);
}

void ClockTest::numericGetters_arePlainNumbers()
{
    test::FixedTimeSource time; // 3 January 2024, 09:05:07
    const TClock clock(time);
    QCOMPARE(clock.Year(), 2024);
    QCOMPARE(clock.Month(), 1);
    QCOMPARE(clock.Day(), 3);
    QCOMPARE(clock.Hour(), 9);
    QCOMPARE(clock.Min(), 5);
    QCOMPARE(clock.Sec(), 7);

    // The same clock is asked again after its source has changed, so a getter that kept an earlier
    // value would fail here.
    time.set(at(2023, 12, 31, 23, 59, 58));
    QCOMPARE(clock.Year(), 2023);
    QCOMPARE(clock.Month(), 12);
    QCOMPARE(clock.Day(), 31);
    QCOMPARE(clock.Hour(), 23);
    QCOMPARE(clock.Min(), 59);
    QCOMPARE(clock.Sec(), 58);
}

void ClockTest::dayWeek_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<TDW>("first");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("name");

    // Rows: Monday 1 January 2024 .. Sunday 7 January; columns: dwMonday .. dwSunday.
    constexpr int table[7][7] = {
        {1, 7, 6, 5, 4, 3, 2},
        {2, 1, 7, 6, 5, 4, 3},
        {3, 2, 1, 7, 6, 5, 4},
        {4, 3, 2, 1, 7, 6, 5},
        {5, 4, 3, 2, 1, 7, 6},
        {6, 5, 4, 3, 2, 1, 7},
        {7, 6, 5, 4, 3, 2, 1},
    };
    const std::array<QString, 7> names {u"Понедельник"_s, u"Вторник"_s, u"Среда"_s, u"Четверг"_s,
        u"Пятница"_s, u"Суббота"_s, u"Воскресение"_s};
    // Makes 49 rows. The expected number is (day - first + 7) % 7 + 1: for Wednesday (2) with the
    // week starting on Sunday (6) that is 3 % 7 + 1 = 4, as in the table.
    for (int day = 0; day < 7; ++day) {
        for (int first = 0; first < 7; ++first) {
            // 1 January 2024 is a Monday, so index 0 of the table and of names falls on the right
            // day.
            const QDate date(2024, 1, day + 1);
            // The cast relies on the enumerators running from dwMonday = 0 to dwSunday = 6 in the
            // order of the columns.
            QTest::addRow("%s, first %d", qPrintable(names[day]), first)
                << date << TDW(first) << table[day][first] << names[day];
        }
    }
}

void ClockTest::dayWeek()
{
    QFETCH(QDate, date);
    QFETCH(TDW, first);
    QFETCH(int, expected);
    QFETCH(QString, name);

    test::FixedTimeSource time(QDateTime(date, QTime(12, 0)));
    TClock clock(time);
    clock.setFirstDayWeek(first);
    QCOMPARE(clock.Day_Week(), expected);
    QCOMPARE(clock.StrDay_Week(), name); // the name does not depend on the first day
}

void ClockTest::monthNames_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("nominative");
    QTest::addColumn<QString>("dateText"); // code 3

    const std::array<QString, 12> nominatives {u"Январь"_s, u"Февраль"_s, u"Март"_s, u"Апрель"_s, u"Май"_s,
        u"Июнь"_s, u"Июль"_s, u"Август"_s, u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s};
    // A date text takes the genitive while the month alone takes the nominative, so the two lists
    // are tested side by side.
    const std::array<QString, 12> genitives {u"января"_s, u"февраля"_s, u"марта"_s, u"апреля"_s, u"мая"_s,
        u"июня"_s, u"июля"_s, u"августа"_s, u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s};
    for (int m = 1; m <= 12; ++m) {
        QTest::addRow("%d", m) << m << nominatives[m - 1] << (u"15 "_s + genitives[m - 1] + u" 2024 г."_s);
    }
}

void ClockTest::monthNames()
{
    QFETCH(int, month);
    QFETCH(QString, nominative);
    QFETCH(QString, dateText);

    test::FixedTimeSource time(at(2024, month, 15, 10));
    const TClock clock(time);
    QCOMPARE(clock.StrMonth(), nominative);
    QCOMPARE(clock.GetDTFormat(3), dateText);
}

void ClockTest::getDTFormat_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // Every field except the year has one digit, so a missing leading zero shows in any of the
    // texts.
    const QDateTime example = at(2024, 1, 3, 9, 5, 7); // a Wednesday
    // The position in the array is the format code, so the order must not change. The texts of
    // codes 10 and 11 end in a space, which is part of the expected result.
    const std::array<QString, 16> examples {
        u"09:05 03 января 2024 г."_s,
        u"09:05 03.01.24"_s,
        u"03 января 2024 г., Среда"_s,
        u"03 января 2024 г."_s,
        u"03.01.2024"_s,
        u"03.01.24"_s,
        u"03/01/24"_s,
        u"2024-01-03"_s,
        u"03.01"_s,
        u"01.24"_s,
        u"09 час. 05 мин. 07 сек. "_s,
        u"09 час. 05 мин. "_s,
        u"09:05:07"_s,
        u"09:05"_s,
        u"09:05:07am"_s,
        u"09:05am"_s,
    };
    for (int code = 0; code < 16; ++code)
        QTest::addRow("example, code %d", code) << example << code << examples[code];

    // Codes above 15 give an empty string; 16 is the first of them and 255 the largest that a
    // quint8 holds.
    for (int code : {16, 17, 100, 255})
        QTest::addRow("example, code %d", code) << example << code << QString();

    // Codes 14 and 15 keep two digits and "am" up to 12:59, then drop to 1 "pm".
    QTest::newRow("00:00:00, 14") << at(2024, 1, 3, 0, 0, 0) << 14 << u"00:00:00am"_s;
    QTest::newRow("00:59, 15") << at(2024, 1, 3, 0, 59, 30) << 15 << u"00:59am"_s;
    QTest::newRow("00:30, 13") << at(2024, 1, 3, 0, 30, 0) << 13 << u"00:30"_s;
    QTest::newRow("12:00:00, 14") << at(2024, 1, 3, 12, 0, 0) << 14 << u"12:00:00am"_s;
    QTest::newRow("12:59, 15") << at(2024, 1, 3, 12, 59, 0) << 15 << u"12:59am"_s;
    // From 13:00 on, 12 is subtracted and the hour loses its leading zero, while minutes and
    // seconds keep theirs.
    QTest::newRow("13:00:00, 14") << at(2024, 1, 3, 13, 0, 0) << 14 << u"1:00:00pm"_s;
    QTest::newRow("13:07, 15") << at(2024, 1, 3, 13, 7, 0) << 15 << u"1:07pm"_s;
    QTest::newRow("21:05:07, 14") << at(2024, 1, 3, 21, 5, 7) << 14 << u"9:05:07pm"_s;
    QTest::newRow("21:05, 15") << at(2024, 1, 3, 21, 5, 7) << 15 << u"9:05pm"_s;
    QTest::newRow("23:59:59, 14") << at(2024, 1, 3, 23, 59, 59) << 14 << u"11:59:59pm"_s;
    QTest::newRow("21:05, 12 stays 24-hour") << at(2024, 1, 3, 21, 5, 7) << 12 << u"21:05:07"_s;

    // Two-digit fields everywhere else; the year is never padded.
    QTest::newRow("31 Dec 2099, 0") << at(2099, 12, 31, 23, 59, 59) << 0 << u"23:59 31 декабря 2099 г."_s;
    QTest::newRow("31 Dec 2099, 1") << at(2099, 12, 31, 23, 59, 59) << 1 << u"23:59 31.12.99"_s;
    QTest::newRow("Sunday, 2") << at(2024, 1, 7) << 2 << u"07 января 2024 г., Воскресение"_s;
    // The short year keeps both digits, so 2000 becomes 00.
    QTest::newRow("year 2000, 9") << at(2000, 10, 1) << 9 << u"10.00"_s;
    QTest::newRow("midnight, 10") << at(2024, 1, 3) << 10 << u"00 час. 00 мин. 00 сек. "_s;
}

void ClockTest::getDTFormat()
{
    QFETCH(QDateTime, now);
    QFETCH(int, code);
    QFETCH(QString, expected);

    test::FixedTimeSource time(now);
    const TClock clock(time);
    // The column holds an int because that is what the rows pass; a code above 255 would wrap in
    // this cast, 256 turning into 0.
    QCOMPARE(clock.GetDTFormat(quint8(code)), expected);
}

void ClockTest::getters_readTheClockOncePerCall()
{
    SteppingTimeSource time(telltaleReadings());
    TClock clock(time);
    // Takes no reading, and neither does the constructor: otherwise the first getter below would
    // not see the year 2000.
    clock.setFirstDayWeek(TDW::dwMonday);

    // Reading i is of year 2000 + i, month and day i + 1, i:(i+10):(i+20).
    QCOMPARE(clock.Year(), 2000);
    // Each call uses up one reading, so these lines depend on their order. Month gets reading 1
    // and gives 2, Min gets reading 4 and gives 14; a getter that read twice would shift all that
    // follow.
    QCOMPARE(clock.Month(), 2);
    QCOMPARE(clock.Day(), 3);
    QCOMPARE(clock.Hour(), 3);
    QCOMPARE(clock.Min(), 14);
    QCOMPARE(clock.Sec(), 25);
    QCOMPARE(clock.Day_Week(), 5); // 7 July 2006, a Friday
    QCOMPARE(clock.StrMonth(), u"Август"_s);
    QCOMPARE(clock.StrDay_Week(), u"Вторник"_s); // 9 September 2008
    // Nine calls, nine readings: this also covers the last getter, after which no value would
    // reveal an extra reading.
    QCOMPARE(time.readings(), 9);
}

void ClockTest::getDTFormat_readsNinePartsInOrder_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // Readings: 0 hh, 1 mi, 2 ss, 3 dd, 4 weekday, 5 yy, 6 yyyy, 7 mm, 8 month-gen.
    // Reading 4 is 5 May 2004, a Wednesday.
    const std::array<QString, 16> texts {
        u"00:11 04 сентября 2006 г."_s,
        u"00:11 04.08.05"_s,
        u"04 сентября 2006 г., Среда"_s,
        u"04 сентября 2006 г."_s,
        u"04.08.2006"_s,
        u"04.08.05"_s,
        u"04/08/05"_s,
        u"2006-08-04"_s,
        u"04.08"_s,
        u"08.05"_s,
        u"00 час. 11 мин. 22 сек. "_s,
        u"00 час. 11 мин. "_s,
        u"00:11:22"_s,
        u"00:11"_s,
        u"00:11:22am"_s,
        u"00:11am"_s,
    };
    // In code 0 the hour 00 is from reading 0, the minute 11 from reading 1, the day 04 from
    // reading 3, September from reading 8 and 2006 from reading 6. Parts taken in another order
    // would change these numbers.
    for (int code = 0; code < 16; ++code)
        QTest::addRow("code %d", code) << code << texts[code];
    QTest::newRow("code 16") << 16 << QString();
    QTest::newRow("code 255") << 255 << QString();
}

void ClockTest::getDTFormat_readsNinePartsInOrder()
{
    QFETCH(int, code);
    QFETCH(QString, expected);

    SteppingTimeSource time(telltaleReadings());
    const TClock clock(time);
    QCOMPARE(clock.GetDTFormat(quint8(code)), expected);
    // All nine parts are read before the code matters, even for codes 16 and 255, whose result is
    // empty.
    QCOMPARE(time.readings(), 9); // whatever the code
}

void ClockTest::getDTFormat_acrossMidnight_mixesBothDays()
{
    // The time parts are read just before midnight, the date parts just after.
    const QDateTime before = at(2023, 12, 31, 23, 59, 59);
    const QDateTime after = at(2024, 1, 1, 0, 0, 0);
    // The first three readings serve hour, minute and second. The fourth, for the day, is already
    // after midnight, and it repeats for all later parts.
    SteppingTimeSource time({before, before, before, after});
    const TClock clock(time);
    // The result names a moment that never was: the old day's time with the new day's date. It
    // holds as long as the time parts are read first.
    QCOMPARE(clock.GetDTFormat(0), u"23:59 01 января 2024 г."_s);
}

// The clock needs no window, so this test runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
