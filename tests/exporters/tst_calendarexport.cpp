// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/timetabledocument.h"
#include "domain/printabletext.h"
#include "exporters/calendarexport.h"
#include "model/usererror.h"
#include "support/calendarcheck.h"
#include "support/fakes.h"
#include "support/termfixture.h"

#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Lets a WeekAnchor be a column of a Qt Test data table, as in eachDateInItsOwnParity_data. The
// macro has to stand at global scope, outside namespace zlv, which is why the type is written with
// its full name.
Q_DECLARE_METATYPE(zlv::WeekAnchor)

using test::Calendar;
using test::Event;

namespace {

// Every calendar read back passes the calendar library's restriction check.
test::Calendar parse(const QByteArray &ics)
{
    // qFail records the failure and comes back, so the calendar is still read and returned. The
    // QFAIL macro would not fit here: it contains a plain return, and this function has a value to
    // give back.
    if (const QString problem = test::calendarRestrictionProblem(ics); !problem.isEmpty())
        QTest::qFail(qPrintable(u"restriction check: "_s + problem), __FILE__, __LINE__);
    return test::readCalendar(ics);
}

// A timetable where every lesson tells its week and day: "Ч пн 1" is the
// numerator Monday's first lesson, "З сб 2" the denominator Saturday's second.
Schedule tellingSchedule()
{
    // Timetable.at counts from one and this array from zero, hence days[day - 1]: day 1 is Monday,
    // day 6 Saturday. Parity 1 is the numerator week and 2 the denominator, so at(2, 6, 2) gets "З
    // сб 2".
    static const QString days[] = {u"пн"_s, u"вт"_s, u"ср"_s, u"чт"_s, u"пт"_s, u"сб"_s};
    Schedule schedule;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson)
                schedule.Timetable.at(parity, day, lesson)
                    = {(parity == 1 ? u"Ч "_s : u"З "_s) + days[day - 1] + u' ' + QString::number(lesson),
                        u"лекция"_s, u"101"_s};
    // Each of the first four times uses another separator (colon, dot, hyphen, space), so tests
    // that show more rows also exercise the reading of start times. Row 1 at 8:30 is the one most
    // expectations below are worked out from. StartTimes must have room for six entries.
    const QString starts[] = {u"8:30"_s, u"10.10"_s, u"11-50"_s, u"13 30"_s, u"15:10"_s, u"16:50"_s};
    std::copy(std::begin(starts), std::end(starts), schedule.StartTimes.begin());
    return schedule;
}

// The smallest request the tests start from: one row a day, so a date gives at most one event, and
// both ends of the range are included. The fixed stamp and id make DTSTAMP and the UIDs
// predictable. Zone, lesson length and week anchor stay at their defaults; the tests that leave
// them so expect Berlin time, 90 minutes and the built-in parity rule.
ics::Request oneRowRequest(const QDate &from, const QDate &to)
{
    ics::Request request;
    request.schedule = tellingSchedule();
    request.lessonsPerDay = 1;
    request.range = {from, to};
    request.stamp = QDateTime(QDate(2025, 8, 20), QTime(12, 0), Qt::UTC);
    request.timetableId = u"0123456789abcdef"_s;
    return request;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared, and a slot named with _data
// fills the table for the slot of the same name without it. Most tests change one thing in
// oneRowRequest, build the calendar and compare what parse reads back, rather than the raw text.
class CalendarExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachDateInItsOwnParity_data();
    void eachDateInItsOwnParity();
    void wallClockAcrossClockChanges_data();
    void wallClockAcrossClockChanges();
    void lessonFieldsAndCalendar();
    void unreadStartTime_rowLeftOutAndNamed();
    void uidsStableAcrossExports();
    void timetableIds_followTheFile();
    void texts_writtenAndReadBackWhole_data();
    void texts_writtenAndReadBackWhole();
    void zoneRules_namedByTheirSeason_data();
    void zoneRules_namedByTheirSeason();
    void calendarObject_digestAndSequenceReadBack();
    void movedLesson_keepsTheUidOfItsOldPlace();
    void homework_asTasksDueAtItsLesson();
    void fields_keptWhereAServerRewritesTheEvent();
    void term_eventsAsEachDateFollowsIt_data();
    void term_eventsAsEachDateFollowsIt();
    void defaultRange_data();
    void defaultRange();
    void rangeProblem_data();
    void rangeProblem();
    void write_replacesFileOrLeavesIt();
};

// Qt Test calls this before the other slots and runs none of them if it fails. That spares a
// string of confusing time differences: the expected UTC times, the zone names and the VTIMEZONE
// checks below are all worked out for Berlin.
void CalendarExportTest::initTestCase()
{
    // The test's environment sets TZ; the zone must be one with clock changes.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
}

