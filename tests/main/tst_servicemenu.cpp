// SPDX-License-Identifier: GPL-3.0-or-later
// The "Сервис" menu's commands, answered through the dialog seam.

#include "domain/dayplan.h"
#include "exporters/calendarexport.h"
#include "model/usererror.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/calendarcheck.h"
#include "support/mainwindowfixture.h"
#include "support/sampletimetable.h"
#include "support/termfixture.h"
#include "ui/exportdialog/exportdialog.h"
#include "ui/importdialog/importdialog.h"
#include "ui/paritydialog/paritydialog.h"
#include "ui/printpreview/printpreview.h"
#include "ui/replacements/replacementseditor.h"
#include "ui/syncdialog/syncdialog.h"
#include "ui/termdialog/termdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The window built at once.
struct Fixture : test::MainWindowFixture
{
    // The clock stands at Wednesday, 10 January 2024, 10:00, and most expected labels rest on that
    // day. The settings come first here but last in the base constructor. Both files are given
    // before start(), so the window reads them as it is built; a test that needs other contents at
    // start must pass them in.
    explicit Fixture(
        const QByteArray &settings = QByteArray(), const QByteArray &schedule = test::numberedScheduleFile())
        : MainWindowFixture(QDateTime(QDate(2024, 1, 10), QTime(10, 0)), schedule, settings)
    {
        start();
    }
};

// Only what the export tests compare. The alarm is reduced to yes or no: a reminder of 10 minutes
// gives true, one of 0 gives false.
struct ParsedEvent
{
    QDateTime start;
    QDateTime end;
    QString summary;
    bool alarm = false;
};

// Local wall-clock times, as the lessons are given.
QDateTime local(const QDateTime &wall)
{
    // Takes the date and the clock time over without their zone, so 8:30 in the calendar stays
    // 8:30 here. Converting the instant instead would shift the hours on a machine in another
    // zone.
    return QDateTime(wall.date(), wall.time());
}

// The events of a calendar file as the calendar library reads them back; none when it does not parse.
QList<ParsedEvent> readEvents(const QByteArray &ics)
{
    // An empty list can mean a calendar without events or one that did not parse, so a test
    // expecting no events has to check the file's text as well.
    QList<ParsedEvent> events;
    for (const test::Event &event : test::readCalendar(ics).events)
        events.append({local(event.wallStart), local(event.wallEnd), event.summary, event.alarmSeconds != 0});
    return events;
}

// The lessons that fall from one date to another, as the day plan gives them.
int lessonsBetween(const QDate &from, const QDate &to, const Schedule &schedule, const WeekAnchor &anchor)
{
    // Both end dates count. The calendar passed to the plan holds the week anchor alone, so no
    // term and no moved days enter the sum, and rows that are not lessons add nothing.
    int count = 0;
    for (QDate date = from; date <= to; date = date.addDays(1))
        for (const PlannedRow &row : planFor(date, schedule, LessonCount, StudyCalendar {anchor}).rows)
            count += row.isLesson() ? 1 : 0;
    return count;
}

// Looks at the two ends of the file only: the header and the closing mark, trimmed because a line
// break may follow it. This tells a finished PDF from a truncated one and says nothing about the
// drawing.
bool isPdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

// Each test builds its own Fixture, so nothing carries over between them. Within a test, answers
// are queued before the command is triggered, and what was asked, saved or reported is read from
// the sandbox's dialogs afterwards.
class ServiceMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void menu_holdsTheCommandsInOrder();
    void autostart_writesAndRemovesTheSessionEntry();
    void exportCalendar_writesTheChosenRangeUnderTheStoredWeek_andKeepsAChangedLength();
    void exportCalendar_unreadStartTimes_endWithOneWarning();
    void exportCalendar_cancelled_writesNothing();
    void printAndPdf_paintTheSheet();
    // Qt Test pairs this slot with the one of the same name without "_data" and runs that one once
    // for each row; the two names must change together.
    void commands_failure_showsTheStandardErrorBox_data();
    void commands_failure_showsTheStandardErrorBox();
    void exports_refuseTheProgramsOwnFiles_data();
    void exports_refuseTheProgramsOwnFiles();
    void weekType_ok_storesTheChoice_andTodayFollowsIt();
    void importCalendar_savesWithItsDatabase_setsTheWeekType_andOpens();
    void syncCalendar_asksWithTheStoredServer_eventsOfTheScheduleInUse();
    void weekType_cancelOrTheSameChoice_writeNothing_andKeepTheView();
    void termCommands_storeTheChoice_andTodayFollowsIt();
};

