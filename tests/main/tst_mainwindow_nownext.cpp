// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson in progress, the tray icon's hint and the reminders, through the
// main window with a clock the test sets.

#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/mainwindowfixture.h"
#include "support/sampletimetable.h"
#include "support/trayhost.h"
#include "ui/lessonlength/lessonlengthdialog.h"
#include "ui/widgets/analogclock.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Runs the main window against a made-up week and a clock the test sets, and checks what the
// window says about the current and the coming lesson. The fixture writes the timetable file
// first, then a test stores its settings, starts the window at a chosen moment and moves time on
// by setting the clock and firing a timer by hand. Results are read back from painted number
// panels, the tray icon's hint, the notifications recorded by the box and the balloon on the
// screen. The tray parts need a real notification area, so a tray host is started before the first
// test.
const QDate kWednesday(2024, 1, 10);
const QDate kThursday = kWednesday.addDays(1);
const QDate kSunday(2024, 1, 14);
// Worked out from the date and not written as 1 or 2, so the data stays in step with the parity
// rule. The other week's parity is 3 - kParity: 1 gives 2 and 2 gives 1.
const int kParity = parityOn(kWednesday, {}); // the week of all three

// Number panels and their labels by lesson.
constexpr int kNumberPanels[] = {2, 4, 3, 5, 18, 19};
// Both arrays are indexed by lesson - 1, and their numbers do not follow lesson order: lesson 3
// has Panel3 but Label2.
constexpr int kNumberLabels[] = {1, 3, 2, 4, 5, 6};

// Wednesday of this week: lessons 1 to 3 and a late lesson 6 that runs past
// midnight; Thursday: lesson 1; the other week's Wednesday is full.
ScheduleValues timetable()
{
    // Blank cells hold "-", so a lesson counts as present only where something else is put. The
    // late start of lesson 6 matters: 23:30 plus the default 90 minutes ends at 1:00 the next day.
    ScheduleValues values;
    const QString startTimes[] = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"23:30"_s};
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        values[startTimeValueIndex(lesson)] = startTimes[lesson - 1];
        for (int parity = 1; parity <= ParityCount; ++parity)
            for (int day = 1; day <= DayCount; ++day)
                for (Field field : {Field::Subject, Field::Kind, Field::Room})
                    values[lessonValueIndex(parity, day, lesson, field)] = u"-"_s;
        // Has to come after the blanking loop above, which also covers this cell and would wipe
        // the text. Filling the other week's Wednesday makes a mix-up of parities show as a wrong
        // subject or a wrong mark.
        for (Field field : {Field::Subject, Field::Kind, Field::Room})
            values[lessonValueIndex(3 - kParity, 3, lesson, field)] = u"Другая неделя"_s;
    }
    // Captures values by reference and fills this week's parity only; days count from Monday as 1,
    // so 3 is Wednesday and 4 is Thursday.
    const auto put
        = [&](int day, int lesson, const QString &subject, const QString &kind, const QString &room) {
              test::setLesson(values, kParity, day, lesson, {subject, kind, room});
          };
    put(3, 1, u"Математика"_s, u"лекция"_s, u"101"_s);
    put(3, 2, u"Физика"_s, u"лекция"_s, u"418"_s);
    put(3, 3, u"Английский язык"_s, u"-"_s, u"214"_s);
    put(3, 6, u"Астрономия"_s, u"практика"_s, u"5"_s);
    put(4, 1, u"Химия"_s, u"лаб."_s, u"5"_s);
    return values;
}

