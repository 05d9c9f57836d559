// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/mainwindowfixture.h"
#include "support/sampletimetable.h"
#include "ui/common/readablecolor.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/fittedlabel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Drives the main window over a sandbox, from start-up through clicks, menu actions, timer ticks
// and keys to what its labels, panels and files then hold. A test builds this fixture with a fixed
// date at 10:00, may change the sandbox's files, and calls start(), which reads the settings and
// the schedule and shows today; files changed later need a reload or a menu choice to count. The
// numbered schedule gives each lesson a text of its own, so a label's text proves which week type,
// day and row is shown. Errors are collected by the sandbox's dialogs and compared afterwards.
struct Fixture : test::MainWindowFixture
{
    // Without a schedule the sandbox begins with no zlv.zlv, as on a computer where the program
    // has not run yet.
    explicit Fixture(const QDate &date = QDate(2024, 1, 10), bool withSchedule = true)
        : MainWindowFixture(QDateTime(date, QTime(10, 0)),
            withSchedule ? std::optional(test::numberedScheduleFile()) : std::nullopt)
    { }
    // Asks isHidden() and not isVisible(): many tests never show the window, and a child of an
    // unshown window is not visible whatever its own state. The height tells the full cover from a
    // panel of another size.
    bool dayOffShown() const
    {
        auto *panel = child<QFrame>(u"Panel32"_s);
        return !panel->isHidden() && panel->height() == 281;
    }
    bool rowShown(int panel) const { return !child(u"Panel"_s + QString::number(panel))->isHidden(); }
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_createsBothFiles();
    void laterStart_missingSchedule_isNamedAndCreated();
    void start_showsTodayWithStartTimesAndStatusBar();
    void reload_readsSettingsAgain_andReshowsTheDay();
    void reload_ofMissingFile_keepsEverything();
    void dayButtons_showTheirDay_andEnlarge();
    void scenarios_data();
    void scenarios();
    void lessonsPerDay_one_isKeptForTheNextStart();
    void storedLessonsPerDay_data();
    void storedLessonsPerDay();
    void lessonsPerDay_refusedWrite_keepsLayout();
    void unwritableSettings_stopsStartUp();
    void unreadableSchedule_isReportedAndNotEmptied();
    void defaultFile_chosenPath_data();
    void defaultFile_chosenPath();
    void defaultFile_isShownAtOnce();
    void recentFiles_switchInOneClick();
    void titleLetters_followThePointer();
    void timer_showsTimeAndMovesTheClockAtMinuteTurn_data();
    void timer_showsTimeAndMovesTheClockAtMinuteTurn();
    void commands_showOtherWindows_andExit();
    void screenReader_namesDaysAndLessonFields();
    void dayOff_coversTheGrid();
    void lessonTexts_areShownAsTheyAre_neverAsMarkup();
    void pressDraggedOffAButton_releasesIt();
    void keys_F5ReloadsAndCtrlQLeaves();
    void longTexts_keepTheirStart_andAreWholeInTooltipAndDescription();
    void startInTray_withoutNotificationArea_showsTheWindow_andComesForward();
};

void MainWindowTest::firstStart_createsBothFiles()
{
    // Neither the schedule nor the settings file is there, and the missing settings file is what
    // makes this a first start; the next test adds just that file and gets a later one.
    Fixture f(QDate(2024, 1, 3), false);
    f.start();

    // The welcome greets the student once the window is shown, instead of an error.
    QVERIFY(f.box.dialogs.errors.isEmpty());
    QVERIFY(f.window->isFirstStart());
    QVERIFY(QFileInfo::exists(f.box.path(u"zlv.zlv"_s)));
    // The schedule is created with no bytes, while the settings get the default count of 6
    // lessons, which also ticks N61.
    QCOMPARE(QFileInfo(f.box.path(u"zlv.zlv"_s)).size(), 0);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=6\r\n"));
    QVERIFY(f.child<QAction>(u"N61"_s)->isChecked());
    // These are the first row's type, room and start time, and the sixth row's start time. They
    // must be emptied, since a label that start-up has not filled still holds its own name as
    // text.
    for (const char16_t *label : {u"Label13", u"Label17", u"Label29", u"Label34"})
        QCOMPARE(f.text(QString::fromUtf16(label)), QString());
    // The empty day says so where its first lesson would stand.
    QCOMPARE(f.text(u"Label9"_s), u"Занятий нет"_s);
}

// A later start, with its settings file, names the missing schedule file
// and creates it empty.
void MainWindowTest::laterStart_missingSchedule_isNamedAndCreated()
{
    Fixture f(QDate(2024, 1, 3), false);
    // The settings file alone makes this a later start, so the missing schedule is now an error to
    // report.
    f.box.write(u"zlv1.ini"_s, "[options]\r\npar=6\r\n");
    f.start();

    QVERIFY(!f.window->isFirstStart());
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QCOMPARE(f.box.dialogs.errorCaptions[0], u"Ошибка"_s);
    QCOMPARE(
        f.box.dialogs.errors[0], u"Файл расписания zlv.zlv не найден!\r\nБудет создан пустой файл zlv.zlv"_s);
    QCOMPARE(QFileInfo(f.box.path(u"zlv.zlv"_s)).size(), 0);
    f.window->greetStudent(); // no welcome, and no recovery file to offer
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void MainWindowTest::start_showsTodayWithStartTimesAndStatusBar()
{
    Fixture f(QDate(2024, 1, 10)); // a Wednesday of a numerator week
    f.start();

    QVERIFY(f.box.dialogs.errors.isEmpty());
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), u"текущий файл: zlv.zlv"_s);
    QVERIFY(!f.status(StatusPanel::ComputerPanel).isEmpty());
    QCOMPARE(f.text(u"Label21"_s), u"10 января 2024 г., Среда"_s);
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    // The arguments are the week type, the weekday counted from Monday as 1, and the lesson.
    // Label9 is the first row's subject and Label8 the sixth's.
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(1, 3, 1));
    QCOMPARE(f.text(u"Label8"_s), test::numberedSubject(1, 3, 6));
    // The schedule holds three values a lesson and six lessons a day, so Wednesday's last room is
    // value 3 * 6 * 3 = 54. Two week types of six such days take 216 values, and the start times
    // follow as 217 to 222.
    QCOMPARE(f.text(u"Label28"_s), u"v54"_s); // Wednesday's sixth room
    QCOMPARE(f.text(u"Label29"_s), u"v217"_s);
    QCOMPARE(f.text(u"Label34"_s), u"v222"_s);
    // ViewCode follows the numbers of the day buttons and not the order of the week: 1 Monday, 2
    // Saturday, 3 Tuesday, 4 Wednesday, 5 Thursday, 6 Friday.
    QCOMPARE(f.window->state().ViewCode, 4);
    QCOMPARE(f.window->state().TodayMode, false);
    QCOMPARE(f.window->windowTitle(), u"ZELOVARIKA v 2.1"_s);
    QCOMPARE(f.window->centralWidget()->size(), QSize(777, 506));
    QVERIFY(!f.child<QAction>(u"N7"_s)->isVisible());
}