// The dialog is answered with nothing, and the test then calls the functions its question carries
// (save, setWeeks, open) in the order a user would reach them. Saving has to come before opening,
// since opening reads the file.
void ServiceMenuTest::importCalendar_savesWithItsDatabase_setsTheWeekType_andOpens()
{
    Fixture f;
    // A name whose database is left there is taken too.
    f.box.write(u"zlv-импорт.zlv.db"_s, "left behind");
    f.box.dialogs.answer<ImportQuestion>(std::nullopt);
    f.trigger(u"ImportCalendar"_s);
    QCOMPARE(f.box.dialogs.asked<ImportQuestion>().size(), 1);
    const ImportQuestion question = f.box.dialogs.asked<ImportQuestion>()[0];
    // The rows the calendar leaves without a time keep the schedule file's.
    QCOMPARE(question.startTimes[0], u"v217"_s);
    // In the numbered file value n reads "vn", so the six start times are "v217" to "v222"; the
    // first and the last show that the whole run was taken.
    QCOMPARE(question.startTimes[5], u"v222"_s);
    // No schedule file has the plain name yet, only the leftover database beside it, and that
    // alone moves the offer on to number 2.
    QCOMPARE(question.offeredPath, f.box.path(u"zlv-импорт-2.zlv"_s));

    import::Result imported;
    imported.values = test::sampleTimetable(1);
    imported.extras.details[{1, 1, 1}] = {u"Петров П. П."_s, {}};
    LessonChange cancelled;
    cancelled.id = 1;
    cancelled.date = QDate(2024, 1, 15);
    cancelled.row = 1;
    cancelled.cancelled = true;
    // The change carries the text of the lesson it was made for. 15 January 2024 is a Monday, and
    // it falls in a numerator week once the week of the 8th is a denominator one, so that lesson
    // is the first value.
    cancelled.madeFor = imported.values[0];
    imported.extras.changes << cancelled;
    // Never over the schedule file in use.
    QVERIFY_THROWS_EXCEPTION(UserError, question.save(f.box.path(u"zlv.zlv"_s), imported));
    const QString path = question.offeredPath;
    question.save(path, imported);
    // Two readers are used: this one returns the plain values of the schedule file, the document
    // reader below also brings the teacher's name and the cancelled lesson.
    QCOMPARE(schedulefile::read(path), imported.values);
    const TimetableExtras written = TimetableDocument::read(path).schedule.Extras;
    QCOMPARE(written.detailsOf(1, 1, 1)->teacher, u"Петров П. П."_s);
    QCOMPARE(written.changes.size(), 1);

    // The week type the feed implies, in one click; Today follows it.
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    // Parity 2 is the denominator week. Today, the 10th, lies in the week of Monday the 8th, so
    // the label changes at once, with no button clicked in between.
    question.setWeeks(WeekAnchor {QDate(2024, 1, 8), 2});
    QCOMPARE(ProgramSettings(f.box.settings).weekAnchor().monday, QDate(2024, 1, 8));
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);

    // Opened: the default schedule file from now on, and the one shown.
    question.open(path);
    // Settings are read through a new object, so the path is known to be stored. The timetable in
    // use is checked separately, because storing the default name and loading the file are two
    // effects of one call.
    QCOMPARE(ProgramSettings(f.box.settings).scheduleFileName(), path);
    QCOMPARE(f.box.timetable.fileName(), path);
    QCOMPARE(f.box.timetable.schedule().Extras.changes.size(), 1);
    QCOMPARE(f.status(), path);
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