// The timetable file is written in the constructor, but the window is made only in start().
// Between the two a test can still change settings or replace the file, and the window then starts
// with them.
struct Fixture : test::MainWindowFixture
{
    Fixture()
        : MainWindowFixture(QDateTime(), std::nullopt)
    {
        schedulefile::write(box.path(u"zlv.zlv"_s), timetable());
    }
    ProgramSettings settings() const { return ProgramSettings(box.settings); }
    TForm1 &start(const QDateTime &at)
    {
        // The clock is set before the window starts, because the window takes its first day and
        // mark from it.
        box.time.set(at);
        return MainWindowFixture::start();
    }
    // The clock moves on and the one-second timer ticks.
    void tick(const QDateTime &at)
    {
        // Time first, then the timeout: the slot run by the timer reads the clock, so the other
        // order would handle the old moment.
        box.time.set(at);
        timeout(u"Timer1"_s);
    }
    // The clock moves on and the minute tick comes.
    void minuteTick(const QDateTime &at)
    {
        box.time.set(at);
        timeout(u"MinuteTick"_s);
    }
    // Wednesday in a parity picked by hand.
    void showWednesday(int parity) const
    {
        // The radio button picks the week and Button4 the Wednesday in it.
        click(parity == 1 ? u"RadioButton1"_s : u"RadioButton2"_s);
        click(u"Button4"_s);
    }
    // The lesson whose number panel is marked, 0 for none, -1 for more than one.
    int marked() const
    {
        int found = 0;
        for (int lesson = 1; lesson <= LessonCount; ++lesson) {
            auto *panel = child<QFrame>(u"Panel"_s + QString::number(kNumberPanels[lesson - 1]));
            auto *number = child<QLabel>(u"Label"_s + QString::number(kNumberLabels[lesson - 1]));
            // Reads one painted pixel at the middle of the panel's width, 4 pixels from its top,
            // so the check covers what is drawn and not just a property. The label's text role
            // must agree as well, so a panel only half switched to the highlight does not count as
            // marked.
            const QColor fill = panel->grab().toImage().pixelColor(panel->width() / 2, 4);
            const bool highlighted = fill == panel->palette().color(QPalette::Highlight)
                && number->foregroundRole() == QPalette::HighlightedText;
            if (highlighted)
                found = found ? -1 : lesson;
        }
        return found;
    }
    QStringList checkedRemindItems() const
    {
        QStringList checked;
        // Collects the checked items in the order of ReminderChoices instead of stopping at the
        // first, so two items checked together would fail a comparison with a one-item list.
        for (const int minutes : ReminderChoices)
            if (const QString name = u"Remind"_s + QString::number(minutes);
                child<QAction>(name)->isChecked())
                checked << name;
        return checked;
    }
    // The icon's hint, from the tray: the icon is made when the program first goes there.
    QString hint() const
    {
        // Asking for the hint can change the window's state: with no icon yet, Button11 is clicked
        // and the program goes to the tray. Later calls find the icon and skip the click.
        if (!window->findChild<QSystemTrayIcon *>())
            click(u"Button11"_s);
        return child<QSystemTrayIcon>(u"TrayIcon1"_s)->toolTip();
    }
    QStringList summaries() const
    {
        QStringList texts;
        for (const DesktopNotification &sent : box.notifier.sent)
            texts << sent.summary;
        return texts;
    }
};

QDateTime at(const QDate &date, int hour, int minute, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

// The tray icon's message balloon on the screen, if one is.
QWidget *visibleBalloon()
{
    // QBalloonTip is a private class of Qt Widgets with no public header, so it is recognised by
    // its class name among the top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QBalloonTip") && w->isVisible())
            return w;
    return nullptr;
}

// What the balloon's labels put on the screen, as the student reads it.
QStringList balloonTexts(const QWidget *balloon)
{
    QStringList shown;
    for (const QLabel *label : balloon->findChildren<QLabel *>()) {
        // Follows QLabel's own choice: AutoText is drawn as rich text when the string looks like
        // markup. Such text is converted to plain text, so a tag taken as formatting disappears
        // from the result as it would on the screen.
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!label->text().isEmpty())
            shown << (rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
    }
    return shown;
}

} // namespace

// Most tests follow one pattern: prepare settings, start at a moment, tick, compare. The functions
// ending in _data supply rows to the test of the same name, and each row gets a new Fixture, so no
// stored setting or sent reminder carries over. Only the tray host is shared by the whole run.
class MainWindowNowNextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mark_data();
    void mark();
    void mark_movesWithTheMinutes_andAcrossMidnight();
    void hint_data();
    void hint();
    void remind_data();
    void remind();
    void remind_inTheTray_sleepsTillTheMinuteTick();
    void remindMenu_storesTheChoice_andAnnouncesWhatIsDue();
    void remind_withoutService_isQuiet();
    void remind_withoutService_balloonShowsPlainText();
    void remind_withoutService_waitsForTheTrayIcon_data();
    void remind_withoutService_waitsForTheTrayIcon();
    void lessonLength_isAskedAndStored();

