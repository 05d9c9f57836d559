// SPDX-License-Identifier: GPL-3.0-or-later
// The parts beside the main window, each on its own with the sandbox: now and
// next on today, the "Сервис" commands, the tray presence.

#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/sampletimetable.h"
#include "ui/lessonlength/lessonlengthdialog.h"
#include "ui/main/servicemenu.h"
#include "ui/main/todaytracker.h"
#include "ui/main/traypresence.h"
#include "ui/paritydialog/paritydialog.h"
#include "ui/termdialog/termdialog.h"
#include "ui/widgets/panelstatusbar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Runs today's tracker, the service menu and the tray presence without a main window, each over a
// fresh sandbox of clock, settings, dialogs and notifier. A test first sets the sandbox's clock,
// settings or queued answers, then calls the part or triggers its action, and reads the result
// from signal spies, from the stored settings or from the fakes. The tracker tests share one
// Wednesday and one written schedule, so the date and the parity here must stay in step with
// wednesdayPhysics().
const QDate kWednesday(2024, 1, 10);
// Computed with an empty anchor rather than written out, so the lesson lands in the type of week
// the date has; the other type is 3 - kParity.
const int kParity = parityOn(kWednesday, {});

// Wednesday's lesson 2, "Физика" at 10:10, in this week's parity.
ScheduleValues wednesdayPhysics()
{
    ScheduleValues values;
    // Lessons count from 1 and the array from 0: lesson 2 takes starts[1], 10:10. The array needs
    // one entry for each of the LessonCount lessons.
    const QString starts[] = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)] = starts[lesson - 1];
    test::setLesson(values, kParity, 3, 2, {u"Физика"_s, u"лекция"_s, u"418"_s});
    return values;
}

// The tracker on Wednesday's physics, the window showing a weekday in a week type (0: the day off).
struct TrackerFixture
{
    test::Sandbox box;
    std::optional<DayPlan> shown;
    // Declared after box and shown, which it uses, so it is built after them and destroyed before
    // them. The callback holds this, so a fixture must stay where it was built.
    TodayTracker tracker {box.services(),
        [this] {
            // Points into shown, so the plan is good only until the next show(); null stands for
            // the day off.
            return ShownDay {shown ? &*shown : nullptr, LessonCount};
        },
        nullptr};

    explicit TrackerFixture(const QTime &at = QTime(10, 30))
    {
        box.time.set(QDateTime(kWednesday, at));
        // The file is written before it is opened, and opened before show(), which plans from the
        // loaded schedule.
        schedulefile::write(box.path(u"zlv.zlv"_s), wednesdayPhysics());
        box.timetable.open(box.path(u"zlv.zlv"_s));
        show(3, kParity);
    }
    void show(int weekday, int parity)
    {
        shown.reset();
        if (weekday == 0)
            return;
        // The weekday of this week, or of the week after in the other type.
        const QDate date = kWednesday.addDays(weekday - 3 + (parity == kParity ? 0 : 7));
        // Weekday 4 in kParity gives 11 January. Weekday 3 in the other type gives 17 January: a
        // Wednesday too, but not today.
        shown = planFor(date, box.timetable.schedule(), LessonCount, StudyCalendar {});
    }
};

} // namespace

class MainPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void tracker_marksTodaysLessonOnly_data();
    void tracker_marksTodaysLessonOnly();
    void tracker_actsOnceAMinute();
    void tracker_reminderNoServiceTookGoesBack();

    void service_buildsItsCommandsIntoTheMenu();
    void service_tellsWhatChanged();

    void tray_withoutNotificationArea_minimisesTheWindows();
};

void MainPartsTest::tracker_marksTodaysLessonOnly_data()
{
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("marked");
    QTest::newRow("today in its week's parity") << 3 << kParity << 2;
    QTest::newRow("another day") << 4 << kParity << 0;
    QTest::newRow("the other parity") << 3 << 3 - kParity << 0;
    QTest::newRow("the day off shown") << 0 << kParity << 0;
}

void MainPartsTest::tracker_marksTodaysLessonOnly()
{
    QFETCH(int, weekday);
    QFETCH(int, parity);
    QFETCH(int, marked);
    // The clock stays at 10:30, after the lesson's start at 10:10, so the rows differ just in the
    // day shown.
    TrackerFixture f;
    f.show(weekday, parity);
    QSignalSpy spy(&f.tracker, &TodayTracker::lessonMarked);
    f.tracker.markLesson();
    // One signal comes even when there is nothing to mark; its 0 then says so.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), marked);
}

void MainPartsTest::tracker_actsOnceAMinute()
{
    TrackerFixture f;
    QSignalSpy hints(&f.tracker, &TodayTracker::hintChanged);
    f.tracker.tick(f.box.time.now());
    // 59 seconds on but still 10:30, so this tick must add no hint.
    f.box.time.set(QDateTime(kWednesday, QTime(10, 30, 59)));
    f.tracker.tick(f.box.time.now());
    QCOMPARE(hints.count(), 1);
    QVERIFY(hints.at(0).at(0).toString().contains(u"Сейчас: 2. Физика, ауд. 418"_s));
    QCOMPARE(f.tracker.hint(), hints.at(0).at(0).toString());

    f.box.time.set(QDateTime(kWednesday, QTime(11, 40)));
    f.tracker.tick(f.box.time.now());
    QCOMPARE(hints.count(), 2);
    QVERIFY(!hints.at(1).at(0).toString().contains(u"Физика"_s));
}