// The row names carry the sum S, so a failing row can be checked by hand. For Friday 31 January
// 2025 it is 31 + 5 + 2025 + 1 = 2062, which is even: numerator.
void CalendarExportTest::eachDateInItsOwnParity_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<WeekAnchor>("anchor");
    QTest::addColumn<QString>("summary"); // empty: no lesson exported

    const WeekAnchor none;
    // Built-in rule: S = day + weekday + year (+1 outside September and October), even S numerator.
    QTest::newRow("Fri 31 Jan 2025, S=2062") << QDate(2025, 1, 31) << none << u"Ч пт 1"_s;
    // The day after the row above, in the same calendar week: 1 + 6 + 2025 + 1 = 2033 is odd, so
    // Saturday is denominator while Friday was numerator. Parity under the built-in rule therefore
    // has to be worked out per date, not once per week.
    QTest::newRow("Sat 1 Feb 2025 turns inside the week, S=2033") << QDate(2025, 2, 1) << none << u"З сб 1"_s;
    QTest::newRow("Thu 29 Feb 2024, S=2058") << QDate(2024, 2, 29) << none << u"Ч чт 1"_s;
    QTest::newRow("Fri 1 Mar 2024 of a leap year, S=2031") << QDate(2024, 3, 1) << none << u"З пт 1"_s;
    // September takes no extra one: 1 + 1 + 2025 = 2027, odd. Many tests below rely on this result
    // when they use 1 September 2025 without an anchor and edit the lessons at parity 2, day 1.
    QTest::newRow("Mon 1 Sep 2025, S=2027") << QDate(2025, 9, 1) << none << u"З пн 1"_s;
    QTest::newRow("Wed 31 Dec 2025, S=2060") << QDate(2025, 12, 31) << none << u"Ч ср 1"_s;
    // New Year falls inside a week. The year in the sum goes up by one while the day drops from 31
    // to 1: 2060 on Wednesday and 1 + 4 + 2026 + 1 = 2032 on Thursday, both even.
    QTest::newRow("Thu 1 Jan 2026, S=2032") << QDate(2026, 1, 1) << none << u"Ч чт 1"_s;
    QTest::newRow("Sun 7 Sep 2025 has no lessons") << QDate(2025, 9, 7) << none << QString();
    // The week holding this date is declared numerator and the weeks alternate from there. The
    // first two rows come out opposite to the built-in rule, which shows that the anchor replaces
    // it: 9 September is 8 days on, so one week later and denominator, though 9 + 2 + 2025 = 2036
    // would say numerator.
    const WeekAnchor numeratorFirstSeptember {QDate(2025, 9, 1), 1};
    QTest::newRow("named week: Mon 1 Sep 2025 numerator")
        << QDate(2025, 9, 1) << numeratorFirstSeptember << u"Ч пн 1"_s;
    QTest::newRow("named week: Tue 9 Sep 2025 denominator")
        << QDate(2025, 9, 9) << numeratorFirstSeptember << u"З вт 1"_s;
    // 159 days after the anchor, which is 22 whole weeks and 5 days. An even number of weeks
    // brings the numerator back, across the change of year.
    QTest::newRow("named week: Sat 7 Feb 2026, 22 weeks on")
        << QDate(2026, 2, 7) << numeratorFirstSeptember << u"Ч сб 1"_s;
}

// The range is the single date, so the calendar holds that one lesson or, on a Sunday, nothing.
// Both the summary and the event's own date are compared: the summary proves the parity and
// weekday chosen, the date proves that the event was not shifted.
void CalendarExportTest::eachDateInItsOwnParity()
{
    QFETCH(QDate, date);
    QFETCH(WeekAnchor, anchor);
    QFETCH(QString, summary);

    ics::Request request = oneRowRequest(date, date);
    request.calendar.anchor = anchor;
    const ics::Result result = ics::build(request);
    const Calendar calendar = parse(result.ics);
    QCOMPARE(calendar.events.size(), summary.isEmpty() ? 0 : 1);
    QCOMPARE(result.eventCount, calendar.events.size());
    if (!summary.isEmpty()) {
        QCOMPARE(calendar.events[0].summary, summary);
        QCOMPARE(calendar.events[0].wallStart.date(), date);
    }
}

// The lesson is at 8:30 by the wall clock in each row, and only its UTC time moves. Berlin is one
// hour ahead of UTC in winter, giving 7:30, and two in summer, giving 6:30. In 2026 the clocks
// change on Sunday 29 March and Sunday 25 October, between the paired rows.
void CalendarExportTest::wallClockAcrossClockChanges_data()
{
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("tzid"); // empty: UTC times
    QTest::addColumn<QDateTime>("utcStart");

    const QTimeZone system = QTimeZone::systemTimeZone();
    QTest::newRow("Berlin, Fri before the spring change")
        << system << QDate(2026, 3, 27) << u"Europe/Berlin"_s << QDateTime({2026, 3, 27}, {7, 30}, Qt::UTC);
    QTest::newRow("Berlin, Mon after the spring change")
        << system << QDate(2026, 3, 30) << u"Europe/Berlin"_s << QDateTime({2026, 3, 30}, {6, 30}, Qt::UTC);
    QTest::newRow("Berlin, Sat before the autumn change")
        << system << QDate(2026, 10, 24) << u"Europe/Berlin"_s << QDateTime({2026, 10, 24}, {6, 30}, Qt::UTC);
    QTest::newRow("Berlin, Mon after the autumn change")
        << system << QDate(2026, 10, 26) << u"Europe/Berlin"_s << QDateTime({2026, 10, 26}, {7, 30}, Qt::UTC);
    // A zone the calendar library cannot name: UTC worked out per date.
    const QTimeZone offset(3 * 3600);
    // Here the wall clock and UTC are the same, so 8:30 stays 8:30, and the event is expected
    // without a TZID. The fixed offset below gives 8:30 − 3:00 = 5:30.
    QTest::newRow("Etc/UTC, UTC times without a zone") << QTimeZone(
        "Etc/UTC") << QDate(2026, 3, 30) << QString() << QDateTime({2026, 3, 30}, {8, 30}, Qt::UTC);
    QTest::newRow("fixed UTC+3, UTC times")
        << offset << QDate(2026, 3, 30) << QString() << QDateTime({2026, 3, 30}, {5, 30}, Qt::UTC);
}

void CalendarExportTest::wallClockAcrossClockChanges()
{
    QFETCH(QTimeZone, zone);
    QFETCH(QDate, date);
    QFETCH(QString, tzid);
    QFETCH(QDateTime, utcStart);

    // The whole fortnight around the date, so that the zone's rules cover both sides.
    ics::Request request = oneRowRequest(date.addDays(-7), date.addDays(7));
    request.zone = zone;
    const Calendar calendar = parse(ics::build(request).ics);
    // The search goes by the UTC date. That finds the right event because 8:30 less at most three
    // hours, the largest offset in the table, is still the same day.
    const auto event = std::find_if(calendar.events.begin(), calendar.events.end(),
        [&](const Event &e) { return e.utcStart.date() == date; });
    QVERIFY(event != calendar.events.end());
    QCOMPARE(event->tzid, tzid);
    // wallStart holds the clock reading as written in the event, merely labelled UTC so that no
    // conversion touches it. For Berlin it is 8:30 on both sides of a clock change; where the
    // event has no TZID, the reading is the UTC time itself.
    QCOMPARE(event->wallStart, tzid.isEmpty() ? utcStart : QDateTime(date, QTime(8, 30), Qt::UTC));
    QCOMPARE(event->utcStart, utcStart);
    QCOMPARE(event->utcEnd, utcStart.addSecs(90 * 60));
}