private:
    test::TrayHost m_trayHost; // the hint is read off the icon in a real notification area
};

void MainWindowNowNextTest::initTestCase()
{
    QVERIFY2(m_trayHost.start(), "trayer is needed to host the notification area");
    // The notification area appears some time after its host starts, so this waits up to 10
    // seconds. If it fails here, QTest skips the tests instead of letting each fail on a missing
    // icon.
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
}

void MainWindowNowNextTest::mark_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("length"); // 0: never set
    QTest::addColumn<QString>("then"); // after Today at start
    QTest::addColumn<int>("marked");

    // The end of a lesson is exclusive. With the default 90 minutes lesson 2 runs from 10:10 to
    // 11:40, so 11:39 is marked and 11:40 is not; with 45 minutes it ends at 10:55.
    QTest::newRow("first minute") << at(kWednesday, 10, 10) << 0 << QString() << 2;
    QTest::newRow("last minute") << at(kWednesday, 11, 39) << 0 << QString() << 2;
    QTest::newRow("one minute after") << at(kWednesday, 11, 40) << 0 << QString() << 0;
    QTest::newRow("shorter lesson, last minute") << at(kWednesday, 10, 54) << 45 << QString() << 2;
    QTest::newRow("shorter lesson, over") << at(kWednesday, 10, 55) << 45 << QString() << 0;
    QTest::newRow("picked by hand") << at(kWednesday, 10, 10) << 0 << u"this week's Wednesday"_s << 2;
    QTest::newRow("other parity") << at(kWednesday, 10, 10) << 0 << u"other week's Wednesday"_s << 0;
    QTest::newRow("other day") << at(kWednesday, 10, 10) << 0 << u"Thursday"_s << 0;
    QTest::newRow("day off") << at(kSunday, 10, 10) << 0 << QString() << 0;
}

void MainWindowNowNextTest::mark()
{
    QFETCH(QDateTime, now);
    QFETCH(int, length);
    QFETCH(QString, then);
    QFETCH(int, marked);

    Fixture f;
    // Zero leaves the setting unwritten, so those rows test the default and not a stored 90.
    if (length)
        f.settings().setLessonLength(length);
    f.start(now);
    if (then == u"this week's Wednesday"_s) {
        // Goes to Thursday first, so that Wednesday is really picked by hand and not simply left
        // from the start.
        f.click(u"Button5"_s);
        f.showWednesday(kParity);
    } else if (then == u"other week's Wednesday"_s) {
        f.showWednesday(3 - kParity);
    } else if (then == u"Thursday"_s) {
        f.click(u"Button5"_s);
    }
    // The tick comes after the day is picked: it must neither lose a right mark nor put one on a
    // day that is not today.
    f.tick(now.addSecs(1));
    QCOMPARE(f.marked(), marked);
}

void MainWindowNowNextTest::mark_movesWithTheMinutes_andAcrossMidnight()
{
    Fixture f;
    f.start(at(kWednesday, 10, 9, 59));
    // No tick has run yet, so this reads the mark set at start, one second before lesson 2 begins.
    QCOMPARE(f.marked(), 0);
    f.tick(at(kWednesday, 10, 10));
    QCOMPARE(f.marked(), 2);
    f.tick(at(kWednesday, 11, 40));
    QCOMPARE(f.marked(), 0);
    f.tick(at(kWednesday, 23, 59));
    QCOMPARE(f.marked(), 6);

    // Lesson 6 runs on, but the grid shows Wednesday and it is Thursday now.
    const QString dateLabel = f.child<QLabel>(u"Label21"_s)->text();
    f.tick(at(kThursday, 0, 0));
    QCOMPARE(f.marked(), 0);
    // Thursday's first lesson starts now, yet the grid still shows Wednesday. The mark needs the
    // shown day to be today, and midnight does not move the grid by itself; Button8, Today, does,
    // and then lesson 1 is marked.
    f.tick(at(kThursday, 8, 30));
    QCOMPARE(f.marked(), 0);
    QCOMPARE(f.child<QLabel>(u"Label21"_s)->text(), dateLabel);
    f.click(u"Button8"_s);
    QCOMPARE(f.marked(), 1);
}

