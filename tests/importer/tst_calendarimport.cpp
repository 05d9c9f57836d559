// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/dayplan.h"
#include "domain/weekparity.h"
#include "exporters/calendarexport.h"
#include "importer/calendarimport.h"
#include "storage/fileerror.h"
#include "storage/schedulefile.h"
#include "support/sampletimetable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// One lesson of the weekly grid as a test row writes it. Day 1 is Monday and lessons are rows
// counted from 1, so {1, 2, 1, physics} is physics in the first row of a numerator Tuesday.
struct Cell
{
    // 1 is the numerator week, 2 the denominator; a lesson held every week needs two cells, one
    // for each.
    int parity;
    int day;
    int lesson;
    TPara para;
};

using Cells = QList<Cell>;
using Times = std::array<QString, LessonCount>;

// Indexed from 0 while rows count from 1: the entry for row 2, 10:10, is kUsualTimes[1]. The tests
// pass these as the user's present row times or expect them back.
const Times kUsualTimes {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};

// Builds the complete flat value list that a result is compared with, so a test row names only the
// lessons it cares about. The fill has to come first, because the lessons and the start times are
// then written over it.
ScheduleValues scheduleOf(const Cells &cells, const Times &times = kUsualTimes)
{
    ScheduleValues values;
    // A dash is the text of an empty field. With every slot filled, a lesson the import puts in a
    // cell no test row names shows up as a mismatch too.
    values.fill(u"-"_s);
    for (const Cell &cell : cells)
        test::setLesson(values, cell.parity, cell.day, cell.lesson, cell.para);
    // Start times sit among the same values as the lessons, at indexes of their own. The row
    // number counts from 1 and the array from 0, hence the subtraction.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)] = times[lesson - 1];
    return values;
}

// The bytes of the schedule file the values make, as the program writes it.
QByteArray fileBytes(const ScheduleValues &values)
{
    // The folder is removed when this goes out of scope, so the bytes are read into the return
    // value before that. The file object is declared later and therefore destroyed, and closed,
    // first.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.zlv"_s);
    schedulefile::write(path, values);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A calendar as a university's system publishes it, CR LF lines.
QByteArray feed(const QStringList &components)
{
    // Components come with plain LF between their lines and are split here, so that a single join
    // gives the whole feed one kind of line end. A line break inside a text has to be written as
    // the escape \\n, which the split leaves alone.
    QStringList lines {u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"PRODID:-//University//Timetable//RU"_s};
    for (const QString &component : components)
        lines << component.split(u'\n');
    lines << u"END:VCALENDAR"_s;
    // The join puts CR LF only between lines, so the last line gets its own here. Encoding comes
    // after joining, as iCalendar text is UTF-8.
    return lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}

// Wraps property lines into one event. The body must not end with a line break, or a blank line
// would enter the feed. Two events given the same uid belong together: the one with a
// RECURRENCE-ID replaces a single date of the other's series.
QString vevent(const QString &uid, const QString &body)
{
    return u"BEGIN:VEVENT\nUID:"_s + uid + u"\nDTSTAMP:20260801T000000Z\n"_s + body + u"\nEND:VEVENT"_s;
}

// Week of 31 August 2026 is a numerator week, then every second one.
const WeekAnchor kAutumn {QDate(2026, 8, 31), 1};

// The lessons' weeks and teachers as lines: "1.2.1 [1–8] Иванов И. И." for
// numerator, Tuesday, row 1.
QStringList detailLines(const import::Result &result)
{
    // The lines are compared as a list, so their order matters: expected lists run by parity, then
    // day, then row, with 1.4.3 before 2.2.1.
    QStringList lines;
    for (const auto &[cell, details] : result.extras.details) {
        const auto &[parity, day, row] = cell;
        QStringList parts {u"%1.%2.%3"_s.arg(parity).arg(day).arg(row)};
        // Either part may be missing. A cell with a teacher but no weeks gives only the position
        // and the name, without empty brackets.
        if (!details.weeks.isEmpty())
            parts << u'[' + details.weeks.text() + u']';
        if (!details.teacher.isEmpty())
            parts << details.teacher;
        lines << parts.join(u' ');
    }
    return lines;
}

// The changes as lines, in their order: "16.09 3 Перенесено с 14.09.2026,
// пара 2: Матанализ, -, 201", the texts given after the colon ("в 10:30"
// for a start, "преп. …" for a teacher).
QStringList changeLines(const import::Result &result)
{
    // Joins two views of each change: the program's own wording from changeText, and the raw
    // fields the change carries. A wrong field is then seen even where the wording would hide it.
    QStringList lines;
    for (const LessonChange &change : result.extras.changes) {
        QStringList given;
        // A field that is not set means the change leaves that part of the lesson as it is, and it
        // is left out here. A field set to a dash is printed, so a moved lesson without a kind
        // reads "Матанализ, -, 201".
        for (const auto &field : {change.subject, change.kind, change.room})
            if (field)
                given << *field;
        // The start and the teacher get a prefix, since a bare "10:30" or a name could be taken
        // for a room or a subject.
        if (change.start)
            given << u"в "_s + *change.start;
        if (change.teacher)
            given << u"преп. "_s + *change.teacher;
        // For a new room the result is "21.09 2 Аудитория на эту дату: 305: 305": the first 305 is
        // from the wording, the second from the field itself. Without any field set, the line ends
        // after the wording.
        lines << u"%1 %2 %3"_s.arg(change.date.toString(u"dd.MM"_s))
                     .arg(change.row)
                     .arg(changeText(change, result.extras))
                + (given.isEmpty() ? QString() : u": "_s + given.join(u", "_s));
    }
    return lines;
}

// Why a change of the import would not show on its date, as the program
// shows the imported timetable; empty when every one does.
QString unappliedChange(const import::Result &result, const StudyCalendar &calendar)
{
    // The flat values carry only the weekly grid and the start times; the dated changes travel in
    // the extras and have to be attached before a plan is asked for.
    Schedule schedule = Schedule::fromValues(result.values);
    schedule.Extras = result.extras;
    for (const LessonChange &change : result.extras.changes) {
        // The plan is made with the calendar the import used, since the week type and the replaced
        // days decide which row a change belongs to on its date.
        const DayPlan plan = planFor(change.date, schedule, LessonCount, calendar);
        const PlannedRow *row = plan.row(change.row);
        // The row is tested for null before its change is looked at. Comparing ids proves that
        // this very change is shown, not another one for the same date and row.
        if (!row || !row->change || row->change->id != change.id)
            return u"%1, пара %2, сделано для «%3»"_s.arg(change.date.toString(u"dd.MM.yyyy"_s))
                .arg(change.row)
                .arg(change.madeFor);
    }
    // An import without changes ends here as well. Callers compare with an empty string, so a
    // failure prints the date, the row and the lesson the change was made for.
    return QString();
}

// The summary's counts by name; a count not named is zero.
using Counts = QMap<QString, int>;

} // namespace

// Lets these types travel as columns of test data between addColumn and QFETCH. The macro has to
// stand outside any namespace, which is why it follows the closing brace although two of the types
// are aliases from inside.
Q_DECLARE_METATYPE(Cells)
Q_DECLARE_METATYPE(Times)
Q_DECLARE_METATYPE(zlv::WeekAnchor)
Q_DECLARE_METATYPE(zlv::StudyCalendar)

class CalendarImportTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests. A slot ending in _data is not a test by itself: it
    // fills the table for the slot of the same name, which then runs once for each row. Rename the
    // two together.
    void roundTrip_data();
    void roundTrip();
    void universityFeeds_data();
    void universityFeeds();
    void conflicts_onlyWhatHasNoPlace_theMostFrequentKept();
    void datedFacts_data();
    void datedFacts();
    void summaryNamesEverySkipAndChange();
    void summaryOfADepartmentsFeed_listsConflictsShortAndSaysSo();
    void badCalendar_data();
    void badCalendar();
    void kindInSummary_data();
    void kindInSummary();
    void rangeWithoutTermDates_data();
    void rangeWithoutTermDates();
    void hostileFeed_data();
    void hostileFeed();
    void feedFraming_data();
    void feedFraming();
    void manyUnreadableEvents_listsAFewAndCountsTheRest();
    void weekTypeDisagreement_offersTheFeedsWeeks();
    void windowsZone_followsTheSystemOverTheFeedsDescription();
    void zoneNameAsAPath_opensNoFileOutsideTheZones();
};