// As in the import test, the question's functions are called by hand once the command has
// returned: events, remember, learnt and written.
void ServiceMenuTest::syncCalendar_asksWithTheStoredServer_eventsOfTheScheduleInUse()
{
    Fixture f;
    const ProgramSettings settings(f.box.settings);
    // Stored before the command runs, because the question is filled from the settings at that
    // moment.
    settings.setCalendarServer(
        {u"https://cloud.example.org/"_s, u"alice"_s, u"https://cloud.example.org/cal/term/"_s});
    // Shown is the answer for a dialog that is put up and gives no choice back.
    f.box.dialogs.answer<SyncQuestion>(Shown {});
    f.trigger(u"SyncCalendar"_s);
    QCOMPARE(f.box.dialogs.asked<SyncQuestion>().size(), 1);
    const SyncQuestion question = f.box.dialogs.asked<SyncQuestion>()[0];
    QCOMPARE(question.server.user, u"alice"_s);
    QCOMPARE(question.server.calendar, u"https://cloud.example.org/cal/term/"_s);
    // Worked out from the same clock and stored study calendar as the command uses, so the test
    // does not repeat the dates and holds if the default rule changes.
    const ics::Range range = ics::defaultRange(f.box.time.now().date(), readStudyCalendar(settings));
    QCOMPARE(question.initial.from, range.from);
    QCOMPARE(question.initial.to, range.to);
    // The identity comes from the path of the schedule file, so the same file gives the same one
    // at each sync.
    QCOMPARE(question.timetableId, TimetableDocument::pathIdentity(f.box.path(u"zlv.zlv"_s)));

    // Seven days, both ends included, with lessons of 45 minutes and a reminder of 10.
    const ics::Calendar events(question.events({range.from, range.from.addDays(6), 45, 10}));
    // The sample file's start times ("v217") read as none: its lessons are named as left out.
    QVERIFY(events.events().isEmpty());
    QCOMPARE(events.unreadStartTimes().first().text, u"v217"_s);

    question.remember({u"https://other.example.org/"_s, u"bob"_s, u"https://other.example.org/c/"_s});
    const ProgramSettings::CalendarServer kept = ProgramSettings(f.box.settings).calendarServer();
    QCOMPARE(kept.user, u"bob"_s);
    QCOMPARE(kept.calendar, u"https://other.example.org/c/"_s);

    // What a sync learnt goes into the timetable in use, and its record is read back at the next.
    TakenBack back;
    // Stands for a lesson cancelled on the calendar's side and taken back by the sync.
    LessonChange cancelled;
    cancelled.date = range.from;
    cancelled.row = 1;
    cancelled.cancelled = true;
    back.changes << cancelled;
    const QString calendar = u"https://other.example.org/c/"_s;
    // One event's record: its uid with three strings, of which the last is read back below.
    const caldav::SyncRecord record {{u"uid"_s, {"etag", "digest", "fields"}}};
    question.learnt(back, {{calendar, record}});
    // Read from the disk and not from the timetable in memory, so the change is known to have been
    // saved.
    QCOMPARE(TimetableDocument::read(f.box.path(u"zlv.zlv"_s)).schedule.Extras.changes.size(), 1);
    // Records are kept by calendar address; asking with the address just used returns this one.
    QCOMPARE(question.written(calendar).value(u"uid"_s).fields, QByteArray("fields"));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

// Goes from no stored week to a chosen one and back, comparing the settings file byte for byte
// each time, so a stray rewrite of any other key would show.
void ServiceMenuTest::weekType_ok_storesTheChoice_andTodayFollowsIt()
{
    Fixture f;
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    const QByteArray before = f.box.read(u"zlv1.ini"_s);

    // The choice names Wednesday the 10th, yet the file below holds 2024-01-08: a date is reduced
    // to the Monday of its week before it is stored.
    f.box.dialogs.answer<WeekTypeQuestion>(WeekAnchor {QDate(2024, 1, 10), 2});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.asked<WeekTypeQuestion>().size(), 1);
    // The settings hold no anchor yet, so the dialog opens with none set.
    QVERIFY(!f.box.dialogs.asked<WeekTypeQuestion>()[0].current.isSet());
    QCOMPARE(f.box.read(u"zlv1.ini"_s), before + "[extras]\r\nanchor=2024-01-08\r\nanchorparity=2\r\n");
    // The view shows today again, now as a denominator day.
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);
    // The arguments are parity, weekday and lesson: the denominator week's Wednesday, first
    // lesson.
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(2, 3, 1));
    // Button7 is Tomorrow. Thursday the 11th is in the same week, so the parity stays and only the
    // day moves on.
    f.click(u"Button7"_s);
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(2, 4, 1));
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);

    // Back to the built-in rule: the dialog opens on the stored week.
    f.box.dialogs.answer<WeekTypeQuestion>(WeekAnchor {});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.asked<WeekTypeQuestion>()[1].current.monday, QDate(2024, 1, 8));
    QCOMPARE(f.box.dialogs.asked<WeekTypeQuestion>()[1].current.parity, 2);
    // Clearing the choice leaves the section in place: the anchor key stays without a date and
    // anchorparity still reads 2, while the view goes back to the numerator.
    QCOMPARE(f.box.read(u"zlv1.ini"_s), before + "[extras]\r\nanchor=\r\nanchorparity=2\r\n");
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(1, 3, 1));
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void ServiceMenuTest::weekType_cancelOrTheSameChoice_writeNothing_andKeepTheView()
{
    // The week of 1 January is a denominator one, so the next, with today in it, is a numerator
    // one.
    const QByteArray stored = "[options]\r\npar=6\r\n[extras]\r\nanchor=2024-01-01\r\nanchorparity=2\r\n";
    Fixture f(stored);
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    // Moves the view off today. A command that showed today again would bring back Wednesday, so
    // Friday still standing proves that the view was left alone.
    f.click(u"Button6"_s); // Friday
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(1, 5, 1));

    f.box.dialogs.answer<WeekTypeQuestion>(std::nullopt);
    // 3 January is the Wednesday of the stored week of the 1st. The two answers are used in order,
    // the cancel by the first trigger and this one by the second.
    f.box.dialogs.answer<WeekTypeQuestion>(WeekAnchor {QDate(2024, 1, 3), 2}); // the same week
    f.trigger(u"WeekType"_s);
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), stored);
    QCOMPARE(f.text(u"Label36"_s), u"Пятницу"_s);

    // A choice that cannot be stored ends in the standard error box.
    f.box.write(u"plain"_s, "x");
    // "plain" is a regular file, so nothing can be created beneath it and the write must fail.
    f.box.settings.setPath(f.box.path(u"plain/zlv1.ini"_s));
    // A real change is needed here, or no write would be tried: the stored anchor makes the week
    // of the 15th a denominator one, and this asks for a numerator one.
    f.box.dialogs.answer<WeekTypeQuestion>(WeekAnchor {QDate(2024, 1, 15), 1});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QCOMPARE(f.text(u"Label36"_s), u"Пятницу"_s);
}