void MainWindowNowNextTest::hint_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("after"); // the lines after "Расписание" and the week's type

    // The expected end times come from the default length: 10:10 plus 90 minutes is 11:40, and
    // 23:30 plus 90 minutes is 1:00, past midnight.
    QTest::newRow("on, and next") << at(kWednesday, 10, 30)
                                  << QStringList {u"Сейчас: 2. Физика, ауд. 418, до 11:40"_s,
                                         u"Далее: 3. Английский язык в 11:50, ауд. 214"_s};
    QTest::newRow("next") << at(kWednesday, 8, 0) << QStringList {u"Далее: 1. Математика в 8:30, ауд. 101"_s};
    QTest::newRow("the last on") << at(kWednesday, 23,
        45) << QStringList {u"Сейчас: 6. Астрономия, ауд. 5, до 1:00"_s, u"Сегодня занятий больше нет"_s};
    QTest::newRow("a Sunday") << at(kSunday, 10, 0) << QStringList {u"Сегодня выходной"_s};
}

void MainWindowNowNextTest::hint()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, after);

    Fixture f;
    f.start(now);
    f.tick(now.addSecs(1));
    const QStringList lines = QStringList {u"Расписание"_s, QString::fromUtf16(parityWord(kParity))} + after;
    // Compares the whole hint, so an extra or missing line fails too. This first call also makes
    // the icon, which the check below reuses.
    QCOMPARE(f.hint(), lines.join(u'\n'));

    // A minute later it says what is true then.
    if (now.time() == QTime(8, 0)) {
        f.tick(at(kWednesday, 8, 30));
        // Section 2 is the third line, after the title and the week's type. At 8:30 the lesson
        // announced as next has become the current one.
        QCOMPARE(f.hint().section(u'\n', 2, 2), u"Сейчас: 1. Математика, ауд. 101, до 10:00"_s);
    }
}

void MainWindowNowNextTest::remind_data()
{
    QTest::addColumn<int>("minutesBefore");
    QTest::addColumn<QDateTime>("startedAt");
    QTest::addColumn<QStringList>("summaries");
    QTest::addColumn<QString>("body");

    // Seconds do not shorten the count. The first tick comes one second after the start, at
    // 10:05:01, and the text still says 5 minutes; at 10:07:31 it says 3, which is 10:10 less
    // 10:07.
    QTest::newRow("at the reminder time")
        << 5 << at(kWednesday, 10, 5) << QStringList {u"Через 5 минут: Физика"_s}
        << u"2-я пара в 10:10, лекция, ауд. 418"_s;
    QTest::newRow("started late") << 5 << at(kWednesday, 10, 7, 30)
                                  << QStringList {u"Через 3 минуты: Физика"_s}
                                  << u"2-я пара в 10:10, лекция, ауд. 418"_s;
    QTest::newRow("started after the start") << 5 << at(kWednesday, 10, 10) << QStringList {} << QString();
    QTest::newRow("off") << 0 << at(kWednesday, 10, 5) << QStringList {} << QString();
    // Lesson 3 has "-" for its kind, and the body must leave that part out instead of showing the
    // dash. The moment is 11:50 less 15 minutes.
    QTest::newRow("no kind") << 15 << at(kWednesday, 11, 35)
                             << QStringList {u"Через 15 минут: Английский язык"_s}
                             << u"3-я пара в 11:50, ауд. 214"_s;
}