// Each row is a timetable and the dates to export it for. The range must contain a working date
// for every cell used, in the right week type, because a lesson that is never held leaves nothing
// in the feed to bring it back.
void CalendarImportTest::roundTrip_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<Times>("times");
    QTest::addColumn<StudyCalendar>("calendar");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    const TPara math {u"Математика"_s, u"лекция"_s, u"101"_s};
    const TPara physics {u"Физика"_s, u"упр"_s, u"418"_s};
    Cells everyWeek;
    // Day and row are the same number, so Monday has row 1 and Saturday row 6. Odd rows are
    // mathematics, even rows physics, alike in both week types.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        for (int parity = 1; parity <= 2; ++parity)
            everyWeek << Cell {parity, lesson, lesson, lesson % 2 ? math : physics};
    // Five full weeks, Monday to Sunday. They take in 25 October, the last Sunday of the month,
    // when European clocks go back; a start time must not shift by an hour there.
    QTest::newRow("every-week lessons, across the clock change")
        << everyWeek << kUsualTimes << StudyCalendar() << QDate(2026, 10, 5) << QDate(2026, 11, 8);

    // No lesson here has a twin in the other week type, so each must come back to one cell only.
    // Friday of the denominator week has both its first and its last row.
    const Cells oneWeekOnly {{1, 1, 1, math}, {2, 1, 2, physics}, {1, 2, 3, {u"Химия"_s, u"лаба"_s, u"-"_s}},
        {2, 3, 4, {u"История"_s, u"-"_s, u"-"_s}}, {1, 4, 5, {u"Экономика"_s, u"лекция"_s, u"214"_s}},
        {2, 5, 6, {u"Английский язык"_s, u"упр"_s, u"305"_s}}, {2, 5, 1, math}};
    // The range starts on a Tuesday, in the week of 31 August. Monday's numerator lesson is
    // therefore first held on 14 September, while the denominator one comes a week earlier, on the
    // 7th.
    QTest::newRow("one-week-only lessons, a named week")
        << oneWeekOnly << Times {u"7:45"_s, u"9:05"_s, u"12:00"_s, u"13:40"_s, u"17:20"_s, u"19:00"_s}
        << StudyCalendar(kAutumn) << QDate(2026, 9, 1) << QDate(2026, 9, 30);

    const Cells saturday {{1, 6, 1, math}, {2, 6, 2, physics}, {1, 6, 3, math}, {2, 6, 4, physics},
        {1, 6, 5, math}, {1, 6, 6, {u"Физкультура"_s, u"-"_s, u"Стадион"_s}},
        {2, 6, 6, {u"Физкультура"_s, u"-"_s, u"Бассейн"_s}}};
    // 2 November is nine weeks after the anchor, so the first Saturday, the 7th, is in a
    // denominator week. Row 6 differs between the week types only in its room, which must keep the
    // two cells apart.
    QTest::newRow("Saturday and row 6")
        << saturday << kUsualTimes << StudyCalendar(kAutumn) << QDate(2026, 11, 2) << QDate(2026, 12, 6);

    // Seven repeats of 43 characters less the last space make 300 characters, over 500 bytes in
    // UTF-8. That is far beyond the 75 octets iCalendar advises for a line, so the text has to
    // survive folding and unfolding.
    const QString longSubject
        = QString(u"Линейная алгебра и аналитическая геометрия "_s).repeated(7).trimmed();
    // Commas, semicolons and backslashes have a meaning in iCalendar and need escaping both ways.
    // The text with a backslash and the letter n must not turn into a line break, and the brackets
    // in "Физика (лекция)" must stay in the subject because that lesson already has a kind.
    const Cells awkward {{1, 1, 1, {longSubject, u"лекция"_s, u"101"_s}},
        {1, 1, 2, {u"История; право, «всё»"_s, u"лекция-поток"_s, u"ауд. 5\"А\""_s}},
        {2, 2, 3, {u"C:\\путь\\к файлу"_s, u"семинар;1"_s, u"Ёлка — №1"_s}},
        {2, 3, 4, {u"-x-"_s, u"пр.: 2 ч."_s, u"корпус 2, ауд. 14"_s}},
        {1, 4, 5, {u"Ввод\\nне перевод строки"_s, u"лаба"_s, u"€ 100 ‰"_s}},
        {2, 5, 6, {u"Физика (лекция)"_s, u"упр"_s, u"418"_s}}};
    QTest::newRow("long and awkward texts")
        << awkward << kUsualTimes << StudyCalendar() << QDate(2026, 9, 7) << QDate(2026, 10, 4);

    // The built-in rule changes the week type on 1 February, inside a week.
    Cells february;
    // Numerator lessons go down the grid and denominator ones go up: Monday has rows 1 and 6,
    // Tuesday 2 and 5. The two rows of a day never coincide, so a date given the wrong week type
    // lands in a visibly wrong cell.
    for (int day = 1; day <= DayCount; ++day)
        february << Cell {1, day, day, math} << Cell {2, day, 7 - day, physics};
    QTest::newRow("built-in rule across 1 February")
        << february << kUsualTimes << StudyCalendar() << QDate(2027, 1, 18) << QDate(2027, 2, 21);

    // A Saturday that follows Monday's denominator plan, a holiday, and the
    // term ending inside the range.
    StudyCalendar term(kAutumn);
    // The range asked for runs to 31 October, but lessons are held only until Friday 9 October.
    // The import is later expected to report these two term dates as its range.
    term.term = {QDate(2026, 9, 1), QDate(2026, 10, 9)};
    // The arguments after the date are the day to follow and the week type, here Monday and
    // denominator. The lesson held on this Saturday must go back to Monday's cell; Saturday's own
    // denominator lesson returns from 26 September.
    term.replacements[QDate(2026, 9, 12)] = Replacement {QDate(2026, 9, 12), 1, 2};
    // This Tuesday is in a denominator week. Its cell is not lost by the day off, since 8
    // September and 6 October hold the same lesson.
    term.replacements[QDate(2026, 9, 22)] = Replacement {QDate(2026, 9, 22), Replacement::DayOff, 0};
    QTest::newRow("replacements, holidays and the term")
        << february << kUsualTimes << term << QDate(2026, 9, 1) << QDate(2026, 10, 31);
}

// Exports a timetable and imports the result under the same calendar, expecting the values to be
// unchanged. It needs both directions to agree on week types, replaced days, escaping and start
// times, so a change on one side alone is likely to fail here.
void CalendarImportTest::roundTrip()
{
    QFETCH(Cells, cells);
    QFETCH(Times, times);
    QFETCH(StudyCalendar, calendar);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const ScheduleValues original = scheduleOf(cells, times);

    ics::Request exported;
    exported.schedule = Schedule::fromValues(original);
    exported.calendar = calendar;
    exported.range = {from, to};
    // A fixed stamp in UTC keeps the exported text independent of the clock and the zone of the
    // machine.
    exported.stamp = QDateTime(QDate(2026, 8, 1), QTime(12, 0), Qt::UTC);
    const ics::Result exported_ = ics::build(exported);
    // Checked before the import, so that a start time the exporter could not read is reported as
    // such and not as a lesson missing later.
    QVERIFY(exported_.unreadStartTimes.isEmpty());

    import::Request request;
    request.source = exported_.ics;
    request.calendar = calendar;
    // A text no real row has. Were a start time taken from the current ones instead of the feed,
    // this would remain in the values and fail the comparison below.
    request.currentStartTimes.fill(u"---"_s);
    const import::Result imported = import::importCalendar(request);
    // Without a range asked, the term when it counts.
    if (const TermDates term = calendar.exportTerm(); term.isSet()) {
        // The request asks for no dates, so the range has to come from the calendar's term: 1
        // September to 9 October in the row that sets one. The other rows skip this check.
        QCOMPARE(imported.summary.from, term.first);
        QCOMPARE(imported.summary.to, term.last);
    }

    // Goes over all values, start times included. The message counts from 1, as lines of a
    // schedule file are counted.
    for (int i = 0; i < ScheduleValueCount; ++i)
        QVERIFY2(imported.values[i] == original[i],
            qPrintable(u"line %1: «%2», expected «%3»"_s.arg(i + 1).arg(imported.values[i], original[i])));
    QCOMPARE(fileBytes(imported.values), fileBytes(original));
    // Both numbers count lessons held on dates, not cells: equality means that nothing exported
    // was skipped or counted twice on the way back.
    QCOMPARE(imported.summary.placed, exported_.eventCount);
    QCOMPARE(imported.summary.conflicts.size(), 0);
    QCOMPARE(imported.summary.moved, 0);
    // None of these counters can be negative, so a zero sum means that no text was altered and no
    // kind had to be guessed from a title.
    QCOMPARE(imported.summary.unencodable + imported.summary.lineBreaks + imported.summary.shortened
            + imported.summary.kindFromSummary,
        0);
}