// Three rows cover the ways a lesson's texts reach an event: texts trimmed and a dash as the room
// in row 1, a dash as the subject in row 2, and an empty kind with a start time that brings its
// own end in row 3. By the built-in rule the date is a denominator Monday, hence at(2, 1, ...).
void CalendarExportTest::lessonFieldsAndCalendar()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 1)); // denominator Monday
    request.lessonsPerDay = 3;
    request.lessonLength = 45;
    request.reminderMinutes = 15;
    const QString longSubject = u"Теоретическая механика, часть 2; с задачами — и длинным названием, "
                                u"которое не уместится в одну строку файла"_s;
    request.schedule.Timetable.at(2, 1, 1) = {longSubject, u" практика "_s, u"-"_s};
    request.schedule.Timetable.at(2, 1, 2) = {u"-"_s, u"лекция"_s, u"101"_s};
    request.schedule.Timetable.at(2, 1, 3) = {u"Физика"_s, QString(), u"ауд. 5"_s};
    request.schedule.StartTimes[2] = u"11:50–13:20"_s; // its own end, not the length

    const ics::Result result = ics::build(request);
    for (const QByteArray &line : result.ics.split('\n')) {
        // Splitting at LF leaves the CR on each line, which is the one byte beyond the 75 allowed
        // by the format.
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        // A character cut in two by a fold would decode to a replacement character and encode to
        // other bytes, so an unequal round trip reveals it. The long Cyrillic subject, two bytes
        // to a letter, is there to make lines fold.
        QVERIFY(QString::fromUtf8(line).toUtf8() == line); // folding never splits a character
    }
    const Calendar calendar = parse(result.ics);
    QCOMPARE(calendar.properties.value(u"VERSION"_s), u"2.0"_s);
    QVERIFY(!calendar.properties.value(u"PRODID"_s).isEmpty());
    QCOMPARE(calendar.properties.value(u"X-WR-CALNAME"_s), u"Расписание"_s);
    QCOMPARE(calendar.properties.value(u"NAME"_s), u"Расписание"_s);
    QVERIFY(result.ics.contains("BEGIN:VTIMEZONE"));
    QVERIFY(result.ics.contains("DTSTAMP:20250820T120000Z"));

    QCOMPARE(calendar.events.size(), 2); // row 2 is no lesson, rows past 3 are not shown
    const Event &first = calendar.events[0];
    QCOMPARE(first.summary, longSubject);
    QCOMPARE(first.location, QString());
    QCOMPARE(first.categories, u"практика"_s);
    QCOMPARE(first.description, u"практика, знаменатель"_s);
    QCOMPARE(first.alarmSeconds, 15 * 60);
    // Counted from the end back to the start, hence the minus: the lesson ends 45 minutes after it
    // begins, as lessonLength says. The third row's 90 minutes come from its own "11:50–13:20"
    // instead.
    QCOMPARE(first.utcEnd.secsTo(first.utcStart), -45 * 60);
    const Event &third = calendar.events[1];
    QCOMPARE(third.summary, u"Физика"_s);
    QCOMPARE(third.location, u"ауд. 5"_s);
    QCOMPARE(third.categories, QString());
    QCOMPARE(third.description, u"знаменатель"_s);
    QCOMPARE(third.wallStart.time(), QTime(11, 50));
    QCOMPARE(third.utcStart.secsTo(third.utcEnd), 90 * 60);

    request.reminderMinutes = 0;
    QVERIFY(!ics::build(request).ics.contains("VALARM"));
}

// Two start times cannot be read, but only one is reported. Row 3 loses lessons and is named; row
// 4 has a dash for its subject on each day of both weeks, so leaving it out loses nothing and the
// user is not bothered with it.
void CalendarExportTest::unreadStartTime_rowLeftOutAndNamed()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 7));
    request.lessonsPerDay = 4;
    request.schedule.StartTimes[2] = u"утро"_s;
    request.schedule.StartTimes[3] = u"24:00"_s;
    // Row 4 holds no lesson in the whole fortnight: nothing of it is lost.
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            request.schedule.Timetable.at(parity, day, 4).Subject = u" - "_s;

    const ics::Result result = ics::build(request);
    QCOMPARE(result.unreadStartTimes, (QList<ics::UnreadStartTime> {{3, u"утро"_s}}));
    // Monday to Saturday with rows 1 and 2: 6 × 2 = 12 events. Sunday the 7th is in the range but
    // has no lessons.
    QCOMPARE(result.eventCount, 6 * 2);
    QCOMPARE(result.notice(),
        u"Не удалось прочитать время начала: пара 3 «утро». Занятия этих пар не выгружены; "
        u"время пишется как «8:30» или «11:50–13:20»."_s);
    // Summaries of the telling schedule end with their row number, so an ending of " 3" would show
    // that a lesson of the unread row had been exported after all.
    for (const Event &event : parse(result.ics).events)
        QVERIFY(!event.summary.endsWith(u" 3"_s));
    QVERIFY(ics::unreadStartTimesMessage({}).isEmpty());
}