void MainWindowNowNextTest::remind()
{
    QFETCH(int, minutesBefore);
    QFETCH(QDateTime, startedAt);
    QFETCH(QStringList, summaries);
    QFETCH(QString, body);

    Fixture f;
    if (minutesBefore)
        f.settings().setReminderMinutes(minutesBefore);
    f.start(startedAt);
    QVERIFY(f.box.notifier.sent.isEmpty()); // not before the first tick
    // Three ticks a minute apart, in the first rows all before the lesson begins, show that one
    // lesson is announced once and not again on each tick.
    f.tick(startedAt.addSecs(1));
    f.tick(startedAt.addSecs(61));
    f.tick(startedAt.addSecs(121));
    QCOMPARE(f.summaries(), summaries);
    if (!summaries.isEmpty())
        QCOMPARE(f.box.notifier.sent[0].body, body);
    // The notifier's answer may arrive later through the event loop, so it is waited for; there
    // must be one for each reminder sent.
    QTRY_COMPARE(f.box.notifier.told.size(), summaries.size());
    QCOMPARE(f.box.dialogs.errors, QStringList {});
}

void MainWindowNowNextTest::remind_inTheTray_sleepsTillTheMinuteTick()
{
    Fixture f;
    f.settings().setReminderMinutes(15);
    // The window has to be shown, or the wait for it to be hidden below would pass without going
    // to the tray.
    f.start(at(kWednesday, 23, 0)).show();
    auto *clockTick = f.child<QTimer>(u"Timer1"_s);
    auto *minuteTick = f.child<QTimer>(u"MinuteTick"_s);
    QVERIFY(clockTick->isActive());
    f.click(u"Button11"_s);
    QTRY_VERIFY(f.window->isHidden());
    QVERIFY(!clockTick->isActive());

    // The tick that comes a moment before the turn is armed for the rest of it.
    f.minuteTick(at(kThursday, 8, 14, 59).addMSecs(750));
    QVERIFY(f.summaries().isEmpty());
    QVERIFY(minuteTick->isActive());
    // From 8:14:59.750 to the turn of the minute is 250 ms, and 5 ms more puts the timeout just
    // after it. At 8:15:00.000 the same sum gives a full minute, 60000 + 5.
    QCOMPARE(minuteTick->interval(), 250 + 5);
    // Clears the count of earlier reads, so that the next check sees those of a single tick.
    f.box.settings.asked = 0;
    f.minuteTick(at(kThursday, 8, 15));
    QCOMPARE(f.box.settings.asked, 1); // the settings read once for the tick that acts
    QCOMPARE(f.summaries(), QStringList {u"Через 15 минут: Химия"_s});
    QCOMPARE(f.box.notifier.sent[0].body, u"1-я пара в 8:30, лаб., ауд. 5"_s);
    QCOMPARE(minuteTick->interval(), 60000 + 5);
    // The date label stays as the student left it; the reminder follows the real date.
    QCOMPARE(f.child<QLabel>(u"Label21"_s)->text(), u"10 января 2024 г., Среда"_s);

    // Back from the tray the clocks show the time at once, and the clock ticks again.
    f.box.time.set(at(kThursday, 8, 16, 30));
    // Stands in for a click on the icon. The direct connection runs the slots before the call
    // returns, so the checks below need no waiting.
    QMetaObject::invokeMethod(f.child<QSystemTrayIcon>(u"TrayIcon1"_s), "activated", Qt::DirectConnection,
        Q_ARG(QSystemTrayIcon::ActivationReason, QSystemTrayIcon::Trigger));
    QVERIFY(f.window->isVisible());
    // The long time format may end in a time zone, " t", which the label does not show, so it is
    // cut from the expected text.
    QCOMPARE(f.child<QLabel>(u"Label24"_s)->text(),
        QLocale().toString(QTime(8, 16, 30), QLocale().timeFormat(QLocale::LongFormat).remove(u" t"_s)));
    QCOMPARE(f.child<AnalogClock>(u"cl1"_s)->time(), QTime(8, 16, 30));
    QVERIFY(clockTick->isActive());
    // 8:16:30 is still inside the 15-minute notice, but coming back must not announce the same
    // lesson again.
    QCOMPARE(f.summaries().size(), 1);
}