// Each row is a feed, the state of the program before the import and what must come out. Counts
// list only the counters that are not zero, and the extras hold the detail lines before the change
// lines.
void CalendarImportTest::universityFeeds_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<StudyCalendar>("studyCalendar");
    QTest::addColumn<Times>("current");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<Times>("times");
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QStringList>("extras"); // detailLines, then changeLines

    // The test runs in UTC: Moscow's 8:30 is 5:30 here.
    const Times moscowRows {u"5:30"_s, u"7:10"_s, u"8:50"_s, u"10:30"_s, u"12:10"_s, u"13:50"_s};
    const TPara physics {u"Физика"_s, u"лекция"_s, u"418"_s};
    const TPara chemistry {u"Химия"_s, u"лаба"_s, u"101"_s};

    // Physics has eight dates from 1 September, a numerator Tuesday, less the excluded 29
    // September: seven. Chemistry also gives seven, because 15 December at 5:30 UTC is past the
    // midnight its UNTIL names. Of two categories the first is the kind. Only row 1 has lessons,
    // so the other rows keep the current times.
    QTest::newRow("every other week as INTERVAL=2, a day off as EXDATE: cancelled that day")
        << feed({vevent(u"phys@uni"_s,
                     u"DTSTART;TZID=Europe/Moscow:20260901T083000\nDTEND;TZID=Europe/Moscow:20260901T100000\n"
                     u"RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=8\nEXDATE;TZID=Europe/Moscow:20260929T083000\n"
                     u"SUMMARY:Физика\nCATEGORIES:лекция\nLOCATION:418"_s),
               vevent(u"chem@uni"_s,
                   u"DTSTART;TZID=Europe/Moscow:20260908T083000\nDTEND;TZID=Europe/Moscow:20260908T100000\n"
                   u"RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20261215T000000Z\n"
                   u"SUMMARY:Химия\nCATEGORIES:лаба,практикум\nLOCATION:101"_s)})
        << StudyCalendar(kAutumn) << kUsualTimes << Cells {{1, 2, 1, physics}, {2, 2, 1, chemistry}}
        << Times {u"5:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s}
        << Counts {{u"placed"_s, 7 + 7}, {u"cells"_s, 2}, {u"dateCancellations"_s, 1}}
        << QStringList {u"29.09 1 Отменено на эту дату"_s};

    // The series has Mondays 7, 14, 21 and 28 September. The override names the 14th by its
    // original start and puts it on Wednesday the 16th in row 3. It still counts as placed, giving
    // 4, and its room 201 stays with that date while the weekly cells keep 200.
    QTest::newRow("a moved lesson as a RECURRENCE-ID override")
        << feed({vevent(u"calc@uni"_s,
                     u"DTSTART;TZID=Europe/Moscow:20260907T101000\nDURATION:PT1H30M\n"
                     u"RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=4\nSUMMARY:Матанализ\nLOCATION:200"_s),
               vevent(u"calc@uni"_s,
                   u"RECURRENCE-ID;TZID=Europe/Moscow:20260914T101000\n"
                   u"DTSTART;TZID=Europe/Moscow:20260916T115000\nDURATION:PT1H30M\n"
                   u"SUMMARY:Матанализ\nLOCATION:201"_s)})
        << StudyCalendar(kAutumn) << moscowRows
        << Cells {{2, 1, 2, {u"Матанализ"_s, u"-"_s, u"200"_s}},
               {1, 1, 2, {u"Матанализ"_s, u"-"_s, u"200"_s}}}
        << moscowRows << Counts {{u"placed"_s, 4}, {u"cells"_s, 2}, {u"dateMoves"_s, 1}}
        << QStringList {u"14.09 2 Перенесено на 16.09.2026, пара 3"_s,
               u"16.09 3 Перенесено с 14.09.2026, пара 2: Матанализ, -, 201"_s};

    // The name contains a colon, which would end the parameter, so it is quoted in DTSTART but not
    // in TZID, where it is the value. 11:50 at +03:00 is 8:50 in UTC, the third row.
    QTest::newRow("the file's own VTIMEZONE under a name of its own")
        << feed({u"BEGIN:VTIMEZONE\nTZID:(UTC+03:00) Москва\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                 u"TZOFFSETFROM:+0300\nTZOFFSETTO:+0300\nTZNAME:MSK\nEND:STANDARD\nEND:VTIMEZONE"_s,
               vevent(u"x@uni"_s,
                   u"DTSTART;TZID=\"(UTC+03:00) Москва\":20260902T115000\nRRULE:FREQ=WEEKLY;COUNT=2\n"
                   u"SUMMARY:Химия\nCATEGORIES:лаба\nLOCATION:101"_s)})
        << StudyCalendar(kAutumn) << moscowRows << Cells {{1, 3, 3, chemistry}, {2, 3, 3, chemistry}}
        << moscowRows << Counts {{u"placed"_s, 2}, {u"cells"_s, 2}} << QStringList {};

    // The excluded day is a date without a time, yet it must remove the 11:50 lesson of that day.
    // Of 2, 9 and 16 September two remain, one for each week type, and the numerator cell still
    // stands on the 2nd alone.
    QTest::newRow("a zone by its Windows name, a day off as a whole date")
        << feed({vevent(u"w@uni"_s,
               u"DTSTART;TZID=Russian Standard Time:20260902T115000\nRRULE:FREQ=WEEKLY;COUNT=3\n"
               u"EXDATE;VALUE=DATE:20260916\nSUMMARY:Химия\nCATEGORIES:лаба\nLOCATION:101"_s)})
        << StudyCalendar(kAutumn) << moscowRows << Cells {{1, 3, 3, chemistry}, {2, 3, 3, chemistry}}
        << moscowRows << Counts {{u"placed"_s, 2}, {u"cells"_s, 2}, {u"dateCancellations"_s, 1}}
        << QStringList {u"16.09 3 Отменено на эту дату"_s};

    // Eight physics lessons, eight of chemistry with one extra date, and two single events make
    // 19. The kind is read from the title of all but "(англ.)", hence 18. The extra Saturday and
    // the two single lessons become changes of their dates and fill no weekly cell.
    QTest::newRow("the kind in the summary, UTC times, RDATE and single events on their dates")
        << feed({vevent(u"a@uni"_s,
                     u"DTSTART:20260907T053000Z\nRRULE:FREQ=WEEKLY;COUNT=8\nSUMMARY:Физика (лекция)\n"
                     u"LOCATION:418"_s),
               vevent(u"b@uni"_s,
                   u"DTSTART:20260908T071000Z\nRRULE:FREQ=WEEKLY;COUNT=8\nRDATE:20260919T071000Z\n"
                   u"SUMMARY:Химия (лаб.)\nLOCATION:101"_s),
               vevent(u"c@uni"_s, u"DTSTART:20260909T085000Z\nSUMMARY:Английский (практика)"_s),
               vevent(u"d@uni"_s, u"DTSTART:20260910T103000Z\nSUMMARY:Физика (англ.)"_s)})
        << StudyCalendar(kAutumn) << moscowRows
        << Cells {{2, 1, 1, physics}, {1, 1, 1, physics}, {2, 2, 2, chemistry}, {1, 2, 2, chemistry}}
        << moscowRows
        << Counts {{u"placed"_s, 19}, {u"cells"_s, 4}, {u"kindFromSummary"_s, 18}, {u"dateLessons"_s, 3}}
        << QStringList {u"09.09 3 Добавлено на эту дату: Английский, упр, -"_s,
               u"10.09 4 Добавлено на эту дату: Физика (англ.), -, -"_s,
               u"19.09 2 Добавлено на эту дату: Химия, лаба, 101"_s};

    // Three cancelled lessons: one date of physics by its override and both dates of chemistry.
    // Only the physics one becomes a change, since chemistry has no weekly cell to cancel. The two
    // Sundays, the three whole days and the event in an unknown zone are counted separately.
    QTest::newRow("all-day, cancelled, Sunday and an unknown zone skipped")
        << feed({vevent(u"good@uni"_s,
                     u"DTSTART;TZID=Europe/"
                     u"Moscow:20260907T083000\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Физика\n"
                     u"CATEGORIES:лекция\nLOCATION:418"_s),
               vevent(u"good@uni"_s,
                   u"RECURRENCE-ID;TZID=Europe/Moscow:20260921T083000\n"
                   u"DTSTART;TZID=Europe/Moscow:20260921T083000\nSTATUS:CANCELLED\nSUMMARY:Физика"_s),
               vevent(u"day@uni"_s,
                   u"DTSTART;VALUE=DATE:20260908\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:День науки"_s),
               vevent(u"off@uni"_s,
                   u"DTSTART;TZID=Europe/Moscow:20260909T083000\nRRULE:FREQ=WEEKLY;COUNT=2\n"
                   u"STATUS:CANCELLED\nSUMMARY:Химия"_s),
               vevent(u"sun@uni"_s,
                   u"DTSTART;TZID=Europe/Moscow:20260913T083000\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:Олимпиада"_s),
               vevent(u"mars@uni"_s, u"DTSTART;TZID=Mars/Olympus:20260910T083000\nSUMMARY:Астрономия"_s)})
        << StudyCalendar(kAutumn) << moscowRows << Cells {{2, 1, 1, physics}, {1, 1, 1, physics}}
        << moscowRows
        << Counts {{u"placed"_s, 2}, {u"cells"_s, 2}, {u"allDay"_s, 3}, {u"cancelled"_s, 3}, {u"sunday"_s, 2},
               {u"bad"_s, 1}, {u"dateCancellations"_s, 1}}
        << QStringList {u"21.09 1 Отменено на эту дату"_s};

    // Six times of two lessons each, and one lesson a little late.
    QStringList sixRows;
    for (int row = 0; row < LessonCount; ++row)
        sixRows << vevent(u"r%1@uni"_s.arg(row),
            u"DTSTART:202609%1T%2Z\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:Пара %3"_s.arg(
                QString::number(7 + row),
                QStringList {
                    u"053000"_s, u"071000"_s, u"085000"_s, u"103000"_s, u"121000"_s, u"135000"_s}[row],
                QString::number(row + 1)));
    // 5:50 is 20 minutes after the first row's 5:30 and 80 minutes before the second row's 7:10,
    // so the first row is the nearest.
    sixRows << vevent(u"late@uni"_s, u"DTSTART:20260907T055000Z\nSUMMARY:Опоздание"_s);
    Cells sixCells;
    for (int row = 0; row < LessonCount; ++row)
        for (int parity = 1; parity <= 2; ++parity)
            sixCells << Cell {parity, row + 1, row + 1, {u"Пара %1"_s.arg(row + 1), u"-"_s, u"-"_s}};
    sixCells.first().para.Subject = u"Пара 1"_s; // 7 September, denominator: the late one conflicts
    // The current times are the usual ones but the expected ones are the feed's: the rows' start
    // times are to be taken from its lessons.
    QTest::newRow("a lesson at another time goes to the nearest row")
        << feed(sixRows) << StudyCalendar(kAutumn) << kUsualTimes << sixCells << moscowRows
        << Counts {{u"placed"_s, 13}, {u"cells"_s, 12}, {u"moved"_s, 1}, {u"conflicts"_s, 1}}
        << QStringList {};

    StudyCalendar term(kAutumn);
    term.term = {QDate(2026, 9, 1), QDate(2026, 10, 9)};
    // One of the series' six Mondays, so it must be counted under days off and not placed.
    term.replacements[QDate(2026, 9, 14)] = Replacement {QDate(2026, 9, 14), Replacement::DayOff, 0};
    // A Sunday that works by Monday's numerator plan. Its lesson must be placed in Monday's cell
    // instead of being skipped as a Sunday.
    term.replacements[QDate(2026, 9, 27)] = Replacement {QDate(2026, 9, 27), 1, 1};
    // Mondays run from 7 September to 12 October. The 14th is a day off and 12 October is after
    // the term's end, which leaves four; the working Sunday makes five. It shares the numerator
    // cell with 28 September, so no change is recorded.
    QTest::newRow("a holiday, a working Sunday and the end of the term") << feed(
        {vevent(u"m@uni"_s,
             u"DTSTART:20260907T053000Z\nRRULE:FREQ=WEEKLY;COUNT=6\nSUMMARY:Физика\nCATEGORIES:лекция\n"
             u"LOCATION:418"_s),
            vevent(
                u"s@uni"_s, u"DTSTART:20260927T053000Z\nSUMMARY:Физика\nCATEGORIES:лекция\nLOCATION:418"_s)})
                                                                         << term << moscowRows
                                                                         << Cells {{2, 1, 1, physics},
                                                                                {1, 1, 1, physics}}
                                                                         << moscowRows
                                                                         << Counts {{u"placed"_s, 5},
                                                                                {u"cells"_s, 2},
                                                                                {u"daysOff"_s, 1},
                                                                                {u"outsideTerm"_s, 1}}
                                                                         << QStringList {};

    // "Учёба" is not a kind of lesson, so the kind is taken from the title, for two lessons.
    // "Лаба" is one, in spite of the capital letter: it is kept as written, and the title then
    // keeps its brackets.
    QTest::newRow("a mail program's colour category gives way to the kind in the title")
        << feed({vevent(u"o@uni"_s,
                     u"DTSTART:20260907T053000Z\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:Физика (лекция)\n"
                     u"CATEGORIES:Учёба\nLOCATION:418"_s),
               vevent(u"k@uni"_s,
                   u"DTSTART:20260908T071000Z\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:Химия (лекция)\n"
                   u"CATEGORIES:Лаба\nLOCATION:101"_s)})
        << StudyCalendar(kAutumn) << moscowRows
        << Cells {{2, 1, 1, physics}, {1, 1, 1, physics},
               {2, 2, 2, {u"Химия (лекция)"_s, u"Лаба"_s, u"101"_s}},
               {1, 2, 2, {u"Химия (лекция)"_s, u"Лаба"_s, u"101"_s}}}
        << moscowRows << Counts {{u"placed"_s, 4}, {u"cells"_s, 4}, {u"kindFromSummary"_s, 2}}
        << QStringList {};

    // Over the limit by 100 characters. The expected text is one short of the limit plus the
    // ellipsis, so the result is exactly as long as a field may be.
    const QString longName = QString(zlv::import::MaxFieldLength + 100, u'ж');
    // The escaped line break becomes one space. The emoji takes two UTF-16 units in a QString but
    // must give a single question mark. Each counter is 2, as the event is held on two dates.
    QTest::newRow("line breaks, characters outside the code page, a text too long")
        << feed({vevent(u"t@uni"_s,
               u"DTSTART:20260907T053000Z\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:Физика\\nи астрономия 😀\n"
               u"CATEGORIES:лекция\nLOCATION:"_s
                   + longName)})
        << StudyCalendar(kAutumn) << moscowRows
        << Cells {{2, 1, 1,
                      {u"Физика и астрономия ?"_s, u"лекция"_s,
                          longName.left(zlv::import::MaxFieldLength - 1) + u'…'}},
               {1, 1, 1,
                   {u"Физика и астрономия ?"_s, u"лекция"_s,
                       longName.left(zlv::import::MaxFieldLength - 1) + u'…'}}}
        << moscowRows
        << Counts {{u"placed"_s, 2}, {u"cells"_s, 2}, {u"lineBreaks"_s, 2}, {u"unencodable"_s, 2},
               {u"shortened"_s, 2}}
        << QStringList {};
}