// A calendar program matches events by UID, so exporting again must give the same ones or the
// lessons would appear twice. A later stamp and another subject are changed here; place and
// timetable stay, and those are what the UID is made of.
void CalendarExportTest::uidsStableAcrossExports()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 14));
    request.lessonsPerDay = 2;
    const QList<Event> before = parse(ics::build(request).ics).events;

    request.stamp = request.stamp.addDays(30);
    request.schedule.Timetable.at(2, 1, 1).Subject = u"Другой предмет"_s;
    const QList<Event> after = parse(ics::build(request).ics).events;

    QCOMPARE(after.size(), before.size());
    QSet<QString> uids;
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].uid, before[i].uid);
        uids.insert(before[i].uid);
    }
    // A set drops duplicates, so equal sizes prove that no two lessons share a UID.
    QCOMPARE(uids.size(), before.size());
    QCOMPARE(before[0].uid, u"20250901-1-0123456789abcdef@zelovarika"_s);
    QCOMPARE(before[0].sequence, 0);
    QVERIFY(before[0].lastModified);
    // The date is given back only for a UID that carries the timetable's own id. Another id, or a
    // UID with no id in it at all, gives a null date, so events of another timetable are not taken
    // for this one's.
    QCOMPARE(ics::dateOfUid(before[0].uid, request.timetableId), QDate(2025, 9, 1));
    QCOMPARE(ics::dateOfUid(before[0].uid, u"fedcba9876543210"_s), QDate());
    QCOMPARE(ics::dateOfUid(u"20250901-1@zelovarika"_s, request.timetableId), QDate());
}

// The id depends on where the file really is, not on how its path was written or what is in it: a
// symbolic link and a "./" path give the same 16 characters, while two files that are both empty
// give different ones. The files are written first so that the link has a target to resolve to.
void CalendarExportTest::timetableIds_followTheFile()
{
    test::Sandbox sandbox;
    sandbox.write(u"a.zlv"_s, "");
    sandbox.write(u"b.zlv"_s, "");
    QVERIFY(QFile::link(sandbox.path(u"a.zlv"_s), sandbox.path(u"link.zlv"_s)));
    const QString a = TimetableDocument::pathIdentity(sandbox.path(u"a.zlv"_s));
    QCOMPARE(a.size(), 16);
    QCOMPARE(TimetableDocument::pathIdentity(sandbox.path(u"link.zlv"_s)), a);
    QCOMPARE(TimetableDocument::pathIdentity(sandbox.path(u"./a.zlv"_s)), a);
    QVERIFY(TimetableDocument::pathIdentity(sandbox.path(u"b.zlv"_s)) != a);
}

// Texts that could break the calendar's syntax: its separators, control characters and line
// breaks, and runs that end near a fold. A \x escape takes in all hex digits that follow it, so
// the Cyrillic letters after \x0b and \x1f are what ends it; a Latin a to f there would be
// swallowed.
void CalendarExportTest::texts_writtenAndReadBackWhole_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("kind");

    QTest::newRow("comma in the kind") << u"Физика"_s << u"лекция, поток"_s;
    QTest::newRow("semicolon and backslash") << u"C:\\; D"_s << u"a;b\\c"_s;
    QTest::newRow("vertical tab and unit separator") << u"Стр\x0bаница\x1fперевод"_s << u"лек\x0bция"_s;
    QTest::newRow("backspace, form feed, CR, LF") << u"Страница\bперевод\fи\rещё\nвсё"_s << u"практика"_s;
    QTest::newRow("NUL first in the kind") << u"Физика"_s << QString(QChar(0)) + u"лекция"_s;
    QTest::newRow("DEL") << u"Физика\x7f"_s << u"лекция"_s;
    QTest::newRow("a subject of control characters only is no lesson") << u"\b\x01 "_s << u"лекция"_s;
    // Lengths on both sides of the 75-byte line limit, made of ASCII letters so that one character
    // is one byte. With the property name and the rest of the text in front or behind, the fold
    // falls at a different distance from the end of the value in each row.
    for (int length : {72, 73, 74, 75, 76}) {
        QTest::addRow("subject ending in a run of %d bytes", length)
            << u"Предмет "_s + QString(length, u'x') << u"лекция"_s;
        QTest::addRow("kind of %d bytes", length) << u"Физика"_s << QString(length, u'k');
    }
}

void CalendarExportTest::texts_writtenAndReadBackWhole()
{
    QFETCH(QString, subject);
    QFETCH(QString, kind);
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 1));
    request.schedule.Timetable.at(2, 1, 1) = {subject, kind, u"101"_s};
    // The local variable has the namespace's name, yet ics::build still compiles: before :: only
    // namespaces and types are looked up. Without the :: the name means the bytes.
    const QByteArray ics = ics::build(request).ics;
    for (qsizetype i = 0; i < ics.size(); ++i) {
        const char c = ics[i];
        // CR is accepted only straight before LF, and LF only straight after CR, so a bare one
        // that leaked in from a text fails. The cast to uchar below matters for Cyrillic: its
        // UTF-8 bytes are 0x80 and above and would be negative in a signed char, failing the
        // comparison with 0x20.
        const bool lineEnd
            = (c == '\r' && ics.mid(i, 2) == "\r\n") || (c == '\n' && i > 0 && ics[i - 1] == '\r');
        QVERIFY2(lineEnd || (uchar(c) >= 0x20 && c != 0x7F) || c == '\t', qPrintable(u"byte %1"_s.arg(i)));
    }
    const Calendar calendar = parse(ics);
    QCOMPARE(calendar.errors, QStringList());
    // The expected texts go through printableText and trimmed, so the test demands that the file
    // holds just what that function leaves of a text. A subject of which nothing is left counts as
    // no lesson, and there is no event to look at further.
    QCOMPARE(calendar.events.size(), printableText(subject).trimmed().isEmpty() ? 0 : 1);
    if (calendar.events.isEmpty())
        return;
    const Event &event = calendar.events[0];
    QCOMPARE(event.summary, printableText(subject).trimmed());
    // A comma separates categories in the format. One category read back means that the comma in
    // "лекция, поток" was escaped and did not split the kind in two.
    QCOMPARE(event.categoryCount, 1);
    QCOMPARE(event.categories, printableText(kind).trimmed());
    QCOMPARE(event.description, printableText(kind).trimmed() + u", знаменатель"_s);
}