void MainWindowNowNextTest::remindMenu_storesTheChoice_andAnnouncesWhatIsDue()
{
    Fixture f;
    f.start(at(kWednesday, 10, 2));
    f.tick(at(kWednesday, 10, 2, 1));
    QCOMPARE(f.checkedRemindItems(), QStringList {u"Remind0"_s});
    QVERIFY(f.box.notifier.sent.isEmpty());
    // The menu offers what the calendar export and the command line offer.
    QStringList offered;
    for (const QAction *item : f.child<QAction>(u"RemindMenu"_s)->menu()->actions())
        offered << item->text();
    QCOMPARE(offered,
        QStringList(
            {u"Не напоминать"_s, u"За 5 минут"_s, u"За 10 минут"_s, u"За 15 минут"_s, u"За 30 минут"_s}));

    // Switched on when a lesson is closer than the notice: announced at once.
    f.trigger(u"Remind10"_s);
    QCOMPARE(f.settings().reminderMinutes(), 10);
    QCOMPARE(f.checkedRemindItems(), QStringList {u"Remind10"_s});
    QCOMPARE(f.summaries(), QStringList {u"Через 8 минут: Физика"_s});

    // The menu shows what the file holds when it opens.
    f.settings().setReminderMinutes(15);
    // Opening the menu is imitated by its signal; the check marks are read again from the settings
    // at that point.
    emit f.child<QAction>(u"RemindMenu"_s)->menu()->aboutToShow();
    QCOMPARE(f.checkedRemindItems(), QStringList {u"Remind15"_s});

    // A plain file stands where the path needs a directory, so the write fails whatever the user's
    // rights are.
    f.box.write(u"plain"_s, "x");
    const QString unwritable = f.box.path(u"plain/zlv1.ini"_s);
    f.box.settings.setPath(unwritable);
    f.trigger(u"Remind5"_s);
    QCOMPARE(f.box.dialogs.errors, QStringList {u"Unable to write to "_s + unwritable + u'.'});
    // A choice that could not be stored must not look chosen: the mark is back on the last stored
    // item, and no further reminder is sent.
    QCOMPARE(f.checkedRemindItems(), QStringList {u"Remind15"_s});
    QCOMPARE(f.box.notifier.sent.size(), 1);
}

void MainWindowNowNextTest::remind_withoutService_isQuiet()
{
    Fixture f;
    f.box.notifier.serviceAnswers = false;
    f.settings().setReminderMinutes(5);
    f.start(at(kWednesday, 10, 5));
    f.tick(at(kWednesday, 10, 5, 1));
    QTRY_COMPARE(f.box.notifier.told, QList<bool> {false});
    QCOMPARE(f.box.dialogs.errors, QStringList {});
    f.tick(at(kWednesday, 10, 6));
    // A refusal still uses up the reminder. At 10:06 the lesson is still ahead, but the service is
    // not asked a second time and no error dialog opens.
    QCOMPARE(f.box.notifier.sent.size(), 1); // not asked again
}

void MainWindowNowNextTest::remind_withoutService_balloonShowsPlainText()
{
    Fixture f;
    ScheduleValues values = timetable();
    values[lessonValueIndex(kParity, 3, 1, Field::Subject)] = u"<b>Химия</b> & физика"_s;
    // Replaces the file written by the Fixture's constructor, so it must come before start(). The
    // subject holds tags and an ampersand, which would be lost or changed if the balloon took them
    // as markup.
    schedulefile::write(f.box.path(u"zlv.zlv"_s), values);
    f.box.notifier.serviceAnswers = false;
    f.settings().setReminderMinutes(10);
    f.start(at(kWednesday, 8, 0)).show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.click(u"Button11"_s);
    // The icon must be visible before the tick, since the balloon is shown through it.
    QTRY_VERIFY(f.child<QSystemTrayIcon>(u"TrayIcon1"_s)->isVisible());

    f.tick(at(kWednesday, 8, 22));
    QTRY_VERIFY_WITH_TIMEOUT(visibleBalloon(), 5000);
    QCOMPARE(balloonTexts(visibleBalloon()),
        (QStringList {u"Через 8 минут: <b>Химия</b> & физика"_s, u"1-я пара в 8:30, лекция, ауд. 101"_s}));
}