// Runs one feed and checks four things in turn: the values, every counter, the details with the
// dated changes, and that each change really shows on its date.
void CalendarImportTest::universityFeeds()
{
    QFETCH(QByteArray, calendar);
    QFETCH(StudyCalendar, studyCalendar);
    QFETCH(Times, current);
    QFETCH(Cells, cells);
    QFETCH(Times, times);
    QFETCH(Counts, counts);
    QFETCH(QStringList, extras);

    import::Request request;
    request.source = calendar;
    request.calendar = studyCalendar;
    request.currentStartTimes = current;
    // The range is given outright, so lessons beyond a term's end are still met and counted as
    // outside it instead of never being looked at.
    request.from = QDate(2026, 9, 1);
    request.to = QDate(2026, 12, 31);
    const import::Result result = import::importCalendar(request);
    const import::Summary &s = result.summary;

    // Expected values are built from the row's own times, not the current ones, which tells apart
    // a start time read from the feed and one left as it was.
    ScheduleValues expected = scheduleOf(cells, times);
    for (int i = 0; i < ScheduleValueCount; ++i)
        QVERIFY2(result.values[i] == expected[i],
            qPrintable(u"line %1: «%2», expected «%3»"_s.arg(i + 1).arg(
                result.values[i].left(80), expected[i].left(80))));
    // The names are the keys the data rows use. A new counter of the summary has to be added here
    // to be checked at all.
    const Counts got {{u"placed"_s, s.placed}, {u"cells"_s, s.cells}, {u"moved"_s, s.moved},
        {u"allDay"_s, s.allDay}, {u"cancelled"_s, s.cancelled}, {u"sunday"_s, s.sunday},
        {u"daysOff"_s, s.daysOff}, {u"outsideTerm"_s, s.outsideTerm}, {u"bad"_s, int(s.badEvents.size())},
        {u"kindFromSummary"_s, s.kindFromSummary}, {u"lineBreaks"_s, s.lineBreaks},
        {u"unencodable"_s, s.unencodable}, {u"shortened"_s, s.shortened},
        {u"conflicts"_s, int(s.conflicts.size())}, {u"weekRanges"_s, s.weekRanges},
        {u"teachers"_s, s.teachers}, {u"dateMoves"_s, s.dateMoves},
        {u"dateCancellations"_s, s.dateCancellations}, {u"dateLessons"_s, s.dateLessons},
        {u"dateChanges"_s, s.dateChanges}};

    // Walks what the import reported, not what the row lists. QMap gives zero for a key it does
    // not have, so a counter the row leaves out must be zero.
    for (auto count = got.begin(); count != got.end(); ++count)
        QVERIFY2(count.value() == counts.value(count.key()),
            qPrintable(
                u"%1: %2, expected %3"_s.arg(count.key()).arg(count.value()).arg(counts.value(count.key()))));
    QCOMPARE(detailLines(result) + changeLines(result), extras);
    QCOMPARE(unappliedChange(result, studyCalendar), QString());
}

// Tells apart a true conflict, two lessons on the same date and row, from lessons that merely
// share a weekly cell on different dates. The former is reported with the lesson kept; the latter
// are recorded for their dates.
void CalendarImportTest::conflicts_onlyWhatHasNoPlace_theMostFrequentKept()
{
    // Two groups in one feed: Monday 8:30 has physics three times and
    // chemistry once, on a date of physics; Tuesday 8:30 has history and
    // economics once each, on dates of their own.
    const QByteArray calendar = feed({
        vevent(
            u"p@uni"_s, u"DTSTART:20260907T083000\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\nSUMMARY:Физика"_s),
        vevent(u"c@uni"_s, u"DTSTART:20260921T083000\nSUMMARY:Химия"_s),
        vevent(u"e@uni"_s, u"DTSTART:20260922T083000\nSUMMARY:Экономика"_s),
        vevent(u"h@uni"_s, u"DTSTART:20260908T083000\nSUMMARY:История"_s),
    });
    import::Request request;
    request.source = calendar;
    request.calendar = StudyCalendar(kAutumn);
    request.currentStartTimes = kUsualTimes;
    // No range is set, so the choice of term depends on this day. Giving it keeps the test from
    // following the real clock.
    request.today = QDate(2026, 9, 1);
    const import::Result result = import::importCalendar(request);

    // All three physics dates, 7 and 21 September and 5 October, are in denominator weeks. Physics
    // is held three times against one for chemistry, and so it keeps the cell.
    QCOMPARE(result.values[lessonValueIndex(2, 1, 1, Field::Subject)], u"Физика"_s);
    // Tuesday's lessons are each a lesson of its date: no weekly one, no phantom every second Tuesday.
    QCOMPARE(result.values[lessonValueIndex(2, 2, 1, Field::Subject)], u"-"_s);
    QCOMPARE(changeLines(result),
        (QStringList {u"08.09 1 Добавлено на эту дату: История, -, -"_s,
            u"22.09 1 Добавлено на эту дату: Экономика, -, -"_s}));
    const QList<import::Conflict> &conflicts = result.summary.conflicts;
    QCOMPARE(conflicts.size(), 1);
    QCOMPARE(conflicts[0].parity, 2);
    QCOMPARE(conflicts[0].day, 1);
    // The first variant is the lesson kept and lists all its dates, not only the one in dispute;
    // those left out follow it.
    QCOMPARE(conflicts[0].variants[0].dates,
        (QList<QDate> {QDate(2026, 9, 7), QDate(2026, 9, 21), QDate(2026, 10, 5)}));
    QCOMPARE(conflicts[0].variants[1].lesson.Subject, u"Химия"_s);
    QCOMPARE(conflicts[0].variants[1].dates, QList<QDate> {QDate(2026, 9, 21)});
    QVERIFY2(result.summary.text().contains(
                 u"знаменатель, понедельник, пара 1: оставлено «Физика» — 07.09.2026, 21.09.2026, "
                 u"05.10.2026; также «Химия» — 21.09.2026."_s),
        qPrintable(result.summary.text()));
    // Compares a complete line of the summary, so other kinds of change appearing in that line
    // would fail as well.
    QVERIFY(result.summary.lines().contains(u"Изменения на отдельные даты: занятий только на эту дату 2."_s));
    // No range asked: the feed's next term, its first lesson to its last.
    QCOMPARE(result.summary.from, QDate(2026, 9, 7));
    QCOMPARE(result.summary.to, QDate(2026, 10, 5));
}