// Each observance is listed as its component, its zone name and its offset, starting with the one
// in force when the range begins. A term from September therefore lists summer time first, and one
// from February lists winter time first. The year 2500 is the last that rangeProblem admits.
void CalendarExportTest::zoneRules_namedByTheirSeason_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("observances");

    QTest::newRow("autumn term, from summer time") << QDate(
        2026, 9, 1) << QDate(2026, 12, 31) << QStringList {u"DAYLIGHT CEST +0200"_s, u"STANDARD CET +0100"_s};
    QTest::newRow("spring term, from winter time") << QDate(
        2026, 2, 2) << QDate(2026, 6, 30) << QStringList {u"STANDARD CET +0100"_s, u"DAYLIGHT CEST +0200"_s};
    QTest::newRow("latest year") << QDate(2500, 9, 1) << QDate(2500, 12, 31)
                                 << QStringList {u"DAYLIGHT CEST +0200"_s, u"STANDARD CET +0100"_s};
}

void CalendarExportTest::zoneRules_namedByTheirSeason()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, observances);
    const Calendar calendar = parse(ics::build(oneRowRequest(from, to)).ics);
    QCOMPARE(calendar.errors, QStringList());
    QCOMPARE(calendar.observances, observances);
    // Without this an empty calendar would pass, since the loop below would have nothing to
    // compare. The loop sets the file's zone rules, as the calendar library applies them, against
    // Qt's own reckoning of 8:30 in Berlin for each date.
    QVERIFY(!calendar.events.isEmpty());
    for (const Event &event : calendar.events)
        QCOMPARE(event.utcStart,
            QDateTime(event.wallStart.date(), QTime(8, 30), QTimeZone("Europe/Berlin")).toUTC());
}

// Covers the single-event objects: what object writes, readStoredEvent must read back. Two days of
// two rows make four events ordered by date and then row, so index 1 is Monday's second lesson.
void CalendarExportTest::calendarObject_digestAndSequenceReadBack()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 2));
    request.lessonsPerDay = 2;
    request.reminderMinutes = 10;
    const ics::Calendar calendar(request);
    QCOMPARE(calendar.events().size(), 4);
    const ics::LessonEvent &event = calendar.events().at(1);
    QCOMPARE(event.uid, ics::eventUid(request.timetableId, QDate(2025, 9, 1), 2));

    // The first argument is the event's index, the second the sequence number to write into the
    // object. The number is given by the caller, not kept in the event, and comes back as 3.
    const QByteArray object = calendar.object(1, 3);
    QCOMPARE(parse(object).events.size(), 1);
    const std::optional<ics::StoredEvent> stored = ics::readStoredEvent(object);
    QVERIFY(stored);
    QCOMPARE(stored->uid, event.uid);
    QCOMPARE(stored->sequence, 3);
    QCOMPARE(stored->digest, event.digest);
    QVERIFY(!ics::readStoredEvent("not a calendar"));

    // Stamps aside, a later build says the same; a changed lesson does not.
    request.stamp = request.stamp.addDays(1);
    QCOMPARE(ics::Calendar(request).events().at(1).digest, event.digest);
    // Denominator Monday, row 2: the lesson behind index 1. Changing only its room must be enough
    // to change the digest, whereas the later stamp above was not.
    request.schedule.Timetable.at(2, 1, 2).Room = u"102"_s;
    QVERIFY(ics::Calendar(request).events().at(1).digest != event.digest);
}

namespace {

// A lesson moved from one row and date to another, with the ids the
// timetable's database would give its two halves.
void addMove(TimetableExtras &extras, qint64 id, const LessonPlace &from, const QString &lesson,
    const LessonPlace &to, const QString &replaced = {})
{
    // The two halves name each other through move: the cancelled one has id and points to id + 1,
    // the given one the reverse. One call uses up two ids, so a second call needs an id at least
    // two higher, as 1 and 3 below.
    LessonChange cancelled;
    cancelled.id = id;
    cancelled.date = from.date;
    cancelled.row = from.row;
    cancelled.cancelled = true;
    // The subject that stood at the place when the change was made. The last part of
    // movedLesson_keepsTheUidOfItsOldPlace depends on it: once the timetable has another subject
    // there, the cancellation no longer removes the lesson.
    cancelled.madeFor = lesson;
    cancelled.move = id + 1;
    LessonChange given;
    given.id = id + 1;
    given.date = to.date;
    given.row = to.row;
    given.subject = lesson;
    given.madeFor = replaced;
    given.move = id;
    extras.changes << cancelled << given;
}

// Null when nothing is held at that date and row, which the tests use to show that a lesson is
// gone. The pointer is good only while the calendar lives, so pass a named calendar, not a
// temporary.
const ics::LessonEvent *eventAt(const ics::Calendar &calendar, const QDate &date, int row)
{
    for (const ics::LessonEvent &event : calendar.events())
        if (event.date == date && event.row == row)
            return &event;
    return nullptr;
}

QSet<QString> uidsOf(const ics::Calendar &calendar)
{
    QSet<QString> uids;
    for (const ics::LessonEvent &event : calendar.events())
        uids << event.uid;
    return uids;
}

// A property's value as the calendar library reads it.
QString propertyOf(const QByteArray &object, icalcomponent_kind kind, icalproperty_kind property)
{
    // The parser returns null for text it cannot read, and the chain below carries that through:
    // no root, no component or no such property each give an empty string. The root owns the
    // component and the property found in it, so only the root is freed.
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
        icalparser_parse_string(object.constData()), icalcomponent_free);
    icalcomponent *item = root ? icalcomponent_get_first_component(root.get(), kind) : nullptr;
    icalproperty *found = item ? icalcomponent_get_first_property(item, property) : nullptr;
    if (!found)
        return QString();
    // The _r variant hands over a buffer that the caller must free, so it is copied into a QString
    // first. It holds the whole line with name and parameters, such as "DUE;TZID=...:...", and a
    // line end that trimmed removes.
    char *text = icalproperty_as_ical_string_r(found);
    const QString line = QString::fromUtf8(text).trimmed();
    icalmemory_free_buffer(text);
    return line;
}

} // namespace