void ServiceMenuTest::menu_holdsTheCommandsInOrder()
{
    Fixture f;
    const auto *service = test::child<QAction>(f.window.get(), u"ServiceMenu"_s)->menu();
    QVERIFY(service);
    QStringList items;
    for (const QAction *action : service->actions())
        items.append(action->objectName() + u' ' + action->text());
    // Each entry is the object name, a space and the text. A separator has neither and shows as a
    // single space, so its place in the order is checked too.
    QCOMPARE(items,
        QStringList({u"ExportCalendar &Экспорт в календарь…"_s, u"PrintTimetable &Печать…"_s,
            u"SavePdf &Сохранить в PDF…"_s, u"WeekType &Чётность недель…"_s,
            u"TermReplacements Переносы и пра&здники…"_s, u"TermDates Се&местр…"_s,
            u"DateChanges Изменения &расписания…"_s, u"HomeworkList З&адания…"_s,
            u"ImportCalendar &Импорт из календаря…"_s, u"SyncCalendar Син&хронизация с календарём…"_s,
            u"FollowTerm &Учитывать переносы и праздники"_s, u" "_s, u"RemindMenu &Напоминать о занятиях"_s,
            u"LessonLengthItem &Длительность занятия…"_s, u" "_s,
            u"Autostart Запускать при &входе в систему"_s}));
}

// The menu mark has to agree with the entry on disk, not with the last click. The test switches it
// on, deletes the file behind the program's back, switches it on and off again, and ends with a
// write that fails.
void ServiceMenuTest::autostart_writesAndRemovesTheSessionEntry()
{
    Fixture f;
    auto *item = test::child<QAction>(f.window.get(), u"Autostart"_s);
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    const QString entry = f.box.path(u"config/autostart/io.github.zelovarika.Zelovarika.desktop"_s);

    f.trigger(u"Autostart"_s);
    QVERIFY(item->isChecked());
    const QString text
        = QString::fromUtf8(f.box.read(u"config/autostart/io.github.zelovarika.Zelovarika.desktop"_s));
    // The line breaks at both ends make this match a whole line. The program's path is in quotes,
    // so one with spaces stays a single argument.
    QVERIFY2(text.contains(u"\nExec=\""_s + QCoreApplication::applicationFilePath() + u"\" --minimized\n"_s),
        qPrintable(text));
    QVERIFY(text.contains(u"\nPath="_s + QDir::currentPath() + u'\n'));

    // Removed elsewhere: the menu shows it as it opens.
    QVERIFY(QFile::remove(entry));
    // The menu is not really opened here, so the signal that rereads the state is sent by hand.
    emit test::child<QAction>(f.window.get(), u"ServiceMenu"_s)->menu()->aboutToShow();
    QVERIFY(!item->isChecked());
    // Writes the entry only because the mark was cleared just before; with a stale mark this click
    // would have tried to remove it.
    f.trigger(u"Autostart"_s);
    QVERIFY(QFile::exists(entry));
    f.trigger(u"Autostart"_s);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!item->isChecked());
    QVERIFY(f.box.dialogs.errors.isEmpty());

    // A file where the autostart folder should be: the standard error box.
    QVERIFY(QDir(f.box.path(u"config/autostart"_s)).removeRecursively());
    // The folder had to go first, since a file cannot be written where a folder stands. With a
    // file there, no entry can be created under it.
    f.box.write(u"config/autostart"_s, "x");
    f.trigger(u"Autostart"_s);
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    // A checkable action flips as it is triggered, so after the failed write the mark has to be
    // put back.
    QVERIFY(!item->isChecked());
}