void MainWindowTest::reload_readsSettingsAgain_andReshowsTheDay()
{
    Fixture f;
    f.start();
    // A single line fills just the first value, Monday's first subject in week type 1. The bytes
    // are single-byte Cyrillic and must come out as the word compared at the end of the test.
    f.box.write(u"other.zlv"_s, "\xCC\xE0\xF2\xE0\xED\r\n");
    f.box.write(u"zlv1.ini"_s, "[options]\r\nFname=other.zlv\r\npar=6\r\n");

    f.click(u"fsBitBtn1"_s);
    // After a reload the panel holds the bare file name, without the words that start-up puts
    // before it.
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), u"other.zlv"_s);
    QCOMPARE(f.box.timetable.fileName(), u"other.zlv"_s);
    // The new file has no start times, so those of the first file must be cleared and not left
    // standing.
    QCOMPARE(f.text(u"Label29"_s), QString());
    // Wednesday is shown again, now from the new file (which names only Monday).
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
    QCOMPARE(f.text(u"Label9"_s), u"Занятий нет"_s);
    f.click(u"Button1"_s);
    QCOMPARE(f.text(u"Label9"_s), u"Матан"_s);
}

void MainWindowTest::reload_ofMissingFile_keepsEverything()
{
    Fixture f;
    f.start();
    f.box.write(u"zlv1.ini"_s, "[options]\r\nFname=gone.zlv\r\n");

    f.click(u"fsBitBtn1"_s);
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QVERIFY(f.box.dialogs.errors[0].contains(u"gone.zlv"_s));
    QVERIFY(f.box.dialogs.errors[0].endsWith(u'.'));
    QCOMPARE(f.box.dialogs.errorCaptions[0], u"ZELOVARIKA"_s);
    // The name moves on to the missing file while the status bar and the lessons still show the
    // old one, so the name alone does not tell which lessons are loaded.
    QCOMPARE(f.box.timetable.fileName(), u"gone.zlv"_s);
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), u"текущий файл: zlv.zlv"_s);
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(1, 3, 1));
    // Start-up creates a missing schedule; a reload must not.
    QVERIFY(!QFileInfo::exists(f.box.path(u"gone.zlv"_s)));
}

void MainWindowTest::dayButtons_showTheirDay_andEnlarge()
{
    Fixture f;
    f.start();

    f.click(u"Button2"_s); // "СБ"
    QCOMPARE(f.window->state().ViewCode, 2);
    QCOMPARE(f.text(u"Label36"_s), u"Субботу"_s);
    QCOMPARE(f.text(u"Label9"_s), test::numberedSubject(1, 6, 1));
    // The chosen button grows by 5 pixels on each side: from 75 by 57 at 14, 336 to 85 by 67 at 9,
    // 331. The button chosen before shrinks back, or two days would look chosen.
    QCOMPARE(f.child(u"Button2"_s)->geometry(), QRect(9, 331, 85, 67));
    QCOMPARE(f.child(u"Button4"_s)->geometry(), QRect(14, 144, 75, 57));

    // Another day than today needs no settings; today's weekday reads them once.
    f.box.settings.asked = 0;
    f.click(u"Button3"_s); // "ВТ"
    QCOMPARE(f.box.settings.asked, 0);
    f.click(u"Button4"_s); // "СР", today
    QCOMPARE(f.box.settings.asked, 1);
    f.click(u"Button3"_s);
    QCOMPARE(f.window->state().ViewCode, 3);
    QCOMPARE(f.text(u"Label12"_s), test::numberedSubject(1, 2, 4));
    QCOMPARE(f.child(u"Button2"_s)->geometry(), QRect(14, 336, 75, 57));

    // Switching the week type shows the same weekday again, here Tuesday, so its button stays
    // enlarged while the lessons and the word change.
    f.click(u"RadioButton2"_s);
    QCOMPARE(f.window->state().Parity, 2);
    QCOMPARE(f.text(u"Label12"_s), test::numberedSubject(2, 2, 4));
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s); // the word of the lessons shown
    QCOMPARE(f.child(u"Button3"_s)->geometry(), QRect(9, 75, 85, 67));
}