void MainWindowNowNextTest::remind_withoutService_waitsForTheTrayIcon_data()
{
    QTest::addColumn<QDateTime>("minimisedAt");
    QTest::addColumn<bool>("shown");

    // The lesson begins at 8:30, and that minute already counts as begun: at 8:25 the held
    // reminder is still of use, at 8:30 it is dropped.
    QTest::newRow("minimised before the lesson: shown then") << at(kWednesday, 8, 25) << true;
    QTest::newRow("minimised once it has begun: never") << at(kWednesday, 8, 30) << false;
}

void MainWindowNowNextTest::remind_withoutService_waitsForTheTrayIcon()
{
    // Due while the window is on the screen, with no service to take it: the
    // icon in the notification area shows it when the program goes there.
    QFETCH(QDateTime, minimisedAt);
    QFETCH(bool, shown);
    Fixture f;
    f.box.notifier.serviceAnswers = false;
    f.settings().setReminderMinutes(10);
    f.start(at(kWednesday, 8, 0)).show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.tick(at(kWednesday, 8, 22));
    QTRY_COMPARE(f.box.notifier.told, QList<bool> {false});
    // The window was never sent to the tray, so there is no icon yet and the refused reminder has
    // to be kept.
    QVERIFY(!f.window->findChild<QSystemTrayIcon *>());

    f.box.time.set(minimisedAt);
    f.click(u"Button11"_s);
    QTRY_VERIFY(f.child<QSystemTrayIcon>(u"TrayIcon1"_s)->isVisible());
    if (!shown) {
        // Absence cannot be waited for, so the event loop gets 200 ms in which a wrong balloon
        // could appear.
        QTest::qWait(200);
        QVERIFY(!visibleBalloon());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(visibleBalloon(), 5000);
    // The text is the one made at 8:22, so it says 8 minutes although the icon appears at 8:25.
    QCOMPARE(balloonTexts(visibleBalloon()),
        (QStringList {u"Через 8 минут: Математика"_s, u"1-я пара в 8:30, лекция, ауд. 101"_s}));
    QCOMPARE(f.box.notifier.sent.size(), 1);
}

void MainWindowNowNextTest::lessonLength_isAskedAndStored()
{
    Fixture f;
    f.start(at(kWednesday, 10, 56));
    QCOMPARE(f.marked(), 2);

    // An empty answer means the question was dismissed. It was asked with the default 90, and
    // nothing may be written to the file then.
    f.box.dialogs.answer<LessonLengthQuestion>(std::nullopt);
    f.trigger(u"LessonLengthItem"_s);
    QCOMPARE(f.box.dialogs.asked<LessonLengthQuestion>().size(), 1);
    QCOMPARE(f.box.dialogs.asked<LessonLengthQuestion>()[0].minutes, 90);
    QVERIFY(f.box.read(u"zlv1.ini"_s).indexOf("length") < 0);

    f.box.dialogs.answer<LessonLengthQuestion>(45);
    f.trigger(u"LessonLengthItem"_s);
    QCOMPARE(f.settings().lessonLength(), 45);
    // The new length acts at once, without a tick: 10:10 plus 45 minutes is 10:55, so at 10:56
    // lesson 2 is over and the hint starts with the next one.
    QCOMPARE(f.marked(), 0);
    QCOMPARE(f.hint().section(u'\n', 2), u"Далее: 3. Английский язык в 11:50, ауд. 214"_s);

    f.box.write(u"plain"_s, "x");
    f.box.settings.setPath(f.box.path(u"plain/zlv1.ini"_s));
    f.box.dialogs.answer<LessonLengthQuestion>(60);
    f.trigger(u"LessonLengthItem"_s);
    // The path now runs through a plain file, so storing 60 fails and must be reported exactly
    // once.
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

QTEST_MAIN(MainWindowNowNextTest)
#include "tst_mainwindow_nownext.moc"