void ServiceMenuTest::exportCalendar_writesTheChosenRangeUnderTheStoredWeek_andKeepsAChangedLength()
{
    const QByteArray stored = "[options]\r\npar=6\r\n[extras]\r\nanchor=2024-01-08\r\nanchorparity=2\r\n";
    Fixture f(stored, test::sampleScheduleFile());
    const QDate from(2024, 1, 8);
    const QDate to(2024, 1, 17);
    f.box.dialogs.answer<ExportQuestion>(ExportRequest {from, to, 60, 10});
    // Given without a suffix; the file is read below as term.ics, so the command adds it.
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"term"_s));
    f.trigger(u"ExportCalendar"_s);
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
    QVERIFY(f.box.dialogs.warnings.isEmpty());

    // Asked with the defaults of today, the stored length and the stored week.
    const ExportQuestion question = f.box.dialogs.asked<ExportQuestion>().at(0);
    // The offered range opens on the Monday of the current week and runs to 30 June. Ninety
    // minutes is the length when none is stored.
    QCOMPARE(question.initial.from, QDate(2024, 1, 8));
    QCOMPARE(question.initial.to, QDate(2024, 6, 30));
    QCOMPARE(question.initial.lengthMinutes, 90);
    QCOMPARE(question.initial.reminderMinutes, 0);
    QCOMPARE(question.anchor.monday, QDate(2024, 1, 8));
    // The check is a function the question carries, so it is tested for being set before it is
    // called. It returns an empty text for a good range and a message when the ends are swapped.
    QVERIFY(question.rangeProblem);
    QVERIFY(question.rangeProblem(from, to).isEmpty());
    QVERIFY(!question.rangeProblem(to, from).isEmpty());
    QCOMPARE(f.box.dialogs.saveRequests.at(0).filter, u"Календарь|*.ics"_s);
    QCOMPARE(f.box.dialogs.saveRequests.at(0).initialPath, u"zlv.ics"_s);

    const QList<ParsedEvent> events = readEvents(f.box.read(u"term.ics"_s));
    const Schedule schedule = Schedule::fromValues(test::sampleTimetable());
    // 27 lessons in the denominator week of 8 January, 13 on Monday to Wednesday
    // of the numerator week after.
    const int expected = 40;
    QCOMPARE(lessonsBetween(from, to, schedule, {from, 2}), expected);
    // Without the anchor the week of 8 January would be a numerator one. The sample's two weeks
    // differ enough for the count to change, so an export that ignored the stored week could not
    // pass.
    QVERIFY(expected != lessonsBetween(from, to, schedule, {})); // the stored week tells
    QCOMPARE(events.size(), expected);
    QCOMPARE(
        f.status(), u"Календарь сохранён (занятий: %1): %2"_s.arg(expected).arg(f.box.path(u"term.ics"_s)));
    for (const ParsedEvent &event : events) {
        QVERIFY(event.start.date() >= from && event.start.date() <= to);
        // The hour asked for in the dialog, not the 90 minutes it was opened with.
        QCOMPARE(event.start.secsTo(event.end), 60 * 60);
        QVERIFY(event.alarm);
    }
    // The new key lands at the end because the stored text ends inside the extras section; all
    // before it is unchanged.
    QCOMPARE(f.box.read(u"zlv1.ini"_s), stored + "length=60\r\n");

    // The same length again is no change and is not written.
    f.box.dialogs.answer<ExportQuestion>(ExportRequest {from, to, 60, 0});
    // This time the name has its suffix, and it must not be doubled. The file from the first
    // export is already there and is written over.
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"term.ics"_s));
    f.trigger(u"ExportCalendar"_s);
    QCOMPARE(f.box.dialogs.asked<ExportQuestion>().at(1).initial.lengthMinutes, 60);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), stored + "length=60\r\n");
    // A reminder of 0 gives events without an alarm, which also shows that the file really was
    // rewritten.
    QVERIFY(!readEvents(f.box.read(u"term.ics"_s)).constFirst().alarm);
}