void MainPartsTest::tracker_reminderNoServiceTookGoesBack()
{
    TrackerFixture f(QTime(10, 3));
    // Stored before the first tick, which reads it and reports it. At 10:03 the lesson is 7
    // minutes off, within the 10.
    ProgramSettings(f.box.settings).setReminderMinutes(10);
    f.box.notifier.serviceAnswers = false;
    QSignalSpy read(&f.tracker, &TodayTracker::reminderMinutesRead);
    QSignalSpy notShown(&f.tracker, &TodayTracker::reminderNotShown);
    f.tracker.tick(f.box.time.now());
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0).at(0).toInt(), 10);
    QCOMPARE(f.box.notifier.sent.size(), 1);
    // The refusal may come through the event loop, so this waits for it instead of comparing at
    // once.
    QTRY_COMPARE(notShown.count(), 1);
    QCOMPARE(notShown.at(0).at(0).toString(), f.box.notifier.sent.at(0).summary);
    QCOMPARE(notShown.at(0).at(2).toDateTime(), QDateTime(kWednesday, QTime(10, 10))); // the lesson's start
    // Announced once: the next minute brings no second one.
    f.box.time.set(QDateTime(kWednesday, QTime(10, 4)));
    // At 10:04 the lesson is still within the ten minutes, so it is the memory of the first
    // announcement that holds back a second, even though no service showed it.
    f.tracker.tick(f.box.time.now());
    QCOMPARE(f.box.notifier.sent.size(), 1);
}

void MainPartsTest::service_buildsItsCommandsIntoTheMenu()
{
    test::Sandbox box;
    QWidget window;
    QMenu service(&window);
    // An entry already in the menu: the commands must be added after it.
    service.addAction(u"до"_s)->setObjectName(u"Before"_s);
    const ServiceMenu commands({box.services(), &window, {}, nullptr}, &service);

    QStringList names;
    for (const QAction *action : service.actions())
        names << (action->isSeparator() ? u"-"_s : action->objectName());
    QCOMPARE(names,
        QStringList({u"Before"_s, u"ExportCalendar"_s, u"PrintTimetable"_s, u"SavePdf"_s, u"WeekType"_s,
            u"TermReplacements"_s, u"TermDates"_s, u"DateChanges"_s, u"HomeworkList"_s, u"ImportCalendar"_s,
            u"SyncCalendar"_s, u"FollowTerm"_s, u"-"_s, u"RemindMenu"_s, u"LessonLengthItem"_s, u"-"_s,
            u"Autostart"_s}));
}

void MainPartsTest::service_tellsWhatChanged()
{
    test::Sandbox box;
    QWidget window;
    QMenu service(&window);
    ServiceMenu commands({box.services(), &window, {}, nullptr}, &service);
    QSignalSpy rule(&commands.events(), &ServiceEvents::weekRuleChanged);
    QSignalSpy length(&commands.events(), &ServiceEvents::lessonLengthChanged);
    QSignalSpy remind(&commands.events(), &ServiceEvents::reminderChanged);
    QSignalSpy term(&commands.events(), &ServiceEvents::termChanged);

    // Answers are taken in the order queued: the first trigger meets the cancelled question, the
    // second the anchor. One signal after two triggers shows that cancelling reports nothing.
    box.dialogs.answer<WeekTypeQuestion>(std::nullopt);
    box.dialogs.answer<WeekTypeQuestion>(WeekAnchor {kWednesday, 2});
    test::trigger(&window, u"WeekType"_s); // cancelled
    test::trigger(&window, u"WeekType"_s);
    QCOMPARE(rule.count(), 1);
    // The anchor is given as Wednesday the 10th and read back as its week's Monday, the 8th.
    QCOMPARE(ProgramSettings(box.settings).weekAnchor().monday, kWednesday.addDays(-2));

    box.dialogs.answer<LessonLengthQuestion>(50);
    test::trigger(&window, u"LessonLengthItem"_s);
    QCOMPARE(length.count(), 1);
    QCOMPARE(ProgramSettings(box.settings).lessonLength(), 50);

    test::trigger(&window, u"Remind15"_s);
    QCOMPARE(remind.count(), 1);
    QCOMPARE(ProgramSettings(box.settings).reminderMinutes(), 15);
    QVERIFY(test::child<QAction>(&window, u"Remind15"_s)->isChecked());

    // This switch gives the one termChanged counted below; the cancelled term question must not
    // add another.
    test::trigger(&window, u"FollowTerm"_s);
    box.dialogs.answer<TermQuestion>(std::nullopt);
    test::trigger(&window, u"TermDates"_s); // cancelled
    QCOMPARE(term.count(), 1);
    QVERIFY(!ProgramSettings(box.settings).followsTerm());
    QVERIFY(box.dialogs.errors.isEmpty());
}

void MainPartsTest::tray_withoutNotificationArea_minimisesTheWindows()
{
    // Where a notification area exists the calls below could make an icon, so the fallback cannot
    // be tested there.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("a notification area answers here");
    test::Sandbox box;
    QMainWindow window;
    QWidget editor;
    TrayPresence tray(box.services(), &window, [] { return u"Расписание"_s; });
    ExistingWindows windows(&editor, nullptr, nullptr);
    tray.setSecondaryWindows(&windows);
    window.show();
    editor.show();

    tray.minimize();
    QVERIFY(window.isMinimized());
    tray.minimizeToTray();
    QVERIFY(editor.isMinimized());
    // With no icon to carry them, the hint and the balloon must pass quietly and must not create
    // one.
    tray.setHint(u"Сейчас: 1. Физика"_s);
    tray.showBalloon(u"Через 5 минут: Физика"_s, QString(), box.time.now().addSecs(300));
    QVERIFY(!window.findChild<QSystemTrayIcon *>());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(MainPartsTest)
#include "tst_mainparts.moc"