// Covers facts that do not fit a weekly grid: lessons held for part of the term, single changed
// dates and teachers. Each feed also carries the Wednesday history lesson, which datedFacts adds
// to the expected cells by itself.
void CalendarImportTest::datedFacts_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<StudyCalendar>("studyCalendar");
    QTest::addColumn<Cells>("cells"); // both weeks of history on Wednesday, row 4, besides
    QTest::addColumn<QStringList>("extras"); // detailLines, then changeLines
    QTest::addColumn<QString>("line"); // one of the summary's

    // The autumn term, 1 September to 30 December 2026: its first week is
    // the week of 31 August, a numerator week.
    StudyCalendar term(kAutumn);
    // A Tuesday to a Wednesday. Weeks are counted from the Monday before the start, so 1 to 6
    // September is already week 1, though it has no Monday lesson.
    term.term = {QDate(2026, 9, 1), QDate(2026, 12, 30)};
    // Runs on Wednesdays to 30 December, the last day of the term. Being held throughout, it must
    // get no weeks of its own in any detail line.
    const QString history = vevent(u"h@uni"_s,
        u"DTSTART:20260902T133000\nRRULE:FREQ=WEEKLY;UNTIL=20261230T235900\nSUMMARY:История\nLOCATION:5"_s);
    const TPara physics {u"Физика"_s, u"-"_s, u"418"_s};
    const TPara chemistry {u"Химия"_s, u"-"_s, u"101"_s};
    const TPara economics {u"Экономика"_s, u"-"_s, u"214"_s};
    const TPara calculus {u"Матанализ"_s, u"-"_s, u"200"_s};
    // The same lesson in numerator and denominator weeks, as an event repeated weekly fills two
    // cells.
    const auto bothWeeks = [](int day, int row, const TPara &lesson) {
        return Cells {{1, day, row, lesson}, {2, day, row, lesson}};
    };

    // Physics until the term's 8th week, chemistry from its 9th, economics four times.
    const QByteArray weeks = feed({history,
        vevent(u"p@uni"_s,
            u"DTSTART:20260901T083000\nRRULE:FREQ=WEEKLY;UNTIL=20261020T235900\nSUMMARY:Физика\nLOCATION:418"_s),
        vevent(u"c@uni"_s,
            u"DTSTART:20261027T101000\nRRULE:FREQ=WEEKLY;UNTIL=20261229T235900\nSUMMARY:Химия\nLOCATION:101"_s),
        vevent(u"e@uni"_s,
            u"DTSTART:20260903T115000\nRRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Экономика\nLOCATION:214"_s)});
    const Cells weekCells
        = bothWeeks(2, 1, physics) + bothWeeks(2, 2, chemistry) + bothWeeks(4, 3, economics);
    // 20 October is in week 8 and 27 October in week 9. Both cells of physics get 1–8, although
    // the last numerator date is in week 7: the span belongs to the lesson, not to each week type.
    // Chemistry lasts to the end of the term, so only its start is given. Three lessons in two
    // cells each make 6.
    QTest::newRow("UNTIL and COUNT short of the term: its weeks")
        << weeks << term << weekCells
        << QStringList {u"1.2.1 [1–8]"_s, u"1.2.2 [с 9]"_s, u"1.4.3 [1–4]"_s, u"2.2.1 [1–8]"_s,
               u"2.2.2 [с 9]"_s, u"2.4.3 [1–4]"_s}
        << u"Занятий не на весь семестр (с неделями или датами в клетке): 6."_s;
    // Week numbers need a term to count from, so the same feed now gives dates. Economics starts
    // in the first week of the range, and only its end, 24 September, is written.
    QTest::newRow("UNTIL without a term: dates")
        << weeks << StudyCalendar(kAutumn) << weekCells
        << QStringList {u"1.2.1 [по 20.10.2026]"_s, u"1.2.2 [с 27.10.2026]"_s, u"1.4.3 [по 24.09.2026]"_s,
               u"2.2.1 [по 20.10.2026]"_s, u"2.2.2 [с 27.10.2026]"_s, u"2.4.3 [по 24.09.2026]"_s}
        << u"Занятий не на весь семестр (с неделями или датами в клетке): 6."_s;

    // Calculus on Mondays at 10:10: on 14 September moved to Wednesday
    // 11:50, on 21 September in another room, on 28 September at 10:30.
    const QString mondays
        = u"DTSTART:20260907T101000\nRRULE:FREQ=WEEKLY;UNTIL=20261228T235900\nSUMMARY:Матанализ\nLOCATION:200"_s;
    // The move gives two change lines, one for the date left and one for the date taken, but
    // counts as one move. 10:30 is nearest to the second row's 10:10, so the lesson stays in that
    // row with a start of its own for 28 September.
    QTest::newRow("RECURRENCE-ID: moved within the week, another room, another start")
        << feed({history, vevent(u"m@uni"_s, mondays),
               vevent(u"m@uni"_s,
                   u"RECURRENCE-ID:20260914T101000\nDTSTART:20260916T115000\nSUMMARY:Матанализ\nLOCATION:201"_s),
               vevent(u"m@uni"_s,
                   u"RECURRENCE-ID:20260921T101000\nDTSTART:20260921T101000\nSUMMARY:Матанализ\nLOCATION:305"_s),
               vevent(u"m@uni"_s,
                   u"RECURRENCE-ID:20260928T101000\nDTSTART:20260928T103000\nSUMMARY:Матанализ\nLOCATION:200"_s)})
        << term << bothWeeks(1, 2, calculus)
        << QStringList {u"14.09 2 Перенесено на 16.09.2026, пара 3"_s,
               u"16.09 3 Перенесено с 14.09.2026, пара 2: Матанализ, -, 201"_s,
               u"21.09 2 Аудитория на эту дату: 305: 305"_s, u"28.09 2 Начало на эту дату: 10:30: в 10:30"_s}
        << u"Изменения на отдельные даты: перенесено 1, изменено 2."_s;
    // Every second Monday from 7 September is a denominator one. The 21st moves to the 28th, a
    // numerator Monday whose second row is empty; this must remain a change of that date and not
    // create a numerator cell.
    QTest::newRow("RECURRENCE-ID moved to the next week, where the row is free")
        << feed({history,
               vevent(u"m@uni"_s,
                   u"DTSTART:20260907T101000\nRRULE:FREQ=WEEKLY;INTERVAL=2;"
                   u"UNTIL=20261228T235900\nSUMMARY:Матанализ\nLOCATION:200"_s),
               vevent(u"m@uni"_s,
                   u"RECURRENCE-ID:20260921T101000\nDTSTART:20260928T101000\nSUMMARY:Матанализ\nLOCATION:200"_s)})
        << term << Cells {{2, 1, 2, calculus}}
        << QStringList {u"21.09 2 Перенесено на 28.09.2026, пара 2"_s,
               u"28.09 2 Перенесено с 21.09.2026, пара 2: Матанализ, -, 200"_s}
        << u"Изменения на отдельные даты: перенесено 1."_s;

    // History left out on 23 September, and on 4 November, a holiday the program knows.
    StudyCalendar holiday = term;
    // The feed leaves this Wednesday out as well. The program already shows no lessons on a day
    // off, so a cancellation for it would say nothing new.
    holiday.replacements[QDate(2026, 11, 4)] = Replacement {QDate(2026, 11, 4), Replacement::DayOff, 0};
    // The cells are empty because history, which datedFacts adds, is the whole feed here. Two
    // dates are excluded, yet only 23 September may appear and the count is 1.
    QTest::newRow("EXDATE: cancelled that date, nothing on a known holiday")
        << feed({vevent(u"h@uni"_s,
               u"DTSTART:20260902T133000\nRRULE:FREQ=WEEKLY;UNTIL=20261230T235900\nEXDATE:20260923T133000\n"
               u"EXDATE:20261104T133000\nSUMMARY:История\nLOCATION:5"_s)})
        << holiday << Cells {} << QStringList {u"23.09 4 Отменено на эту дату"_s}
        << u"Изменения на отдельные даты: отменено 1."_s;

    // Makes a lesson that differs from the others only in its day, title and the lines about
    // people. Those lines must not be empty, since the text before them ends with a line break.
    const auto weekly
        = [](const QString &uid, const QString &start, const QString &summary, const QString &more) {
              return vevent(uid,
                  u"DTSTART:"_s + start + u"\nRRULE:FREQ=WEEKLY;UNTIL=20261230T235900\nSUMMARY:"_s + summary
                      + u"\nLOCATION:418\n"_s + more);
          };
    // The attendee who chairs wins over the description and the organizer; an ordinary attendee is
    // ignored. Next comes a line of the description with a teacher's label, even after another
    // line, and last the organizer, but not when its name is no person's, as "Расписание". The
    // Friday lesson names nobody and has no detail line. Three lessons in two cells make 6.
    QTest::newRow("teachers: the chair, a line of the description, the organizer")
        << feed({history,
               weekly(u"a"_s, u"20260907T083000"_s, u"Физика"_s,
                   u"ATTENDEE;ROLE=REQ-PARTICIPANT;CN=Студент С.:mailto:s@uni\n"
                   u"ATTENDEE;ROLE=CHAIR;CN=\"Петров П. П.\":mailto:petrov@uni\n"
                   u"ORGANIZER;CN=Расписание:mailto:noreply@uni\nDESCRIPTION:Преподаватель: Сидоров С. С."_s),
               weekly(u"b"_s, u"20260908T083000"_s, u"Физика"_s,
                   u"ORGANIZER;CN=Расписание:mailto:noreply@uni\nDESCRIPTION:Группа 101\\nпреп. Иванов И. И."_s),
               weekly(
                   u"c"_s, u"20260903T083000"_s, u"Физика"_s, u"ORGANIZER;CN=Кузнецова К. К.:mailto:k@uni"_s),
               weekly(u"d"_s, u"20260904T083000"_s, u"Физика"_s, u"DESCRIPTION:Лекция"_s)})
        << term
        << bothWeeks(1, 1, physics) + bothWeeks(2, 1, physics) + bothWeeks(4, 1, physics)
            + bothWeeks(5, 1, physics)
        << QStringList {u"1.1.1 Петров П. П."_s, u"1.2.1 Иванов И. И."_s, u"1.4.1 Кузнецова К. К."_s,
               u"2.1.1 Петров П. П."_s, u"2.2.1 Иванов И. И."_s, u"2.4.1 Кузнецова К. К."_s}
        << u"Преподаватель из календаря у клеток: 6."_s;

    // A consultation on two Thursdays, and Monday's lessons on Saturday
    // 14 November, which follows Monday's plan by the university's
    // calendar (not entered in the program).
    QTest::newRow("lessons of one or two dates: for those dates, not weekly")
        << feed({history, vevent(u"m@uni"_s, mondays),
               vevent(u"k@uni"_s,
                   u"DTSTART:20261015T151000\nRDATE:20261029T151000\nSUMMARY:Консультация\nLOCATION:101"_s),
               vevent(u"s@uni"_s, u"DTSTART:20261114T101000\nSUMMARY:Матанализ\nLOCATION:200"_s)})
        << term << bothWeeks(1, 2, calculus)
        << QStringList {u"15.10 5 Добавлено на эту дату: Консультация, -, 101"_s,
               u"29.10 5 Добавлено на эту дату: Консультация, -, 101"_s,
               u"14.11 2 Добавлено на эту дату: Матанализ, -, 200"_s}
        << u"Изменения на отдельные даты: занятий только на эту дату 3."_s;
}

// Checks the weekly grid, the details and the dated changes against the row, and that the summary
// puts them into words. A dated fact must not disturb the weekly cells or count as a conflict.
void CalendarImportTest::datedFacts()
{
    QFETCH(QByteArray, calendar);
    QFETCH(StudyCalendar, studyCalendar);
    QFETCH(Cells, cells);
    QFETCH(QStringList, extras);
    QFETCH(QString, line);

    import::Request request;
    request.source = calendar;
    request.calendar = studyCalendar;
    request.currentStartTimes = kUsualTimes;
    // With a term set the range is left out on purpose, so that the term supplies it. Only the row
    // without a term needs one named.
    if (!studyCalendar.exportTerm().isSet()) {
        request.from = QDate(2026, 9, 1);
        request.to = QDate(2026, 12, 31);
    }
    const import::Result result = import::importCalendar(request);

    // Present in all the feeds, so the rows do not repeat it in their cells.
    const Cells history {
        {1, 3, 4, {u"История"_s, u"-"_s, u"5"_s}}, {2, 3, 4, {u"История"_s, u"-"_s, u"5"_s}}};
    const ScheduleValues expected = scheduleOf(cells + history);
    // Compares the lessons only. The start times come after this test's interest: a changed start
    // is checked through the change lines.
    for (int i = 0; i < LessonValueCount; ++i)
        QVERIFY2(result.values[i] == expected[i],
            qPrintable(u"line %1: «%2», expected «%3»"_s.arg(i + 1).arg(result.values[i], expected[i])));
    QCOMPARE(detailLines(result) + changeLines(result), extras);
    QCOMPARE(unappliedChange(result, studyCalendar), QString());
    QVERIFY(result.summary.conflicts.isEmpty());
    // The list is searched for the complete line, not for a part of it.
    QVERIFY2(result.summary.lines().contains(line), qPrintable(result.summary.text()));
}

// Fills the summary by hand, without a feed, to fix its wording. Every counter set here is above
// zero, because a line whose count is zero is left out.
void CalendarImportTest::summaryNamesEverySkipAndChange()
{
    import::Summary summary;
    summary.from = QDate(2026, 9, 1);
    summary.to = QDate(2026, 12, 31);
    summary.placed = 120;
    summary.cells = 30;
    summary.moved = 2;
    summary.allDay = 3;
    summary.cancelled = 4;
    summary.sunday = 5;
    summary.daysOff = 1;
    summary.outsideTerm = 2;
    // The line with the number of unreadable events is taken from the length of this list; the
    // event itself follows, indented, with its reason.
    summary.badEvents << import::BadEvent {u"Астрономия"_s, u"неизвестный часовой пояс «Mars/Olympus»"_s};
    summary.kindFromSummary = 6;
    summary.lineBreaks = 7;
    summary.unencodable = 8;
    summary.shortened = 9;
    summary.weekRanges = 4;
    summary.dateMoves = 1;
    summary.dateCancellations = 2;
    summary.dateChanges = 3;
    summary.dateLessons = 5;
    summary.teachers = 10;
    summary.startTimes = kUsualTimes;
    // The whole list is compared, so the order of the lines is fixed too, and a new line of the
    // summary has to be entered here.
    QCOMPARE(summary.lines(),
        (QStringList {u"Промежуток: 01.09.2026–31.12.2026."_s,
            u"Занятий перенесено в расписание: 120, заполнено клеток: 30."_s,
            u"Время начала пар: 8:30, 10:10, 11:50, 13:30, 15:10, 16:50."_s,
            u"Начинались в другое время и поставлены в ближайшую пару: 2."_s,
            u"Занятий не на весь семестр (с неделями или датами в клетке): 4."_s,
            u"Изменения на отдельные даты: перенесено 1, отменено 2, изменено 3, занятий только на эту дату 5."_s,
            u"Преподаватель из календаря у клеток: 10."_s, u"Пропущено событий на весь день: 3."_s,
            u"Пропущено отменённых занятий: 4."_s, u"Пропущено занятий в воскресенье: 5."_s,
            u"Пропущено занятий в выходные по календарю переносов и праздников: 1."_s,
            u"Пропущено занятий вне семестра: 2."_s, u"Пропущено нечитаемых событий: 1."_s,
            u"  «Астрономия»: неизвестный часовой пояс «Mars/Olympus»."_s,
            u"Вид занятия взят из названия: 6."_s,
            u"Переводы строк и управляющие символы заменены пробелом: 7."_s,
            u"Символы вне кодовой страницы 1251 заменены на «?»: 8."_s,
            u"Слишком длинный текст сокращён с «…»: 9."_s}));
}