// Short runs of clicks on the real window with a fixed date; each row names
// the date, the clicks, and what is shown at the end.
void MainWindowTest::scenarios_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("dayOff");
    QTest::addColumn<QString>("header"); // Label35
    QTest::addColumn<QString>("dayName"); // Label36
    QTest::addColumn<QString>("word"); // Label46
    QTest::addColumn<int>("parity");
    // Today's day off has the code 8. Tomorrow's day off keeps the code of the day shown before
    // it, 2 on a Saturday, and a radio button or a reload then brings that day back.
    QTest::addColumn<int>("viewCode");
    QTest::addColumn<QString>("subject"); // Label9, when a day is shown
    QTest::addColumn<int>("radio"); // the radio button selected at the end

    const QString look = u"Вы лицезреете расписание на"_s;
    const QString rest = u"Выходной!!!"_s;
    // 6 and 7 September 2008 end a numerator week; 8 September begins a denominator week.
    // From Sunday on the coming week is chosen, a denominator week.
    QTest::newRow("start on a Sunday")
        << QDate(2008, 9, 7) << QStringList() << true << u"Вы можете отдыхать - сегодня"_s << rest
        << QString() << 2 << 8 << QString() << 2;
    QTest::newRow("Sunday, then a day button shows the coming week")
        << QDate(2008, 9, 7) << QStringList {u"Button3"_s} << false << look << u"Вторник"_s
        << u"знаменатель"_s << 2 << 3 << test::numberedSubject(2, 2, 1) << 2;
    // Tuesday of the coming week is 9 September, in a denominator week; the next Tuesday of a
    // numerator week is the 16th.
    QTest::newRow("Sunday, a day button, then the other radio shows the week after")
        << QDate(2008, 9, 7) << QStringList {u"Button3"_s, u"RadioButton1"_s} << false << look << u"Вторник"_s
        << u"числитель"_s << 1 << 3 << test::numberedSubject(1, 2, 1) << 1;
    QTest::newRow("Sunday, Tomorrow shows Monday of the other parity")
        << QDate(2008, 9, 7) << QStringList {u"Button7"_s} << false << look << u"Понедельник"_s
        << u"знаменатель"_s << 2 << 1 << test::numberedSubject(2, 1, 1) << 2;
    QTest::newRow("Sunday, Tomorrow, then a day button stays in the coming week")
        << QDate(2008, 9, 7) << QStringList {u"Button7"_s, u"Button5"_s} << false << look << u"Четверг"_s
        << u"знаменатель"_s << 2 << 5 << test::numberedSubject(2, 4, 1) << 2;
    // The click asks for the numerator, but there is no day of lessons to switch, so the parity
    // and the selected radio button must both be back at 2.
    QTest::newRow("radio during Today's day off shows it again")
        << QDate(2008, 9, 7) << QStringList {u"RadioButton1"_s} << true << u"Вы можете отдыхать - сегодня"_s
        << rest << QString() << 2 << 8 << QString() << 2;
    // The word and the parity stay those of Saturday's week here, whereas today's day off clears
    // the word.
    QTest::newRow("Tomorrow on a Saturday")
        << QDate(2008, 9, 6) << QStringList {u"Button7"_s} << true << u"Вы можете отдыхать - завтра"_s << rest
        << u"числитель"_s << 1 << 2 << QString() << 1;
    QTest::newRow("radio during Tomorrow's day off reshows the last day")
        << QDate(2008, 9, 6) << QStringList {u"Button7"_s, u"RadioButton2"_s} << false << look << u"Субботу"_s
        << u"знаменатель"_s << 2 << 2 << test::numberedSubject(2, 6, 1) << 2;
    QTest::newRow("reload during Tomorrow's day off reshows the last day")
        << QDate(2008, 9, 6) << QStringList {u"Button7"_s, u"fsBitBtn1"_s} << false << look << u"Субботу"_s
        << u"числитель"_s << 1 << 2 << test::numberedSubject(1, 6, 1) << 1;
    QTest::newRow("start in a denominator week")
        << QDate(2008, 9, 10) << QStringList() << false << look << u"Среду"_s << u"знаменатель"_s << 2 << 4
        << test::numberedSubject(2, 3, 1) << 2;
    QTest::newRow("denominator week, then a day button shows that week")
        << QDate(2008, 9, 10) << QStringList {u"Button5"_s} << false << look << u"Четверг"_s
        << u"знаменатель"_s << 2 << 5 << test::numberedSubject(2, 4, 1) << 2;
    QTest::newRow("denominator week, numerator chosen, then a day button")
        << QDate(2008, 9, 10) << QStringList {u"RadioButton1"_s, u"Button5"_s} << false << look
        << u"Четверг"_s << u"числитель"_s << 1 << 5 << test::numberedSubject(1, 4, 1) << 1;
    // A chosen week type outlives a day button, as the row before shows, but not Today: Button8
    // goes back to the date's own type, 2, and Friday then follows it.
    QTest::newRow("numerator chosen, then Today takes the denominator week again")
        << QDate(2008, 9, 10) << QStringList {u"RadioButton1"_s, u"Button8"_s, u"Button6"_s} << false << look
        << u"Пятницу"_s << u"знаменатель"_s << 2 << 6 << test::numberedSubject(2, 5, 1) << 2;
    // The next day falls in another month. The week of 27 October begins seven weeks after that of
    // 8 September, an odd number, so it has the other type, the numerator.
    QTest::newRow("Tomorrow on Friday 31 October 2008")
        << QDate(2008, 10, 31) << QStringList {u"Button7"_s} << false << look << u"Субботу"_s
        << u"числитель"_s << 1 << 2 << test::numberedSubject(1, 6, 1) << 1;
    QTest::newRow("Tomorrow on a weekday, then a day button stays in that week")
        << QDate(2008, 9, 10) << QStringList {u"Button7"_s, u"Button6"_s} << false << look << u"Пятницу"_s
        << u"знаменатель"_s << 2 << 6 << test::numberedSubject(2, 5, 1) << 2;
}