void ServiceMenuTest::exportCalendar_unreadStartTimes_endWithOneWarning()
{
    Fixture f; // start times "v217" .. "v222"
    f.box.dialogs.answer<ExportQuestion>(ExportRequest {QDate(2024, 1, 8), QDate(2024, 1, 13), 90, 0});
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"term.ics"_s));
    f.trigger(u"ExportCalendar"_s);

    QVERIFY(f.box.dialogs.errors.isEmpty());
    QCOMPARE(f.box.dialogs.warnings.size(), 1);
    // One warning covers all the unread times, so the first and the last of them must both be in
    // it.
    for (const char16_t *text : {u"v217", u"v222"})
        QVERIFY2(f.box.dialogs.warnings[0].contains(QString::fromUtf16(text)),
            qPrintable(f.box.dialogs.warnings[0]));
    // The file is still written, as a calendar with no events. Its opening is checked because the
    // event list would be empty for an unreadable file too.
    QVERIFY(f.box.read(u"term.ics"_s).startsWith("BEGIN:VCALENDAR"));
    QVERIFY(readEvents(f.box.read(u"term.ics"_s)).isEmpty());
}

// Covers both places to back out: the export dialog, after which no file name is asked for, and
// the save dialog, which gives an empty name.
void ServiceMenuTest::exportCalendar_cancelled_writesNothing()
{
    Fixture f;
    const QByteArray settings = f.box.read(u"zlv1.ini"_s);
    f.box.dialogs.answer<ExportQuestion>(std::nullopt);
    f.trigger(u"ExportCalendar"_s);
    QVERIFY(f.box.dialogs.saveRequests.isEmpty());

    f.box.dialogs.answer<ExportQuestion>(ExportRequest {QDate(2024, 1, 8), QDate(2024, 1, 13), 90, 0});
    f.box.dialogs.saveAnswers.enqueue(QString());
    f.trigger(u"ExportCalendar"_s);
    QCOMPARE(f.box.dialogs.saveRequests.size(), 1);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), settings);
    // The folder listing catches a file left under any name, not only the expected one.
    QCOMPARE(QDir(f.box.path(QString())).entryList(QDir::Files), QStringList({u"zlv.zlv"_s, u"zlv1.ini"_s}));
}

void ServiceMenuTest::printAndPdf_paintTheSheet()
{
    Fixture f(QByteArray(), test::sampleScheduleFile());
    // The preview paints its pages into a PDF.
    f.box.dialogs.answer<PrintPreviewQuestion>(Shown {});
    // Runs while the question is being asked, in the place of the preview window. Printing to PDF
    // needs no real printer, and the page layout is set before painting starts because the sheet
    // is laid out on it.
    f.box.dialogs.onAsk<PrintPreviewQuestion>([&f](const PrintPreviewQuestion &question) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.box.path(u"preview.pdf"_s));
        printer.setPageLayout(question.page);
        question.paint(&printer);
    });
    f.trigger(u"PrintTimetable"_s);
    QCOMPARE(f.box.dialogs.asked<PrintPreviewQuestion>().size(), 1);
    QVERIFY(isPdf(f.box.read(u"preview.pdf"_s)));

    // The name has a space and no suffix; both must come through as "both weeks.pdf".
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"both weeks"_s));
    f.trigger(u"SavePdf"_s);
    QCOMPARE(f.box.dialogs.saveRequests.at(0).filter, u"PDF|*.pdf"_s);
    QCOMPARE(f.box.dialogs.saveRequests.at(0).initialPath, u"zlv.pdf"_s);
    QVERIFY(isPdf(f.box.read(u"both weeks.pdf"_s)));
    QCOMPARE(f.status(), u"PDF сохранён: "_s + f.box.path(u"both weeks.pdf"_s));
    QVERIFY(f.box.dialogs.errors.isEmpty());
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ServiceMenuTest::commands_failure_showsTheStandardErrorBox_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("scheduleGone"); // else the file chosen cannot be written

    QTest::newRow("export, schedule file gone") << u"ExportCalendar"_s << true;
    QTest::newRow("export, unwritable file") << u"ExportCalendar"_s << false;
    QTest::newRow("PDF, schedule file gone") << u"SavePdf"_s << true;
    QTest::newRow("PDF, unwritable file") << u"SavePdf"_s << false;
    // Printing asks for no file, so it has no row for an unwritable one.
    QTest::newRow("print, schedule file gone") << u"PrintTimetable"_s << true;
}