void CalendarImportTest::summaryOfADepartmentsFeed_listsConflictsShortAndSaysSo()
{
    import::Summary summary;
    // Eight Mondays from 7 September, two more than the summary writes out for one lesson.
    QList<QDate> term;
    for (int week = 0; week < 8; ++week)
        term << QDate(2026, 9, 7).addDays(7 * week);
    import::Conflict crowded {1, 1, 1, {}};
    // Five lessons compete for one cell. The first is held on all eight dates and is the one kept;
    // the others have only 7 September.
    for (int group = 1; group <= 5; ++group)
        crowded.variants << import::Conflict::Variant {
            {u"Физика %1"_s.arg(group), u"лекция"_s, u"-"_s}, group == 1 ? term : term.mid(0, 1)};
    summary.conflicts << crowded;
    const QStringList lines = summary.lines();
    // Six dates are written and the other two counted. Besides the kept lesson three variants are
    // named, and the fifth only adds to the count at the end.
    QVERIFY2(lines.contains(u"  числитель, понедельник, пара 1: оставлено «Физика 1, лекция» — 07.09.2026, "
                            u"14.09.2026, 21.09.2026, 28.09.2026, 05.10.2026, 12.10.2026 и ещё 2; также "
                            u"«Физика 2, лекция» — 07.09.2026; «Физика 3, лекция» — 07.09.2026; "
                            u"«Физика 4, лекция» — 07.09.2026; и ещё занятий: 1."_s),
        qPrintable(lines.join(u'\n')));
    // The advice closes the summary, after the conflicts that led to it.
    QCOMPARE(lines.last(),
        u"Похоже, это календарь нескольких групп или всей кафедры: возьмите календарь своей группы."_s);
}

// These feeds leave nothing to import, so the call must throw and not return an empty timetable.
// The message given is a part of the expected one.
void CalendarImportTest::badCalendar_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<QString>("message");
    // The range starts on 1 September 2026 in all rows; only its end is varied, and only the row
    // about its length needs that.
    QTest::addColumn<QDate>("to");

    QTest::newRow("a web page") << QByteArray("<!DOCTYPE html><html><body>Вход</body></html>")
                                << u"Это не календарь iCalendar"_s << QDate(2026, 12, 31);
    QTest::newRow("empty") << QByteArray() << u"Это не календарь iCalendar"_s << QDate(2026, 12, 31);
    QTest::newRow("no event") << feed({u"BEGIN:VTODO\nUID:t\nSUMMARY:Сдать\nEND:VTODO"_s})
                              << u"В календаре нет ни одного события (VEVENT)."_s << QDate(2026, 12, 31);
    QTest::newRow("an unreadable date") << feed({vevent(u"a"_s, u"DTSTART:2026-13-45\nSUMMARY:Физика"_s)})
                                        << u"«Физика» — не читается дата"_s << QDate(2026, 12, 31);
    // The colon between the name and the value is missing. The user must get the program's own
    // sentence, not the library's English one.
    QTest::newRow("a start line the library cannot read, in Russian alone")
        << feed({vevent(u"a"_s, u"DTSTART20260907T083000\nSUMMARY:Физика"_s)})
        << u"«Физика» — не читается дата или время начала (DTSTART)."_s << QDate(2026, 12, 31);
    QTest::newRow("an unknown time zone")
        << feed({vevent(u"a"_s, u"DTSTART;TZID=Mars/Olympus:20260907T083000\nSUMMARY:Физика"_s)})
        << u"«Физика» — неизвестный часовой пояс «Mars/Olympus»."_s << QDate(2026, 12, 31);
    // One lesson is a year too early and the other event lasts all day. The message has to say
    // what was skipped, since otherwise an import without lessons would be hard to explain.
    QTest::newRow("nothing in the range")
        << feed({vevent(u"a"_s, u"DTSTART:20250907T083000\nSUMMARY:Физика"_s),
               vevent(u"b"_s, u"DTSTART;VALUE=DATE:20260907\nSUMMARY:Праздник"_s)})
        << u"В календаре нет занятий с 01.09.2026 по 31.12.2026, которые можно перенести в расписание. "
           u"Пропущено событий на весь день: 1."_s
        << QDate(2026, 12, 31);
    // From 1 September 2026 to 2 September 2027 there are 367 days with both ends counted, one
    // above the limit.
    QTest::newRow("a range longer than a year")
        << feed({vevent(u"a"_s, u"DTSTART:20260907T083000\nSUMMARY:Физика"_s)})
        << u"Промежуток длиннее 366 дней."_s << QDate(2027, 9, 2);
}

void CalendarImportTest::badCalendar()
{
    QFETCH(QByteArray, calendar);
    QFETCH(QString, message);
    QFETCH(QDate, to);
    import::Request request;
    request.source = calendar;
    request.from = QDate(2026, 9, 1);
    request.to = to;
    // Only the user-facing error type is caught, as its message is what the row describes.
    try {
        import::importCalendar(request);
        // Reached only when the import returned, which for these feeds is the failure.
        QFAIL("no error");
    } catch (const UserError &error) {
        // Looks for a part of the message, so a row may give just its telling beginning. On
        // failure the full text is printed.
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// A kind counts only in brackets at the very end of a title and with a subject before it. It is
// recognised in any case, with a full stop or spaces around it, and turned into the program's own
// word: "Лаб." gives "лаба", "практика" and "семинар" both give "упр".
void CalendarImportTest::kindInSummary_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("subject");
    QTest::newRow("лекция") << u"Физика (лекция)"_s << u"лекция"_s << u"Физика"_s;
    QTest::newRow("лаб.") << u"Химия (Лаб.)"_s << u"лаба"_s << u"Химия"_s;
    QTest::newRow("практика") << u"Английский язык ( практика ) "_s << u"упр"_s << u"Английский язык"_s;
    QTest::newRow("семинар") << u"Философия(семинар)"_s << u"упр"_s << u"Философия"_s;
    QTest::newRow("not a kind") << u"Физика (англ.)"_s << QString() << QString();
    QTest::newRow("not at the end") << u"(лекция) Физика"_s << QString() << QString();
    QTest::newRow("nothing before it") << u"(лекция)"_s << QString() << QString();
}

void CalendarImportTest::kindInSummary()
{
    QFETCH(QString, summary);
    QFETCH(QString, kind);
    QFETCH(QString, subject);
    // Receives the title without the kind. It must stay empty when no kind is found, as the last
    // three rows expect, so a caller has to keep the title itself for that case.
    QString rest;
    QCOMPARE(import::kindInSummary(summary, &rest), kind);
    QCOMPARE(rest, subject);
}

// The feed holds a spring term, 9 February to 25 May 2026, and an autumn one, 7 September to 21
// December. Each row moves today and expects the term chosen, with the reason given in the
// summary's first line.
void CalendarImportTest::rangeWithoutTermDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lesson"); // numerator, Monday, first row

    QTest::newRow("the term that holds today")
        << QDate(2026, 10, 20) << QDate(2026, 9, 7) << QDate(2026, 12, 21)
        << u"Промежуток: 07.09.2026–21.12.2026 — семестр календаря, в который входит сегодняшний день."_s
        << u"Физика"_s;
    QTest::newRow("in the holidays, the next term")
        << QDate(2026, 7, 15) << QDate(2026, 9, 7) << QDate(2026, 12, 21)
        << u"Промежуток: 07.09.2026–21.12.2026 — ближайший семестр календаря после сегодняшнего дня."_s
        << u"Физика"_s;
    QTest::newRow("in the spring term")
        << QDate(2026, 3, 2) << QDate(2026, 2, 9) << QDate(2026, 5, 25)
        << u"Промежуток: 09.02.2026–25.05.2026 — семестр календаря, в который входит сегодняшний день."_s
        << u"История"_s;
    // A few months past the last lesson there is no later term to offer, so the last one is taken
    // and the line says so.
    QTest::newRow("after the feed's last term")
        << QDate(2027, 3, 1) << QDate(2026, 9, 7) << QDate(2026, 12, 21)
        << u"Промежуток: 07.09.2026–21.12.2026 — последний семестр календаря (позже сегодняшнего дня занятий "
           u"в нём нет)."_s
        << u"Физика"_s;
    // When the feed is years old, no term is preferred and a year from its first lesson is read: 9
    // February 2026 to 8 February 2027. Both subjects then have 16 Mondays, so neither outnumbers
    // the other, and the earlier one is expected in the cell.
    QTest::newRow("years later, from the first lesson")
        << QDate(2030, 1, 1) << QDate(2026, 2, 9) << QDate(2027, 2, 8)
        << u"Промежуток: 09.02.2026–08.02.2027 — год от первого занятия календаря."_s << u"История"_s;
}

void CalendarImportTest::rangeWithoutTermDates()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, firstLine);
    QFETCH(QString, lesson);
    // Last term's lessons stay in the feed beside this term's.
    import::Request request;
    // Each UNTIL is the midnight after a Monday, so that Monday's 8:30 is still held: the last
    // dates are 25 May and 21 December.
    request.source = feed({vevent(u"spring@uni"_s,
                               u"DTSTART:20260209T083000\nRRULE:FREQ=WEEKLY;UNTIL=20260526T000000\n"
                               u"SUMMARY:История"_s),
        vevent(u"autumn@uni"_s,
            u"DTSTART:20260907T083000\nRRULE:FREQ=WEEKLY;UNTIL=20261222T000000\nSUMMARY:Физика"_s)});
    request.calendar = StudyCalendar(kAutumn);
    request.currentStartTimes = kUsualTimes;
    // Neither a range nor a term is set in this request, which leaves this day as the only thing
    // that decides between the feed's terms.
    request.today = today;
    const import::Result result = import::importCalendar(request);
    QCOMPARE(result.summary.from, from);
    QCOMPARE(result.summary.to, to);
    QCOMPARE(result.summary.lines().first(), firstLine);
    QCOMPARE(result.values[lessonValueIndex(1, 1, 1, Field::Subject)], lesson);
    // Counted for the rows that choose the autumn term: 7 September to 21 December is 16 Mondays.
    // A larger number would mean that spring lessons had slipped in.
    if (from.month() == 9)
        QCOMPARE(result.summary.placed, 16);
}