void MainWindowTest::scenarios()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, clicks);
    QFETCH(bool, dayOff);
    QFETCH(QString, header);
    QFETCH(QString, dayName);
    QFETCH(QString, word);
    QFETCH(int, parity);
    QFETCH(int, viewCode);
    QFETCH(QString, subject);
    QFETCH(int, radio);

    Fixture f(date);
    f.start();
    for (const QString &button : clicks)
        f.click(button);

    QCOMPARE(f.dayOffShown(), dayOff);
    QCOMPARE(f.text(u"Label35"_s), header);
    QCOMPARE(f.text(u"Label36"_s), dayName);
    QCOMPARE(f.text(u"Label46"_s), word);
    QCOMPARE(f.window->state().Parity, parity);
    QCOMPARE(f.window->state().ViewCode, viewCode);
    // On a day off the lesson labels lie under the panel, so those rows leave the subject empty
    // and it is not compared.
    if (!subject.isEmpty())
        QCOMPARE(f.text(u"Label9"_s), subject);
    QVERIFY(f.child<QRadioButton>(u"RadioButton"_s + QString::number(radio))->isChecked());
    // The types are 1 and 2, so 3 - radio is the other button: for 2 it is RadioButton1. Checking
    // both catches a state where neither or both are selected.
    QVERIFY(!f.child<QRadioButton>(u"RadioButton"_s + QString::number(3 - radio))->isChecked());
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void MainWindowTest::lessonsPerDay_one_isKeptForTheNextStart()
{
    Fixture f;
    f.start();
    // The actions for the count are named by the count and a final 1: N11 is one lesson, N21 two,
    // N61 six.
    f.trigger(u"N11"_s);

    QVERIFY(f.box.read(u"zlv1.ini"_s).contains("par=1\r\n"));
    QVERIFY(f.child<QAction>(u"N11"_s)->isChecked());
    QVERIFY(!f.child<QAction>(u"N61"_s)->isChecked());
    for (int panel : {2, 26, 6, 10, 14})
        QVERIFY(f.rowShown(panel));
    // A row is made of several panels, and all of them must go, or pieces of a hidden row would
    // stay in the grid. Panel4 holds the second row's number and Panel19 the sixth's.
    for (int panel : {4, 27, 7, 11, 15, 19, 31, 21, 23, 25})
        QVERIFY(!f.rowShown(panel));
    QCOMPARE(f.text(u"Label8"_s), test::numberedSubject(1, 3, 6)); // hidden rows are still filled

    // A second window over the same sandbox plays the next start. start() is not called on it, so
    // the stored count must be in force as soon as the window is constructed.
    f.window = std::make_unique<TForm1>(f.box.services());
    QVERIFY(f.child<QAction>(u"N11"_s)->isChecked());
    QVERIFY(!f.rowShown(4));
    QVERIFY(f.rowShown(2));
}

void MainWindowTest::storedLessonsPerDay_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("read"); // the count start-up works with
    QTest::addColumn<int>("marked"); // 0: none, file unchanged
    QTest::addColumn<int>("shownRows");
    QTest::addColumn<QByteArray>("fileAfter");

    // A number outside 1 to 6 is kept as it was read and is not corrected in the file. It marks no
    // action, and all six rows are shown.
    QTest::newRow("0") << QByteArray("0") << 0 << 0 << 6 << QByteArray("[options]\r\npar=0\r\n");
    QTest::newRow("9") << QByteArray("9") << 9 << 0 << 6 << QByteArray("[options]\r\npar=9\r\n");
    QTest::newRow("-2") << QByteArray("-2") << -2 << 0 << 6 << QByteArray("[options]\r\npar=-2\r\n");
    // A text that is no number falls back to 6, and that 6 replaces it in the file.
    QTest::newRow("abc means 6") << QByteArray("abc") << 6 << 6 << 6 << QByteArray("[options]\r\npar=6\r\n");
    // Hexadecimal is understood, and the file then gets the same count in decimal.
    QTest::newRow("0x4 means 4") << QByteArray("0x4") << 4 << 4 << 4 << QByteArray("[options]\r\npar=4\r\n");
    QTest::newRow("3") << QByteArray("3") << 3 << 3 << 3 << QByteArray("[options]\r\npar=3\r\n");
}

void MainWindowTest::storedLessonsPerDay()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, read);
    QFETCH(int, marked);
    QFETCH(int, shownRows);
    QFETCH(QByteArray, fileAfter);
    Fixture f;
    // Written before start(), so that start-up meets this value and not the default.
    f.box.write(u"zlv1.ini"_s, "[options]\r\npar=" + stored + "\r\n");
    f.start();

    // A marked value of 0 equals no count from 1 to 6, so it demands that all six actions are
    // unchecked.
    for (int count = 1; count <= 6; ++count)
        QCOMPARE(f.child<QAction>(u"N"_s + QString::number(count * 10 + 1))->isChecked(), count == marked);
    // The panels are not numbered in row order, so the list gives each row's number panel: the
    // second row is Panel4 and the third Panel3.
    const int numberPanels[] = {2, 4, 3, 5, 18, 19};
    for (int row = 1; row <= 6; ++row)
        QCOMPARE(f.rowShown(numberPanels[row - 1]), row <= shownRows);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), fileAfter);
    QCOMPARE(f.window->state().LessonsPerDay, read);
}

void MainWindowTest::lessonsPerDay_refusedWrite_keepsLayout()
{
    Fixture f;
    f.start();
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // user running the tests has.
    f.box.write(u"plain"_s, "x");
    const QString unwritable = f.box.path(u"plain/zlv1.ini"_s);
    f.box.settings.setPath(unwritable);

    f.trigger(u"N21"_s);
    QCOMPARE(f.box.dialogs.errors, QStringList {u"Unable to write to "_s + unwritable + u'.'});
    // The mark must follow the count still in force and not the action just clicked: N61 stays
    // checked, N21 does not, and the sixth row remains.
    QVERIFY(f.child<QAction>(u"N61"_s)->isChecked());
    QVERIFY(!f.child<QAction>(u"N21"_s)->isChecked());
    QVERIFY(f.rowShown(19));
}