void ServiceMenuTest::commands_failure_showsTheStandardErrorBox()
{
    QFETCH(QString, command);
    QFETCH(bool, scheduleGone);

    Fixture f(QByteArray(), test::sampleScheduleFile());
    f.box.write(u"plain"_s, "x");
    // Removed only after the fixture has built the window, so the schedule was loaded and it is
    // the command that meets the loss.
    if (scheduleGone)
        QVERIFY(QFile::remove(f.box.path(u"zlv.zlv"_s)));
    // Both answers are queued for each row, though a command may use one or none of them; an
    // answer left over does no harm.
    f.box.dialogs.answer<ExportQuestion>(ExportRequest {QDate(2024, 1, 8), QDate(2024, 1, 13), 90, 0});
    f.box.dialogs.saveAnswers.enqueue(
        scheduleGone ? f.box.path(u"out.file"_s) : f.box.path(u"plain/out.file"_s));
    f.trigger(command);

    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QCOMPARE(f.status(), u"текущий файл: zlv.zlv"_s); // nothing was saved
    QCOMPARE(f.box.dialogs.asked<PrintPreviewQuestion>().size(), 0);
    QVERIFY(!QFileInfo::exists(f.box.path(u"out.file"_s)));
    // The window goes on: Today still answers.
    f.click(u"Button8"_s);
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
}

void ServiceMenuTest::exports_refuseTheProgramsOwnFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // in the sandbox
    QTest::addColumn<QString>("what");

    QTest::newRow("export over the schedule file")
        << u"ExportCalendar"_s << u"zlv.zlv"_s << u"файл расписания, открытый в программе"_s;
    QTest::newRow("PDF over the schedule file")
        << u"SavePdf"_s << u"zlv.zlv"_s << u"файл расписания, открытый в программе"_s;
    QTest::newRow("export over the settings file")
        << u"ExportCalendar"_s << u"zlv1.ini"_s << u"файл настроек программы"_s;
    QTest::newRow("PDF over a link to the settings file")
        << u"SavePdf"_s << u"link.pdf"_s << u"ссылка на файл настроек программы"_s;
}

// After a refusal both files must hold the same bytes as before, so they are read first and
// compared at the end.
void ServiceMenuTest::exports_refuseTheProgramsOwnFiles()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, what);

    Fixture f("[options]\r\npar=6\r\n", test::sampleScheduleFile());
    // The target looks like an ordinary PDF name, so comparing names alone would let it through;
    // the link has to be followed to the settings file.
    QVERIFY(QFile::link(f.box.settingsPath(), f.box.path(u"link.pdf"_s)));
    const QByteArray schedule = f.box.read(u"zlv.zlv"_s);
    const QByteArray settings = f.box.read(u"zlv1.ini"_s);
    f.box.dialogs.answer<ExportQuestion>(ExportRequest {QDate(2024, 1, 8), QDate(2024, 1, 13), 90, 0});
    f.box.dialogs.saveAnswers.enqueue(f.box.path(target));
    f.trigger(command);

    QCOMPARE(f.box.dialogs.errors.size(), 1);
    // The message must name the path as it was chosen, in quotes, and say what the file is.
    QVERIFY2(f.box.dialogs.errors[0].contains(u"«"_s + f.box.path(target) + u"»"_s)
            && f.box.dialogs.errors[0].contains(what),
        qPrintable(f.box.dialogs.errors[0]));
    QCOMPARE(f.box.read(u"zlv.zlv"_s), schedule);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), settings);
    // The link must still be a link: writing a new file in its place would spare the settings and
    // yet destroy it.
    QVERIFY(QFileInfo(f.box.path(u"link.pdf"_s)).isSymLink());
}