// A lesson moved within the range keeps its old UID, so a calendar program sees the same event at
// a new time instead of one deleted and one added. The anchor makes this week numerator, which is
// why the subjects given to addMove begin with "Ч".
void CalendarExportTest::movedLesson_keepsTheUidOfItsOldPlace()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 7));
    request.lessonsPerDay = 2;
    request.calendar.anchor = {QDate(2025, 9, 1), 1};
    const QString id = request.timetableId;
    const QDate monday(2025, 9, 1), tuesday(2025, 9, 2), wednesday(2025, 9, 3);
    // Monday's first lesson in place of Wednesday's second; Tuesday's first
    // to the Monday after, outside the range.
    addMove(request.schedule.Extras, 1, {monday, 1}, u"Ч пн 1"_s, {wednesday, 2}, u"Ч ср 2"_s);
    addMove(request.schedule.Extras, 3, {tuesday, 1}, u"Ч вт 1"_s, {QDate(2025, 9, 8), 1}, u"З пн 1"_s);
    ics::Calendar calendar(request);
    QVERIFY(!eventAt(calendar, monday, 1));
    QVERIFY(!eventAt(calendar, tuesday, 1));
    QVERIFY(eventAt(calendar, wednesday, 2));
    QCOMPARE(eventAt(calendar, wednesday, 2)->uid, ics::eventUid(id, monday, 1));
    QCOMPARE(eventAt(calendar, wednesday, 2)->subject, u"Ч пн 1"_s);
    // Wednesday's second lesson was replaced and the moved one brought its own UID along, so the
    // UID of that place must not turn up for any event.
    QVERIFY(!uidsOf(calendar).contains(ics::eventUid(id, wednesday, 2)));
    QCOMPARE(uidsOf(calendar).size(), calendar.events().size());
    const QString away = ics::eventUid(id, tuesday, 1);
    // Tuesday's lesson went to 8 September, a day past the range, so no event here carries its
    // UID. It is listed as moved away instead, together with the UID of the homework task that
    // would belong to it.
    QCOMPARE(calendar.movedAway(), QSet<QString>({away, ics::taskUid(away)}));

    // The timetable there edited since: its new lesson takes its own place's
    // UID, and the moved one that of where it is now.
    request.schedule.Timetable.at(1, 1, 1).Subject = u"Новый предмет"_s;
    // The cancellation was made for "Ч пн 1", which is no longer Monday's subject, so the new
    // lesson there is shown and needs that place's UID. If the moved lesson still kept it, two
    // events would have the same one; it falls back to the UID of Wednesday, row 2.
    const ics::Calendar edited(request);
    QCOMPARE(eventAt(edited, monday, 1)->uid, ics::eventUid(id, monday, 1));
    QCOMPARE(eventAt(edited, wednesday, 2)->uid, ics::eventUid(id, wednesday, 2));
    QCOMPARE(uidsOf(edited).size(), edited.events().size());
}

// Homework becomes a task of its own, tied to its lesson by RELATED-TO and a UID derived from the
// lesson's. Three cases are set up: open with a text of two lines, done, and belonging to a
// cancelled lesson.
void CalendarExportTest::homework_asTasksDueAtItsLesson()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 7));
    request.lessonsPerDay = 2;
    request.calendar.anchor = {QDate(2025, 9, 1), 1};
    request.zone = QTimeZone("Europe/Berlin");
    const QString id = request.timetableId;
    // The time of change is fixed because it shows up in the result: for the task that is done it
    // becomes the COMPLETED time, 20250830T100000Z.
    const auto homework
        = [](const QDate &date, int row, const QString &subject, const QString &text, bool done) {
              Homework task;
              task.date = date;
              task.row = row;
              task.subject = subject;
              task.text = text;
              task.done = done;
              task.changed = QDateTime(QDate(2025, 8, 30), QTime(10, 0), Qt::UTC);
              return task;
          };
    TimetableExtras &extras = request.schedule.Extras;
    extras.homework << homework(QDate(2025, 9, 1), 1, u"Ч пн 1"_s, u"упр. 5–9\r\nзадача 3"_s, false)
                    << homework(QDate(2025, 9, 2), 2, u"Ч вт 2"_s, u"доклад"_s, true)
                    << homework(QDate(2025, 9, 3), 1, u"Ч ср 1"_s, u"читать"_s, false);
    // Wednesday's lesson cancelled: its homework stays a task, due when it would have been.
    LessonChange cancelled;
    cancelled.id = 1;
    cancelled.date = QDate(2025, 9, 3);
    cancelled.row = 1;
    cancelled.cancelled = true;
    cancelled.madeFor = u"Ч ср 1"_s;
    extras.changes << cancelled;
    const ics::Calendar calendar(request);
    QCOMPARE(calendar.tasks().size(), 3);
    // Tasks are not part of the exported file; they are written only as separate objects through
    // taskObject.
    QVERIFY(!calendar.file().contains("VTODO"));

    const QString lesson = ics::eventUid(id, QDate(2025, 9, 1), 1);
    QCOMPARE(calendar.tasks()[0].uid, ics::taskUid(lesson));
    QVERIFY(ics::isTaskUid(calendar.tasks()[0].uid));
    QCOMPARE(ics::placeOfUid(calendar.tasks()[0].uid, id), std::optional(LessonPlace {QDate(2025, 9, 1), 1}));
    const QByteArray first = calendar.taskObject(0, 0);
    QCOMPARE(test::calendarRestrictionProblem(first), QString());
    QCOMPARE(propertyOf(first, ICAL_VTODO_COMPONENT, ICAL_RELATEDTO_PROPERTY), u"RELATED-TO:"_s + lesson);
    QCOMPARE(propertyOf(first, ICAL_VTODO_COMPONENT, ICAL_DUE_PROPERTY),
        u"DUE;TZID=Europe/Berlin:20250901T083000"_s);
    // Only the first line of the homework goes into the summary, after the subject. The full text
    // is in the description, where the CR LF typed between the lines is read back as a plain LF.
    QCOMPARE(propertyOf(first, ICAL_VTODO_COMPONENT, ICAL_SUMMARY_PROPERTY), u"SUMMARY:Ч пн 1: упр. 5–9"_s);
    QCOMPARE(propertyOf(first, ICAL_VTODO_COMPONENT, ICAL_STATUS_PROPERTY), u"STATUS:NEEDS-ACTION"_s);
    const std::optional<ics::StoredEvent> read = calendar.read(first);
    QVERIFY(read && read->task);
    QCOMPARE(read->description, u"упр. 5–9\nзадача 3"_s);
    QCOMPARE(read->fields, calendar.tasks()[0].fields);

    const QByteArray done = calendar.taskObject(1, 0);
    QCOMPARE(propertyOf(done, ICAL_VTODO_COMPONENT, ICAL_STATUS_PROPERTY), u"STATUS:COMPLETED"_s);
    QCOMPARE(
        propertyOf(done, ICAL_VTODO_COMPONENT, ICAL_COMPLETED_PROPERTY), u"COMPLETED:20250830T100000Z"_s);
    QVERIFY(calendar.read(done)->done);
    QCOMPARE(propertyOf(calendar.taskObject(2, 0), ICAL_VTODO_COMPONENT, ICAL_DUE_PROPERTY),
        u"DUE;TZID=Europe/Berlin:20250903T083000"_s);
}