void MainWindowTest::unwritableSettings_stopsStartUp()
{
    Fixture f;
    f.box.write(u"plain"_s, "x");
    const QString unwritable = f.box.path(u"plain/zlv1.ini"_s);
    f.box.settings.setPath(unwritable);
    f.start();

    QCOMPARE(f.box.dialogs.errors, QStringList {u"Unable to write to "_s + unwritable + u'.'});
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), QString());
    // The failure ends start-up before any day is shown, so the label still has its own name as
    // text and ViewCode is still 0.
    QCOMPARE(f.text(u"Label9"_s), u"Label9"_s);
    QCOMPARE(f.window->state().ViewCode, 0);
    // The window goes on working: a day button shows the (empty) timetable.
    f.click(u"Button1"_s);
    QCOMPARE(f.text(u"Label9"_s), u"Занятий нет"_s);
}

void MainWindowTest::unreadableSchedule_isReportedAndNotEmptied()
{
    Fixture f;
    // A folder with the schedule's name exists but cannot be read as a file. Taking it for a
    // missing file would give the wrong message and lead to an attempt to create an empty schedule
    // in its place.
    QDir(f.box.path(QString())).mkdir(u"folder.zlv"_s);
    f.box.write(u"zlv1.ini"_s, "[options]\r\nFname=folder.zlv\r\n");
    f.start();

    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QVERIFY(!f.box.dialogs.errors[0].contains(u"не найден"_s));
    QVERIFY(f.box.dialogs.errors[0].contains(u"folder.zlv"_s));
    QVERIFY(QFileInfo(f.box.path(u"folder.zlv"_s)).isDir());
}

void MainWindowTest::defaultFile_chosenPath_data()
{
    QTest::addColumn<QString>("chosen"); // in the sandbox; empty: the dialog is cancelled
    QTest::addColumn<QByteArray>("line"); // the settings line written, or empty for none
    QTest::addColumn<bool>("refused");
    QTest::newRow("cancelled") << QString() << QByteArray() << false;
    // The full path depends on the sandbox's folder, which is not known here, so %1 keeps its
    // place until the test fills it in.
    QTest::newRow("a file") << u"new.zlv"_s << QByteArray("fname=%1") << false;
    // Blanks and quotes at the ends of a path survive the settings file.
    QTest::newRow("blanks and quotes at the ends") << u"'odd name' "_s << QByteArray("fname=\"%1\"") << false;
    // A path the settings file cannot hold is refused, not mangled.
    QTest::newRow("outside the code page") << u"日本.zlv"_s << QByteArray() << true;
    // An entry of the settings file is one line, so a break inside the path would cut it short and
    // leave the rest as a line of its own.
    QTest::newRow("a line break") << u"two\nlines.zlv"_s << QByteArray() << true;
}

void MainWindowTest::defaultFile_chosenPath()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, line);
    QFETCH(bool, refused);
    Fixture f;
    f.start();
    const QByteArray before = f.box.read(u"zlv1.ini"_s);
    // An empty answer must stay empty to mean a cancelled dialog; box.path() would turn it into
    // the sandbox's own folder.
    const QString path = chosen.isEmpty() ? QString() : f.box.path(chosen);
    // The file is created for the names to be refused as well, so that a refusal is due to the
    // name and not to a missing file.
    if (!path.isEmpty())
        f.box.write(chosen, "chosen\r\n");

    f.box.dialogs.openAnswers.enqueue(path);
    f.trigger(u"N4"_s);
    QCOMPARE(f.box.dialogs.openRequests.last().filter, u"Расписание|*.zlv"_s);
    if (line.isEmpty()) {
        QCOMPARE(f.box.read(u"zlv1.ini"_s), before);
        QCOMPARE(f.box.timetable.fileName(), u"zlv.zlv"_s);
    } else {
        // The comparison is made on bytes, because read() returns the file's raw content; the path
        // is therefore put into the encoding used for file names.
        const QByteArray written = QByteArray(line).replace("%1", QFile::encodeName(path));
        QVERIFY2(f.box.read(u"zlv1.ini"_s).contains(QByteArray(written + "\r\n")), written.constData());
        // The chosen file is read back by the path as it was chosen, at once and at a reload.
        QCOMPARE(f.box.timetable.fileName(), path);
        QCOMPARE(f.box.timetable.schedule().Timetable.at(1, 1, 1).Subject, u"chosen"_s);
        f.click(u"fsBitBtn1"_s);
        QCOMPARE(f.box.timetable.fileName(), path);
        QCOMPARE(f.box.timetable.schedule().Timetable.at(1, 1, 1).Subject, u"chosen"_s);
    }
    QCOMPARE(f.box.dialogs.errors.size(), refused ? 1 : 0);
    // Just the part of the name before a line break is looked for in the message: "two" for the
    // last row, the whole name for the other refused one.
    if (refused)
        QVERIFY(f.box.dialogs.errors[0].contains(chosen.section(u'\n', 0, 0)));
}

void MainWindowTest::defaultFile_isShownAtOnce()
{
    Fixture f;
    f.start();
    f.box.write(u"new.zlv"_s, "new\r\n");
    f.box.dialogs.openAnswers.enqueue(f.box.path(u"new.zlv"_s));
    f.trigger(u"N4"_s);
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), f.box.path(u"new.zlv"_s));
    QCOMPARE(f.text(u"Label9"_s), u"Занятий нет"_s); // the short file names Monday's first lesson only

    // The reload takes the name from the settings again, so it proves that the choice was stored
    // and not just shown.
    f.click(u"fsBitBtn1"_s);
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), f.box.path(u"new.zlv"_s));
    QCOMPARE(f.box.timetable.fileName(), f.box.path(u"new.zlv"_s));
    QCOMPARE(f.box.timetable.schedule().Timetable.at(1, 1, 1).Subject, u"new"_s);
}