// Feeds whose rules, dates or structure would cost too much work or cannot be read. An event that
// is refused leaves the rest importable; a feed refused as a whole ends in an error. Either way
// the text must name the reason.
void CalendarImportTest::hostileFeed_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<QString>("message"); // in the error, or in the summary when the import goes on

    // A readable lesson beside the bad one. With it the import goes on and the reason is looked
    // for in the summary; without it the whole import would fail.
    const QString good = vevent(u"good@uni"_s, u"DTSTART:20260907T083000\nSUMMARY:Физика"_s);
    const auto ruled = [&](const QString &rule) {
        return feed({good, vevent(u"bad@uni"_s, u"DTSTART:20260907T101000\n"_s + rule + u"\nSUMMARY:Шум"_s)});
    };
    // 30 February never comes, so searching for it second by second would not find an end. This is
    // the only event of the feed, and the reason therefore arrives in an error.
    QTest::newRow("every second, never matching")
        << feed({vevent(u"a"_s,
               u"DTSTART:20260907T083000\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\n"
               u"SUMMARY:Шум"_s)})
        << u"Ни одно событие календаря не читается: «Шум» — правило повторяется чаще раза в день (SECONDLY)"_s;
    QTest::newRow("every minute") << ruled(u"RRULE:FREQ=MINUTELY;COUNT=100000"_s)
                                  << u"«Шум»: правило повторяется чаще раза в день (MINUTELY)"_s;
    // An event may have several rules. The first one is acceptable, so this fails unless each of
    // them is examined.
    QTest::newRow("every hour among daily ones") << ruled(u"RRULE:FREQ=DAILY\nRRULE:FREQ=HOURLY"_s)
                                                 << u"«Шум»: правило повторяется чаще раза в день (HOURLY)"_s;
    // The frequency itself is allowed, but three hours make three lessons a day from one event.
    QTest::newRow("daily at several hours")
        << ruled(u"RRULE:FREQ=DAILY;BYHOUR=8,9,10"_s) << u"чаще раза в день (BYHOUR)"_s;
    // A month has at most five Mondays, so the sixth never exists.
    QTest::newRow("monthly on a sixth Monday") << ruled(u"RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6"_s)
                                               << u"«Шум»: правило повторения по месяцам или годам"_s;
    QTest::newRow("monthly on 30 February") << ruled(u"RRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30"_s)
                                            << u"в форме, которой расписание не читает (BYMONTHDAY)"_s;
    // Without a day of the month, iCalendar takes it from DTSTART, here the 31st, which February
    // never has. The message names BYMONTHDAY although the rule does not write it.
    QTest::newRow("monthly from the 31st, in February only") << feed(
        {good, vevent(u"bad@uni"_s, u"DTSTART:20260831T101000\nRRULE:FREQ=MONTHLY;BYMONTH=2\nSUMMARY:Шум"_s)})
                                                             << u"(BYMONTHDAY)"_s;
    // A rule with COUNT must be counted from its first date, so the years before the range cannot
    // be skipped as they could be with UNTIL.
    QTest::newRow("daily, counted from 1700")
        << feed({good,
               vevent(u"bad@uni"_s,
                   u"DTSTART:17000101T101000\nRRULE:FREQ=DAILY;COUNT=10;BYMONTH=2;BYMONTHDAY=30\n"
                   u"SUMMARY:Шум"_s)})
        << u"«Шум»: правило повторения начинается 01.01.1700 и считает повторения (COUNT)"_s;
    QStringList dates;
    // Ten minutes apart, so all 6,000 are different times and none can be dropped as a duplicate.
    // They span some 42 days from 7 September and stay within the range.
    for (int i = 0; i < 6000; ++i)
        dates << u"RDATE:"_s
                + QDateTime(QDate(2026, 9, 7), QTime(10, 10))
                      .addSecs(600 * i)
                      .toString(u"yyyyMMdd'T'HHmmss"_s);
    // The last line break is cut off because ruled adds one of its own after the rule.
    QTest::newRow("seventeen rules in one event")
        << ruled(QString(u"RRULE:FREQ=WEEKLY\n"_s).repeated(17).chopped(1))
        << u"«Шум»: больше 16 правил повторения (RRULE)."_s;
    QTest::newRow("6,000 dates of one event")
        << ruled(dates.join(u'\n')) << u"«Шум»: больше 5000 повторений"_s;
    // The rule is in the zone's description, not in the event. The event that uses the zone is
    // reported, and the lesson without a zone is still read.
    QTest::newRow("a zone that changes every second")
        << feed({u"BEGIN:VTIMEZONE\nTZID:Fast\nBEGIN:STANDARD\nDTSTART:16010101T000000\nRRULE:FREQ=SECONDLY\n"
                 u"TZOFFSETFROM:+0300\nTZOFFSETTO:+0200\nEND:STANDARD\nEND:VTIMEZONE"_s,
               good, vevent(u"z@uni"_s, u"DTSTART;TZID=Fast:20260907T101000\nSUMMARY:Шум"_s)})
        << u"«Шум»: часовой пояс «Fast»: правило повторяется чаще раза в день (SECONDLY)"_s;
    // Clock changes come once a year in each direction, so a yearly rule is all that a zone's
    // description may use.
    QTest::newRow("a zone that changes monthly")
        << feed({u"BEGIN:VTIMEZONE\nTZID:Odd\nBEGIN:STANDARD\nDTSTART:19700101T000000\nRRULE:FREQ=MONTHLY\n"
                 u"TZOFFSETFROM:+0300\nTZOFFSETTO:+0200\nEND:STANDARD\nEND:VTIMEZONE"_s,
               good, vevent(u"z@uni"_s, u"DTSTART;TZID=Odd:20260907T101000\nSUMMARY:Шум"_s)})
        << u"«Шум»: часовой пояс «Odd»: время меняется не раз в год (MONTHLY)"_s;
    // The name is quoted in the summary, so it has to be shortened: 59 letters and the ellipsis
    // make 60 characters.
    QTest::newRow("a zone's name of a million letters") << feed({good,
        vevent(u"z@uni"_s, u"DTSTART;TZID=%1:20260907T101000\nSUMMARY:Шум"_s.arg(QString(1000000, u'z')))})
                                                        << u"«Шум»: неизвестный часовой пояс «"_s
            + QString(59, u'z') + u"…»."_s;
    QTest::newRow("nested five deep")
        << feed(
               {u"BEGIN:VEVENT\nUID:x\nDTSTART:20260907T083000\nBEGIN:VALARM\nBEGIN:X-A\nBEGIN:X-B\nEND:X-B\n"
                u"END:X-A\nEND:VALARM\nEND:VEVENT"_s})
        << u"Календарь iCalendar не читается: в строке 9 компоненты вложены глубже 4 уровней."_s;
    QTest::newRow("a NUL byte") << feed({good}).replace("Физика", QByteArray("Физ\0ика", 12))
                                << u"Календарь iCalendar не читается: в строке 8 нулевой байт."_s;
    QTest::newRow("an unreadable start date")
        << feed({good, vevent(u"d@uni"_s, u"DTSTART:20261345T101000\nSUMMARY:Шум"_s)})
        << u"«Шум»: не читается дата начала."_s;
    // 7 September to 31 December is 116 days, and 2,700 daily events make 313,200 lessons, above
    // the limit. Without the 16 Sundays there would be 270,000, so the limit must count lessons
    // before Sundays are skipped.
    QStringList daily;
    for (int i = 0; i < 2700; ++i)
        daily << vevent(u"d%1"_s.arg(i), u"DTSTART:20260907T083000\nRRULE:FREQ=DAILY\nSUMMARY:Пара"_s);
    QTest::newRow("a whole university's lessons")
        << feed(daily) << u"В календаре больше 300000 занятий с 01.09.2026 по 31.12.2026"_s;
    // Each of these rules is acceptable alone and yields no lesson, so neither the check of one
    // event nor the limit on lessons stops them. What is limited here is the work of all the rules
    // together.
    QStringList never;
    for (int i = 0; i < 9000; ++i)
        never << vevent(
            u"n%1"_s.arg(i), u"DTSTART:20260907T083000\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30"_s);
    QTest::newRow("rules the library would search through")
        << feed(never) << u"В календаре столько повторений, что расписание из него не составить"_s;
}

// Passes when the reason is found, whether the import threw or went on. That the call returns at
// all is part of the test.
void CalendarImportTest::hostileFeed()
{
    QFETCH(QByteArray, calendar);
    QFETCH(QString, message);
    import::Request request;
    request.source = calendar;
    request.currentStartTimes = kUsualTimes;
    request.from = QDate(2026, 9, 1);
    request.to = QDate(2026, 12, 31);
    QString said;
    try {
        said = import::importCalendar(request).summary.text();
    } catch (const UserError &error) {
        said = error.message();
    }
    // The text may be very long for these feeds, so only its beginning is printed on failure.
    QVERIFY2(said.contains(message), qPrintable(said.left(2000)));
}

// Covers how a feed is packed: its first bytes, line ends, a missing end and several calendars in
// a row. The events themselves are plain single lessons, so only the framing can change the
// result.
void CalendarImportTest::feedFraming_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<int>("placed");
    QTest::addColumn<QString>("line"); // of the summary; empty for none beyond the usual

    const QByteArray one = feed({vevent(u"a"_s, u"DTSTART:20260907T083000\nSUMMARY:Физика"_s)});
    QTest::newRow("a byte order mark") << QByteArray("\xEF\xBB\xBF" + one) << 1 << QString();
    // Names of properties and components are not case-sensitive in iCalendar, and a bare LF is
    // accepted in place of CR LF.
    QTest::newRow("LF line ends, small letters")
        << QByteArray(one).replace("\r\n", "\n").replace("BEGIN:VCALENDAR", "begin:vcalendar") << 1
        << QString();
    const QByteArray two = feed({vevent(u"a"_s, u"DTSTART:20260907T083000\nSUMMARY:Физика"_s),
        vevent(u"b"_s, u"DTSTART:20260908T083000\nSUMMARY:Химия"_s)});
    QTest::newRow("cut short inside an event")
        << two.left(two.indexOf("SUMMARY:Химия")) << 1
        << u"Календарь обрывается на строке 13, не дойдя до конца (END:VCALENDAR): похоже, файл или загрузка "
           u"оборваны; прочитано то, что было до обрыва."_s;
    QTest::newRow("cut short after its last event")
        << two.left(two.indexOf("END:VCALENDAR")) << 2 << u"Календарь обрывается на строке 15"_s;
    // Complete calendars joined end to end, each with a header of its own. Stopping at the first
    // END:VCALENDAR would place one lesson only.
    QTest::newRow("three calendars in one file")
        << one + feed({vevent(u"b"_s, u"DTSTART:20260908T083000\nSUMMARY:Химия"_s)})
            + feed({vevent(u"c"_s, u"DTSTART:20260909T083000\nSUMMARY:История"_s)})
        << 3 << u"Календарей (VCALENDAR) в файле: 3, прочитаны все."_s;
}