// Shows why an event has both a digest and fields. The digest changes with the way the event is
// written; fields changes only when what it says does, so a server's rewriting can be told from a
// user's edit.
void CalendarExportTest::fields_keptWhereAServerRewritesTheEvent()
{
    ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 1));
    request.zone = QTimeZone("Europe/Berlin");
    request.schedule.Timetable.at(2, 1, 1).Kind = u"лекция, поток"_s;
    const ics::Calendar calendar(request);
    const ics::LessonEvent &event = calendar.events().first();
    const QByteArray object = calendar.object(0, 0);
    // These two checks pin the text that the replacements below look for. QByteArray::replace does
    // nothing when there is no match, so a change in the way these lines are written would
    // otherwise leave the object as it was without notice.
    QVERIFY(object.contains("DTSTART;TZID=Europe/Berlin:20250901T083000\r\n"));
    QVERIFY(object.contains("CATEGORIES:лекция\\, поток\r\n"));

    // The times in UTC, the category split in two, a property of its own.
    QByteArray rewritten = object;
    // The same instants in UTC: Berlin is two hours ahead on this date, so 8:30 becomes 06:30Z and
    // 10:00 becomes 08:00Z. The comma written without its backslash then makes two categories out
    // of one.
    rewritten.replace("DTSTART;TZID=Europe/Berlin:20250901T083000", "DTSTART:20250901T063000Z");
    rewritten.replace("DTEND;TZID=Europe/Berlin:20250901T100000", "DTEND:20250901T080000Z");
    rewritten.replace("CATEGORIES:лекция\\, поток", "CATEGORIES:лекция, поток\r\nX-SERVER:1");
    const std::optional<ics::StoredEvent> kept = calendar.read(rewritten);
    QVERIFY(kept);
    QVERIFY(kept->digest != event.digest);
    QCOMPARE(kept->fields, event.fields);
    // The start is given as the clock reading in the lessons' zone, labelled UTC, so 06:30Z in the
    // object comes back as 8:30.
    QCOMPARE(kept->start, QDateTime(QDate(2025, 9, 1), QTime(8, 30), Qt::UTC));
    QCOMPARE(kept->summary, u"З пн 1"_s);
    QCOMPARE(kept->location, u"101"_s);

    // Ten minutes later, in another zone: another start, seen in the lessons' zone.
    QByteArray moved = object;
    // Moscow is three hours ahead of UTC, so 9:40 there is 06:40Z and 8:40 in Berlin.
    moved.replace("DTSTART;TZID=Europe/Berlin:20250901T083000", "DTSTART;TZID=Europe/Moscow:20250901T094000");
    const std::optional<ics::StoredEvent> later = calendar.read(moved);
    QVERIFY(later->fields != event.fields);
    QCOMPARE(later->start, QDateTime(QDate(2025, 9, 1), QTime(8, 40), Qt::UTC));

    // A client that writes UTC beside the TZID it found: UTC, as the calendar library reads it.
    QByteArray both = object;
    // The trailing Z outweighs the TZID: 07:40Z is 9:40 in Berlin. Taken as Berlin time it would
    // have been 7:40.
    both.replace("DTSTART;TZID=Europe/Berlin:20250901T083000", "DTSTART;TZID=Europe/Berlin:20250901T074000Z");
    QCOMPARE(calendar.read(both)->start, QDateTime(QDate(2025, 9, 1), QTime(9, 40), Qt::UTC));
}

// Thirteen dates from Monday 1 November 2027, one entry each. With the term followed, the 4th and
// the 8th have no lessons, Saturday the 6th is taught as a denominator Monday and Saturday the
// 13th as a denominator Tuesday. Switched off, each day has its own lessons and only Sunday the
// 7th is empty.
void CalendarExportTest::term_eventsAsEachDateFollowsIt_data()
{
    QTest::addColumn<bool>("followsTerm");
    QTest::addColumn<QStringList>("summaries"); // 1 to 13 November 2027, "" for no event

    QTest::newRow("followed") << true
                              << QStringList {u"Ч пн 1"_s, u"Ч вт 1"_s, u"Ч ср 1"_s, {}, u"Ч пт 1"_s,
                                     u"З пн 1"_s, {}, {}, u"З вт 1"_s, u"З ср 1"_s, u"З чт 1"_s, u"З пт 1"_s,
                                     u"З вт 1"_s};
    QTest::newRow("switched off") << false
                                  << QStringList {u"Ч пн 1"_s, u"Ч вт 1"_s, u"Ч ср 1"_s, u"Ч чт 1"_s,
                                         u"Ч пт 1"_s, u"Ч сб 1"_s, {}, u"З пн 1"_s, u"З вт 1"_s, u"З ср 1"_s,
                                         u"З чт 1"_s, u"З пт 1"_s, u"З сб 1"_s};
}