void MainWindowTest::recentFiles_switchInOneClick()
{
    Fixture f;
    f.start();
    QMenu *recent = f.child<QAction>(u"RecentMenu"_s)->menu();
    const auto offered = [&] {
        // The list is brought up to date when the menu is about to open, so the signal is sent by
        // hand before each reading.
        emit recent->aboutToShow();
        QStringList names;
        // A disabled item is marked in its text. That applies to the line saying there are no
        // recent files and to the schedule in use, which needs no switching to.
        for (const QAction *item : recent->actions())
            names << item->text() + (item->isEnabled() ? QString() : u" (в работе)"_s);
        return names;
    };
    QCOMPARE(offered(), QStringList {u"Нет недавних расписаний (в работе)"_s});

    const QStringList files {u"group.zlv"_s, u"sub.zlv"_s, u"a.zlv"_s, u"b.zlv"_s, u"c.zlv"_s};
    // Each file's first subject is its own name, so the loaded timetable itself tells which file
    // it came from.
    for (const QString &name : files)
        f.box.write(name, name.toLatin1() + "\r\n");
    for (const QString &name : files.mid(0, 2)) {
        f.box.dialogs.openAnswers.enqueue(f.box.path(name));
        f.trigger(u"N4"_s);
    }
    // The file shown before counts too: the student goes back to it in one click.
    QCOMPARE(offered(), (QStringList {u"&1 sub.zlv (в работе)"_s, u"&2 group.zlv"_s, u"&3 zlv.zlv"_s}));
    QCOMPARE(recent->actions()[1]->toolTip(), f.box.path(u"group.zlv"_s));
    // Counted from 0, item 1 is group.zlv. Picking it here must load and store it just as the file
    // dialog would, and move it to the top of the list.
    recent->actions()[1]->trigger();
    QCOMPARE(f.box.timetable.fileName(), f.box.path(u"group.zlv"_s));
    QCOMPARE(f.box.timetable.schedule().Timetable.at(1, 1, 1).Subject, u"group.zlv"_s);
    QCOMPARE(ProgramSettings(f.box.settings).scheduleFileName(), f.box.path(u"group.zlv"_s));
    QCOMPARE(offered(), (QStringList {u"&1 group.zlv (в работе)"_s, u"&2 sub.zlv"_s, u"&3 zlv.zlv"_s}));

    // Five at most, the oldest going first.
    for (const QString &name : files.mid(2)) {
        f.box.dialogs.openAnswers.enqueue(f.box.path(name));
        f.trigger(u"N4"_s);
    }
    // Three more choices on top of group.zlv, sub.zlv and zlv.zlv make six names, so zlv.zlv, used
    // longest ago, drops out.
    QCOMPARE(offered(),
        (QStringList {
            u"&1 c.zlv (в работе)"_s, u"&2 b.zlv"_s, u"&3 a.zlv"_s, u"&4 group.zlv"_s, u"&5 sub.zlv"_s}));
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void MainWindowTest::titleLetters_followThePointer()
{
    Fixture f;
    f.start();
    f.window->show();
    // Simulated pointer moves need a window that is really on the screen, so the test waits for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const auto letter = [&](int i) {
        // The letters' labels are not numbered in one run: letter 0 is Label23, and letters 1 to 9
        // are Label37 to Label45.
        static const int labels[] = {23, 37, 38, 39, 40, 41, 42, 43, 44, 45};
        return f.child<QLabel>(u"Label"_s + QString::number(labels[i]));
    };
    const auto green = [&](int i) { return letter(i)->palette().color(QPalette::WindowText).green(); };
    // Each look's green, made readable on the window's background.
    const QColor background = f.window->palette().color(QPalette::Window);
    const auto look = [&](int wanted) { return readableOn(QColor(0, wanted, 0), background).green(); };
    const int lefts[] = {464, 480, 504, 528, 560, 584, 608, 632, 656, 680};

    // A letter's look depends on its distance from the one under the pointer. The tops checked
    // here and below are 10 at distance 0, 15 at 1, 27 at 4, 30 at 5 and 32 at 6, which is also
    // the resting height.
    QTest::mouseMove(letter(0), QPoint(3, 20));
    QCOMPARE(green(0), look(255));
    QCOMPARE(letter(0)->y(), 10);
    QCOMPARE(green(1), look(200));
    QCOMPARE(letter(1)->y(), 15);
    QCOMPARE(letter(5)->y(), 30);
    QCOMPARE(letter(6)->y(), 32);
    QVERIFY(letter(0)->height() > letter(1)->height());
    QVERIFY(letter(5)->height() > letter(6)->height());

    // Seen from letter 4, letter 0 is four places to the left and letter 9 five to the right, so
    // both directions are covered.
    QTest::mouseMove(letter(4), QPoint(3, 20));
    QCOMPARE(green(4), look(255));
    QCOMPARE(green(0), look(50));
    QCOMPARE(letter(0)->y(), 27);
    QCOMPARE(letter(9)->y(), 30);
    // The letters rise and grow but must keep their left edges, or they would slide away under the
    // pointer.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(letter(i)->x(), lefts[i]);

    // Moving on to a label outside the title must put all ten letters back to rest, not just the
    // last one touched.
    QTest::mouseMove(f.child(u"Label35"_s), QPoint(5, 5));
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(letter(i)->y(), 32);
        QCOMPARE(green(i), look(0));
    }
    // Offscreen there is no pointer to ask, so the read-out is the origin.
    QCOMPARE(f.status(StatusPanel::PointerPanel), u"0,0"_s);
}