void ServiceMenuTest::termCommands_storeTheChoice_andTodayFollowsIt()
{
    // Wednesday 10 January 2024 lies outside the stored term of 2027.
    Fixture f(test::termSettingsFile());
    // Builds a new reader on each call, so each check sees what is stored at that moment.
    const auto settings = [&f] { return ProgramSettings(f.box.settings); };
    QCOMPARE(f.text(u"Label36"_s), u"Каникулы"_s);

    auto *follow = test::child<QAction>(f.window.get(), u"FollowTerm"_s);
    QVERIFY(follow->isChecked());
    // One trigger turns the mark, the stored setting and the view together. The day becomes a
    // plain Wednesday without a click on Today.
    f.trigger(u"FollowTerm"_s);
    QVERIFY(!follow->isChecked());
    QVERIFY(!settings().followsTerm());
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
    f.trigger(u"FollowTerm"_s);
    QVERIFY(settings().followsTerm());
    QCOMPARE(f.text(u"Label36"_s), u"Каникулы"_s);

    f.box.dialogs.answer<TermQuestion>(TermDates {});
    f.trigger(u"TermDates"_s);
    QCOMPARE(f.box.dialogs.asked<TermQuestion>().constFirst().current.first, QDate(2027, 9, 1));
    QVERIFY(!settings().termDates().isSet());
    // Following the term is still on, but with no term dates set there are no holidays outside it,
    // and the stored moved days are all in 2027.
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);

    // The dialog gets every stored entry; what it keeps is written as all 30.
    StoredReplacement holiday;
    holiday.readable = true;
    holiday.replacement = {QDate(2024, 1, 10), Replacement::DayOff, 1};
    f.box.dialogs.answer<ReplacementsQuestion>(QList<StoredReplacement> {holiday});
    f.trigger(u"TermReplacements"_s);
    // The list has a fixed 30 places, used or not. Place 1, counted from 0, is the moved Saturday.
    QCOMPARE(f.box.dialogs.asked<ReplacementsQuestion>().constFirst().stored.size(), 30);
    QCOMPARE(f.box.dialogs.asked<ReplacementsQuestion>().constFirst().stored[1].dateText, u"2027-11-06"_s);
    const QList<StoredReplacement> stored = settings().storedReplacements();
    QCOMPARE(stored[0].replacement, holiday.replacement);
    // The dialog's answer replaces the whole list: one entry came back, so the other 29 places are
    // cleared, the 2027 entries among them, and still read as valid.
    for (int i = 1; i < 30; ++i)
        QVERIFY(stored[i].readable && stored[i].replacement.isEmpty());
    const QByteArray file = f.box.read(u"zlv1.ini"_s);
    // Keys count from 1, so place 0 is written as data-1. A day off is stored as day 7.
    QVERIFY(file.contains("data-1=10.01.2024\r\nday-1=7\r\ncz-1=1\r\n"));
    // An empty place is written in full too, with the date 30.12.1899 and zeros, and reads back as
    // empty.
    QVERIFY(file.contains("data-30=30.12.1899\r\nday-30=0\r\ncz-30=0\r\n"));
    QCOMPARE(f.text(u"Label36"_s), u"Выходной!!!"_s);
    QCOMPARE(f.text(u"ReplacementLine"_s), u"Выходной по календарю переносов и праздников"_s);

    f.box.dialogs.answer<ReplacementsQuestion>(std::nullopt);
    f.trigger(u"TermReplacements"_s);
    // Cancelling must leave the same bytes, not just the same entries.
    QCOMPARE(f.box.read(u"zlv1.ini"_s), file);

    // The export offers the term.
    f.box.dialogs.answer<TermQuestion>(TermDates {QDate(2024, 1, 9), QDate(2024, 5, 31)});
    f.trigger(u"TermDates"_s);
    f.box.dialogs.answer<ExportQuestion>(std::nullopt);
    f.trigger(u"ExportCalendar"_s);
    // The term's own ends are offered. Without it the range would open on Monday the 8th and run
    // to 30 June, so both dates tell the two rules apart.
    QCOMPARE(f.box.dialogs.asked<ExportQuestion>().constFirst().initial.from, QDate(2024, 1, 9));
    QCOMPARE(f.box.dialogs.asked<ExportQuestion>().constFirst().initial.to, QDate(2024, 5, 31));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

// Supplies main() with an application object, which widgets need before they are built. The test
// class is declared in this .cpp, so its generated .moc is included after it.
QTEST_MAIN(ServiceMenuTest)
#include "tst_servicemenu.moc"