void CalendarExportTest::term_eventsAsEachDateFollowsIt()
{
    QFETCH(bool, followsTerm);
    QFETCH(QStringList, summaries);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, test::termSettingsFile(followsTerm));
    ics::Request request = oneRowRequest(QDate(2027, 11, 1), QDate(2027, 11, 13));
    request.calendar = readStudyCalendar(ProgramSettings(box.settings));

    // Starts as one null string per date, and each event fills the slot for its distance from 1
    // November: the 6th goes to index 5. Dates without an event keep the null string, which
    // compares equal to the empty ones in the table.
    QStringList exported(summaries.size());
    for (const Event &event : parse(ics::build(request).ics).events)
        exported[int(QDate(2027, 11, 1).daysTo(event.wallStart.date()))] = event.summary;
    QCOMPARE(exported, summaries);

    // Without --from and --to the term is exported, when it counts.
    const ics::Range range = ics::defaultRange(QDate(2027, 10, 20), request.calendar);
    // When the term counts, its own first and last day are taken, even though 1 September is
    // already past on 20 October. Otherwise the range runs from Monday of the current week, the
    // 18th, to the end of the half-year.
    QCOMPARE(range.from, followsTerm ? QDate(2027, 9, 1) : QDate(2027, 10, 18));
    QCOMPARE(range.to, followsTerm ? QDate(2027, 12, 30) : QDate(2027, 12, 31));
}

// With no term the range begins on Monday of today's week and ends on 30 June or 31 December,
// whichever closes the half-year that today is in.
void CalendarExportTest::defaultRange_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    QTest::newRow("Wed 3 Sep 2025: autumn term")
        << QDate(2025, 9, 3) << QDate(2025, 9, 1) << QDate(2025, 12, 31);
    // The end follows today, not the Monday: the range begins on 30 June, yet today is in July, so
    // it runs to December. Chosen by the Monday it would have been a single day.
    QTest::newRow("Tue 1 Jul 2025: autumn already")
        << QDate(2025, 7, 1) << QDate(2025, 6, 30) << QDate(2025, 12, 31);
    QTest::newRow("Thu 1 Jan 2026: Monday of the old year")
        << QDate(2026, 1, 1) << QDate(2025, 12, 29) << QDate(2026, 6, 30);
    QTest::newRow("Mon 30 Jun 2025: spring")
        << QDate(2025, 6, 30) << QDate(2025, 6, 30) << QDate(2025, 6, 30);
}

void CalendarExportTest::defaultRange()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const ics::Range range = ics::defaultRange(today, {});
    QCOMPARE(range.from, from);
    QCOMPARE(range.to, to);
    // What is offered by default must also pass the check that build applies, including the
    // shortest case, where 30 June is both first and last day.
    QVERIFY(ics::rangeProblem(range.from, range.to).isEmpty());
}

void CalendarExportTest::rangeProblem_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("problem");

    QTest::newRow("one day") << QDate(2025, 9, 1) << QDate(2025, 9, 1) << QString();
    QTest::newRow("366 days") << QDate(2025, 9, 1) << QDate(2026, 9, 1) << QString();
    // Both ends count towards the length. From 1 September 2025 to 1 September 2026 is 365 days
    // apart and so 366 dates, which is still allowed; one day more is refused.
    QTest::newRow("367 days") << QDate(2025, 9, 1) << QDate(2026, 9, 2) << u"Промежуток длиннее 366 дней."_s;
    QTest::newRow("to before from") << QDate(2025, 9, 2) << QDate(2025, 9, 1)
                                    << u"Дата «По» раньше даты «С»."_s;
    const QString years = u"Выгружаются даты с 2000 по 2500 год."_s;
    QTest::newRow("first year") << QDate(2000, 1, 1) << QDate(2000, 1, 2) << QString();
    QTest::newRow("last year") << QDate(2500, 12, 1) << QDate(2500, 12, 31) << QString();
    QTest::newRow("before the first year") << QDate(1999, 12, 31) << QDate(2000, 1, 2) << years;
    QTest::newRow("after the last year") << QDate(2500, 12, 31) << QDate(2501, 1, 1) << years;
    QTest::newRow("December 9999") << QDate(9999, 12, 1) << QDate(9999, 12, 31) << years;
}

void CalendarExportTest::rangeProblem()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, problem);
    QCOMPARE(ics::rangeProblem(from, to), problem);
    // The message alone is not enough: build has to refuse the same ranges by throwing, so that a
    // caller who never asked rangeProblem cannot export them.
    if (!problem.isEmpty())
        QVERIFY_THROWS_EXCEPTION(UserError, ics::build(oneRowRequest(from, to)));
}

// The file begins with other content, so equality with result.ics proves that it was replaced
// whole and not added to. The two failures after that are a reversed range, which must leave the
// good file as it is, and a folder that does not exist; both reach the caller as UserError.
void CalendarExportTest::write_replacesFileOrLeavesIt()
{
    test::Sandbox sandbox;
    sandbox.write(u"term.ics"_s, "old");
    const ics::Request request = oneRowRequest(QDate(2025, 9, 1), QDate(2025, 9, 6));
    const ics::Result result = ics::write(sandbox.path(u"term.ics"_s), request);
    QCOMPARE(sandbox.read(u"term.ics"_s), result.ics);

    // A range that cannot be exported writes nothing.
    ics::Request backwards = request;
    backwards.range = {QDate(2025, 9, 6), QDate(2025, 9, 1)};
    QVERIFY_THROWS_EXCEPTION(UserError, ics::write(sandbox.path(u"term.ics"_s), backwards));
    QCOMPARE(sandbox.read(u"term.ics"_s), result.ics);
    QVERIFY_THROWS_EXCEPTION(UserError, ics::write(sandbox.path(u"no folder/term.ics"_s), request));
}

// Creates a QCoreApplication only, so the test runs without a display; nothing in it needs
// widgets. The moc include after it is required because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(CalendarExportTest)
#include "tst_calendarexport.moc"