void MainWindowTest::timer_showsTimeAndMovesTheClockAtMinuteTurn_data()
{
    QTest::addColumn<QTime>("tick");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QString>("shown");
    // Start-up sets the clock to 9:05:07.
    QTest::newRow("within the minute the clock stays") << QTime(9, 5, 30) << QTime(9, 5, 7) << u"09:05:30"_s;
    QTest::newRow("the minute's turn moves the clock") << QTime(9, 6, 0) << QTime(9, 6, 0) << u"09:06:00"_s;
}

void MainWindowTest::timer_showsTimeAndMovesTheClockAtMinuteTurn()
{
    QFETCH(QTime, tick);
    QFETCH(QTime, clock);
    QFETCH(QString, shown);
    // The texts are those of the C and Russian locales, whose long time format
    // is "HH:mm:ss" and the zone, which the label leaves out.
    if (QLocale().timeFormat(QLocale::LongFormat) != u"HH:mm:ss t"_s)
        QSKIP("the tests' locale writes the time otherwise");
    Fixture f;
    f.box.time.set(QDateTime(QDate(2024, 1, 3), QTime(9, 5, 7)));
    f.start();
    // The label holds this word until the first tick replaces it with the time.
    QCOMPARE(f.text(u"Label24"_s), u"время"_s);
    QCOMPARE(f.child<AnalogClock>(u"cl1"_s)->time(), QTime(9, 5, 7));

    f.box.time.set(QDateTime(QDate(2024, 1, 3), tick));
    // Fires the window's timer at once instead of waiting for it; the handler then takes its time
    // from the sandbox's clock, which must be set beforehand.
    test::timeout(f.window.get(), u"Timer1"_s);
    QCOMPARE(f.text(u"Label24"_s), shown);
    // The clock face is set just when the minute changes: at 9:05:30 it still holds the 9:05:07 of
    // start-up, while the label already shows the new second.
    QCOMPARE(f.child<AnalogClock>(u"cl1"_s)->time(), clock);
}

void MainWindowTest::commands_showOtherWindows_andExit()
{
    Fixture f;
    f.start();
    QWidget editor, about, replacements;
    // Plain widgets are enough here, since the commands are judged by whether the window handed
    // over becomes visible.
    ExistingWindows windows(&editor, &about, &replacements);
    f.window->setSecondaryWindows(&windows);
    f.window->show();

    f.click(u"Button10"_s);
    QVERIFY(editor.isVisible());
    // Hidden again, so that the menu action has to show the window by itself.
    editor.hide();
    f.trigger(u"N3"_s);
    QVERIFY(editor.isVisible());
    f.trigger(u"N2"_s);
    QVERIFY(about.isVisible());
    // "Переносы" is hidden in the menu, as in the original window; its
    // handler shows the window all the same.
    f.child<QAction>(u"N7"_s)->trigger();
    QVERIFY(replacements.isVisible());

    f.click(u"Button9"_s);
    QVERIFY(!f.window->isVisible());
}

void MainWindowTest::screenReader_namesDaysAndLessonFields()
{
    Fixture f;
    f.start();
    // Asks through Qt's accessibility interface, where a screen reader gets its texts. The name is
    // what the widget says, and the description places it by lesson number and field.
    const auto said = [&](const QString &name, QAccessible::Text what) {
        return QAccessible::queryAccessibleInterface(f.child(name))->text(what);
    };
    // The button gives the day in its basic form, "Среда", while Label36 uses "Среду", the form
    // that follows "на" in the header.
    QCOMPARE(said(u"Button4"_s, QAccessible::Name), u"Среда"_s);
    QCOMPARE(said(u"Button2"_s, QAccessible::Name), u"Суббота"_s);
    QCOMPARE(said(u"Label10"_s, QAccessible::Name), test::numberedSubject(1, 3, 2));
    QCOMPARE(said(u"Label10"_s, QAccessible::Description),
        u"Пара 2, предмет: "_s + test::numberedSubject(1, 3, 2));
    QCOMPARE(said(u"Label28"_s, QAccessible::Description), u"Пара 6, аудитория: v54"_s);
    QCOMPARE(said(u"Label1"_s, QAccessible::Description), u"Пара 1, номер"_s);
    QCOMPARE(said(u"fsBitBtn1"_s, QAccessible::Name), u"Перезагрузить расписание"_s);
}

void MainWindowTest::dayOff_coversTheGrid()
{
    Fixture f(QDate(2008, 9, 7)); // a Sunday
    f.start();
    const QColor moneyGreen(192, 220, 192);
    // Inside the first subject field, left of the rotated banner.
    const QPoint underBanner(290, 125);
    QVERIFY(f.dayOffShown());
    // The colour is taken from a rendering because a panel can be shown and still lie behind the
    // lesson fields. The field's green must be covered on Sunday and come back when Monday is
    // chosen.
    QVERIFY(f.window->centralWidget()->grab().toImage().pixelColor(underBanner) != moneyGreen);
    f.click(u"Button1"_s);
    QCOMPARE(f.window->centralWidget()->grab().toImage().pixelColor(underBanner), moneyGreen);
}

void MainWindowTest::lessonTexts_areShownAsTheyAre_neverAsMarkup()
{
    Fixture f(QDate(2024, 1, 8)); // a Monday
    // The three lines are the subject, type and room of Monday's first lesson in week type 1. Read
    // as markup, the first would lose its tags, the second would show a less-than sign and the
    // third would show nothing.
    f.box.write(u"zlv.zlv"_s, "<b>Chemistry</b>\r\na &lt; b\r\n<i>\r\n");
    f.start();
    const auto shown = [&](const QString &label) {
        return QAccessible::queryAccessibleInterface(f.child(label))->text(QAccessible::Name);
    };
    QCOMPARE(shown(u"Label9"_s), u"<b>Chemistry</b>"_s);
    QCOMPARE(shown(u"Label13"_s), u"a &lt; b"_s);
    QCOMPARE(shown(u"Label17"_s), u"<i>"_s);
}