void CalendarImportTest::feedFraming()
{
    QFETCH(QByteArray, calendar);
    QFETCH(int, placed);
    QFETCH(QString, line);
    import::Request request;
    request.source = calendar;
    request.currentStartTimes = kUsualTimes;
    request.from = QDate(2026, 9, 1);
    request.to = QDate(2026, 12, 31);
    const import::Result result = import::importCalendar(request);
    QCOMPARE(result.summary.placed, placed);
    const QStringList lines = result.summary.lines();
    // The usual three lines are the range, the lessons placed and the start times. A fourth would
    // be a warning about a feed that deserves none.
    if (line.isEmpty())
        QCOMPARE(lines.size(), 3);
    else
        QVERIFY2(lines.last().startsWith(line), qPrintable(lines.join(u'\n')));
}

void CalendarImportTest::manyUnreadableEvents_listsAFewAndCountsTheRest()
{
    // The one readable lesson keeps the import from ending in an error, which is what makes a
    // summary available to inspect.
    QStringList events {vevent(u"good"_s, u"DTSTART:20260907T083000\nSUMMARY:Физика"_s)};
    for (int i = 0; i < 2000; ++i)
        events << vevent(u"bad%1"_s.arg(i),
            u"DTSTART;TZID=Mars/Olympus:20260907T083000\nSUMMARY:"_s + QString(200, u'я')
                + QString::number(i));
    import::Request request;
    request.source = feed(events);
    request.currentStartTimes = kUsualTimes;
    request.from = QDate(2026, 9, 1);
    request.to = QDate(2026, 12, 31);
    const import::Result result = import::importCalendar(request);
    // The list itself keeps every event; the shortening happens only when the summary is put into
    // lines.
    QCOMPARE(result.summary.badEvents.size(), 2000);
    const QStringList lines = result.summary.lines();
    // The three usual lines, the heading with the total, ten events by name and one line for the
    // rest.
    QCOMPARE(lines.size(), 3 + 1 + 10 + 1);
    QCOMPARE(lines[3], u"Пропущено нечитаемых событий: 2000."_s);
    // The title of 200 letters and a number is cut to 59 letters and the ellipsis, so the number
    // that tells these events apart no longer shows.
    QCOMPARE(lines[4], u"  «"_s + QString(59, u'я') + u"…»: неизвестный часовой пояс «Mars/Olympus»."_s);
    // 2,000 less the ten named. The index follows from the three usual lines, the heading and
    // those ten.
    QCOMPARE(lines[14], u"  и ещё 1990."_s);
}

// First imports under the built-in rule and expects conflicts explained by week types, then
// follows the suggestion and expects them gone. The parity offered is never written as a fixed
// number, only read from the first result.
void CalendarImportTest::weekTypeDisagreement_offersTheFeedsWeeks()
{
    // The feed alternates physics and chemistry on Mondays through the
    // spring term; the built-in rule turns the week's type on 1 April.
    const QByteArray calendar = feed({vevent(u"p@uni"_s,
                                          u"DTSTART:20270208T083000\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=9\n"
                                          u"SUMMARY:Физика"_s),
        vevent(
            u"c@uni"_s, u"DTSTART:20270215T083000\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=9\nSUMMARY:Химия"_s)});
    import::Request request;
    request.source = calendar;
    request.currentStartTimes = kUsualTimes;
    request.from = QDate(2027, 2, 8);
    // Physics runs from 8 February to 31 May. The ninth chemistry date is 7 June, a day after this
    // range.
    request.to = QDate(2027, 6, 6);
    const import::Result builtIn = import::importCalendar(request);
    const import::Summary &s = builtIn.summary;
    // The built-in rule swaps the week types midway while the feed goes on alternating, so both
    // Monday cells receive both subjects: two conflicts.
    QVERIFY(!s.conflicts.isEmpty());
    QVERIFY(s.feedWeeks.isSet());
    QCOMPARE(s.feedWeeks.monday, QDate(2027, 2, 8));
    // Every conflict must be put down to the week types. One left over would have another cause,
    // which a new week rule would not cure.
    QCOMPARE(s.conflictsByWeeks, int(s.conflicts.size()));
    const QStringList lines = s.lines();
    QVERIFY2(
        lines.contains(u"Чётность недель в программе не совпадает с чередованием занятий в календаре, отсюда "
                       u"конфликтов: 2."_s),
        qPrintable(lines.join(u'\n')));
    // The line gives the setting ready to be copied. Its word and number are built from the same
    // parity, so the test does not depend on which of the two the import offers.
    QVERIFY(lines.contains(
        u"По календарю подойдёт «Чётность недель» от выбранной недели: неделя с 08.02.2027 — %1 "
        u"(в zlv1.ini: anchor=2027-02-08, anchorparity=%2)."_s
            .arg(QString::fromUtf16(parityWord(s.feedWeeks.parity)))
            .arg(s.feedWeeks.parity)));
    // Many conflicts can also suggest a feed of several groups. Once the week types explain them,
    // that advice would mislead.
    QVERIFY(!lines.last().startsWith(u"Похоже, это календарь нескольких групп"_s));

    // With the week rule it offers, every lesson has its cell.
    request.calendar = StudyCalendar(s.feedWeeks);
    // The same request with only the calendar changed, so any difference from the first result
    // comes from the week rule.
    const import::Result counted = import::importCalendar(request);
    QVERIFY(counted.summary.conflicts.isEmpty());
    // A rule that already fits the feed must not lead to another offer.
    QVERIFY(!counted.summary.feedWeeks.isSet());
    QCOMPARE(counted.values[lessonValueIndex(s.feedWeeks.parity, 1, 1, Field::Subject)], u"Физика"_s);
    // 3 less the parity is the other week type, as the two are numbered 1 and 2.
    QCOMPARE(counted.values[lessonValueIndex(3 - s.feedWeeks.parity, 1, 1, Field::Subject)], u"Химия"_s);
}

// The feed describes a Windows zone with a summer time that the system's data for that zone does
// not have. The system's data must win, or lessons after the change would move by an hour.
void CalendarImportTest::windowsZone_followsTheSystemOverTheFeedsDescription()
{
    // An old description of Moscow with summer time from the last Sunday of March.
    const QByteArray calendar = feed(
        {u"BEGIN:VTIMEZONE\nTZID:Russian Standard Time\nBEGIN:STANDARD\nDTSTART:16011028T030000\n"
         u"RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nTZOFFSETFROM:+0400\nTZOFFSETTO:+0300\nEND:STANDARD\n"
         u"BEGIN:DAYLIGHT\nDTSTART:16010325T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\n"
         u"TZOFFSETFROM:+0300\nTZOFFSETTO:+0400\nEND:DAYLIGHT\nEND:VTIMEZONE"_s,
            vevent(u"w@uni"_s,
                u"DTSTART;TZID=Russian Standard Time:20270315T083000\nRRULE:FREQ=WEEKLY;COUNT=4\n"
                u"SUMMARY:Физика"_s)});
    import::Request request;
    request.source = calendar;
    request.calendar = StudyCalendar(kAutumn);
    request.currentStartTimes = kUsualTimes;
    // The four Mondays are 15, 22 and 29 March and 5 April, two on each side of the described
    // change.
    request.from = QDate(2027, 3, 1);
    request.to = QDate(2027, 4, 30);
    const import::Result result = import::importCalendar(request);
    // Moscow's 8:30 is 5:30 in UTC, where the test runs, before and after 28 March.
    QCOMPARE(result.summary.moved, 0);
    QCOMPARE(result.summary.placed, 4);
    // By the feed's description the last two lessons would start at 4:30 in UTC. A single 5:30 and
    // no moved lesson show that all four were read alike.
    QCOMPARE(result.summary.startTimes[0], u"5:30"_s);
    // The user is told which zone stands behind the Windows name, since the feed's own description
    // was set aside.
    QVERIFY(result.summary.lines().contains(u"Часовой пояс Windows «Russian Standard Time» взят из системы: "
                                            u"Europe/Moscow."_s));
}

void CalendarImportTest::zoneNameAsAPath_opensNoFileOutsideTheZones()
{
    // A zone file of the system's, copied where a feed's TZID climbs out of
    // the zone folder to reach it: the calendar library would open it, as it
    // would a FIFO or the terminal, and wait.
    QTemporaryDir dir;
    // A valid zone file, so that if it were opened the lesson would be placed and the count below
    // would be 2. Without the system's zone data at this path the test fails here.
    QVERIFY(QFile::copy(u"/usr/share/zoneinfo/Asia/Tokyo"_s, dir.filePath(u"tz"_s)));
    // The folder's path is absolute and is appended to a chain of parent steps. Steps beyond the
    // root stay at the root, so there may be more of them than the zone folder is deep.
    const QString climbing = u"../../../../../../../.."_s + dir.filePath(u"tz"_s);
    import::Request request;
    // The second event names the same zone properly. It shows that refusing the path does not stop
    // ordinary zone names from being read.
    request.source
        = feed({vevent(u"a@uni"_s, u"DTSTART;TZID=%1:20260908T083000\nSUMMARY:Физика"_s.arg(climbing)),
            vevent(u"b@uni"_s, u"DTSTART;TZID=Asia/Tokyo:20260909T083000\nSUMMARY:Химия"_s)});
    request.currentStartTimes = kUsualTimes;
    request.from = QDate(2026, 9, 1);
    request.to = QDate(2026, 12, 31);
    const import::Result result = import::importCalendar(request);
    QCOMPARE(result.summary.placed, 1);
    QCOMPARE(result.summary.badEvents.size(), 1);
    // Only the beginning is compared, because the rest of the name depends on the temporary
    // folder.
    QVERIFY2(result.summary.badEvents.first().problem.startsWith(u"неизвестный часовой пояс «../"_s),
        qPrintable(result.summary.badEvents.first().problem));
    // Tokyo's 8:30 is 23:30 the day before in UTC, where the test runs.
    const auto &times = result.summary.startTimes;
    // Searched for in all rows, since which row takes a lesson so late in the day is not what this
    // test fixes.
    QVERIFY(std::find(times.begin(), times.end(), u"23:30"_s) != times.end());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(CalendarImportTest)
#include "tst_calendarimport.moc"