void MainWindowTest::pressDraggedOffAButton_releasesIt()
{
    Fixture f;
    f.start();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto *today = f.child<QPushButton>(u"Button8"_s);
    QTest::mousePress(today, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(today->isDown());
    // Built by hand so that it says the left button is still held down: a move names no button as
    // its cause, and the held ones are passed separately. The point lies 20 pixels above and to
    // the left of the button.
    QMouseEvent dragOff(QEvent::MouseMove, QPointF(-20, -20), today->mapToGlobal(QPointF(-20, -20)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(today, &dragOff);
    QVERIFY(!today->isDown());
    // Ends the press outside the button, so that no click comes of it.
    QTest::mouseRelease(today, Qt::LeftButton, {}, QPoint(-20, -20));
}

void MainWindowTest::longTexts_keepTheirStart_andAreWholeInTooltipAndDescription()
{
    Fixture f(QDate(2024, 1, 8)); // a Monday of a numerator week
    const QString subject = u"Линейная алгебра и аналитическая геометрия с элементами топологии"_s;
    const QString kind = u"практика"_s;
    const QString room = u"Большая химическая аудитория"_s;
    // Lesson 1 gets texts too long for their cells and lesson 2 short ones, so both outcomes are
    // seen on one screen. The file replaces the numbered one before start().
    ScheduleValues values;
    test::setLesson(values, 1, 1, 1, {subject, kind, room});
    values[lessonValueIndex(1, 1, 2, Field::Subject)] = u"Физика"_s;
    values[startTimeValueIndex(1)] = u"11:50–13:20"_s;
    values[startTimeValueIndex(2)] = u"10:10"_s;
    schedulefile::write(f.box.path(u"zlv.zlv"_s), values);
    f.start().show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));

    struct Cell
    {
        const char16_t *label;
        QString whole;
    };
    // The subject and the room do not fit even in the smallest font allowed and must be cut; the
    // type and the time may be made smaller instead.
    QVERIFY(f.child<FittedLabel>(u"Label9"_s)->shownText().endsWith(u'…'));
    QVERIFY(f.child<FittedLabel>(u"Label17"_s)->shownText().endsWith(u'…'));
    for (const Cell &cell : {Cell {u"Label9", subject}, Cell {u"Label13", kind}, Cell {u"Label17", room},
             Cell {u"Label29", u"11:50–13:20"_s}}) {
        const auto *label = f.child<FittedLabel>(QString::fromUtf16(cell.label));
        const QString shown = label->shownText();
        QVERIFY2(shown.endsWith(u'…') || label->shownFont().pixelSize() < label->font().pixelSize(),
            qPrintable(shown));
        // Measured in the font really used for drawing, as the cell's own font may be larger and
        // would make a fitting text look too wide.
        QVERIFY(QFontMetrics(label->shownFont()).horizontalAdvance(shown) <= label->contentsRect().width());
        QVERIFY(label->shownFont().pixelSize() >= FittedLabel::SmallestReadablePixels);
        const bool shortened = shown.endsWith(u'…');
        // Without its last character, the ellipsis, the shown text must be the beginning of the
        // whole one; a cut in the middle would fail here.
        if (shortened)
            QVERIFY2(cell.whole.startsWith(shown.chopped(1)), qPrintable(shown)); // cut at the end only
        QCOMPARE(label->text(), cell.whole);
        // There is a tooltip just when something was cut; a text that was merely made smaller is
        // still whole and gets none.
        QCOMPARE(label->toolTip(), shortened ? cell.whole : QString());
        // The whole text must reach a screen reader even when the cell shows a part of it. The
        // cast is needed because Qt's query takes a pointer to a non-const object.
        QVERIFY(QAccessible::queryAccessibleInterface(const_cast<FittedLabel *>(label))
                    ->text(QAccessible::Description)
                    .endsWith(u": "_s + cell.whole));
    }
    // What fits is shown whole, in the cell's own font, without a tooltip.
    const auto *fits = f.child<FittedLabel>(u"Label10"_s);
    QCOMPARE(fits->shownText(), u"Физика"_s);
    QCOMPARE(fits->shownFont().pixelSize(), 16);
    QVERIFY(fits->toolTip().isEmpty());
}

void MainWindowTest::keys_F5ReloadsAndCtrlQLeaves()
{
    Fixture f;
    f.start().show();
    // Shortcuts work in the active window, so the key presses below have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.box.write(u"zlv.zlv"_s, "\xCC\xE0\xF2\xE0\xED\r\n");
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    QCOMPARE(f.status(StatusPanel::ScheduleFilePanel), u"zlv.zlv"_s); // as the reload writes it
    f.click(u"Button1"_s);
    QCOMPARE(f.text(u"Label9"_s), u"Матан"_s);

    QCOMPARE(f.child<QAction>(u"Exit1"_s)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
    QTest::keyClick(f.window.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f.window->isVisible());
}

void MainWindowTest::startInTray_withoutNotificationArea_showsTheWindow_andComesForward()
{
    // This fails rather than skips where a notification area exists, since the rest expects the
    // fallback: a window hidden without an icon would leave the student no way to bring it back.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    Fixture f;
    f.start().startInTray();
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->findChild<QSystemTrayIcon *>());

    f.click(u"Button2"_s); // the state a second start must not touch
    f.window->showMinimized();
    // Must restore the minimised window and leave the chosen Saturday, code 2, alone; showing
    // today again would set 4.
    f.window->comeForward();
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->isMinimized());
    QCOMPARE(f.window->state().ViewCode, 2);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
