// SPDX-License-Identifier: GPL-3.0-or-later
// Today, Tomorrow, the lesson mark and the reminders through the main window
// in a term with holidays and moved days.

#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/termfixture.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/rotatedlabel.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Every lesson tells its place ("v1" ..); lessons start at 8:30, 10:10, ...
ScheduleValues timetable()
{
    ScheduleValues values;
    for (int i = 0; i < LessonValueCount; ++i)
        values[i] = u'v' + QString::number(i + 1);
    const QString starts[] = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)] = starts[lesson - 1];
    return values;
}

struct Fixture
{
    test::Sandbox box;
    std::unique_ptr<TForm1> window;

    explicit Fixture(bool followsTerm = true)
    {
        schedulefile::write(box.path(u"zlv.zlv"_s), timetable());
        box.write(u"zlv1.ini"_s, test::termSettingsFile(followsTerm));
    }
    void start(const QDateTime &at)
    {
        box.time.set(at);
        window = std::make_unique<TForm1>(box.services());
    }
    QString text(const QString &label) const { return test::child<QLabel>(window.get(), label)->text(); }
    bool visible(const QString &name) const { return !test::child<QWidget>(window.get(), name)->isHidden(); }
};

} // namespace

class MainWindowTermTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void todayTomorrow_data();
    void todayTomorrow();
    void movedDay_markedAndReminded_holidayQuiet();
    void shownDate_namesTheStudyWeek_inTheTermOnly_data();
    void shownDate_namesTheStudyWeek_inTheTermOnly();
};

void MainWindowTermTest::shownDate_namesTheStudyWeek_inTheTermOnly_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("followsTerm");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the term's first week") << QDate(2027, 9, 1) << true << u"1 сент., 1-я неделя"_s;
    QTest::newRow("the tenth week, a holiday") << QDate(2027, 11, 4) << true << u"4 нояб., 10-я неделя"_s;
    QTest::newRow("the term not followed") << QDate(2027, 11, 4) << false << u"4 ноября 2027 г."_s;
}

void MainWindowTermTest::shownDate_namesTheStudyWeek_inTheTermOnly()
{
    QFETCH(QDate, today);
    QFETCH(bool, followsTerm);
    QFETCH(QString, shown);
    Fixture f(followsTerm);
    f.start(QDateTime(today, QTime(7, 0)));
    QCOMPARE(f.text(u"ShownDate"_s), shown);
}

void MainWindowTermTest::todayTomorrow_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button"); // Button8 Today, Button7 Tomorrow
    QTest::addColumn<bool>("followsTerm");
    QTest::addColumn<QStringList>("header"); // Label35, Label36, Label46
    QTest::addColumn<QString>("banner"); // the day-off caption, empty when the grid shows
    QTest::addColumn<QString>("line"); // the replacement's line, empty when hidden
    QTest::addColumn<QString>("first"); // the first lesson shown

    const QString rest = u"Вы можете отдыхать - сегодня"_s;
    const QString restTomorrow = u"Вы можете отдыхать - завтра"_s;
    const QString shown = u"Вы лицезреете расписание на"_s;
    const QString dayOffLine = u"Выходной по календарю переносов и праздников"_s;
    // A day off on a fixed-date holiday is named by it.
    const QString unityDay = u"4 ноября — День народного единства"_s;
    // The week of 6 November 2027 is a numerator week.
    const QString moved = u"Перенос: по расписанию понедельника, знаменатель; по календарю — числитель"_s;
    // Denominator Monday's first lesson is v109, numerator Thursday's v55, Friday's v73.
    QTest::newRow("Today on a holiday")
        << QDate(2027, 11, 4) << u"Button8"_s << true << QStringList {rest, u"Выходной!!!"_s, QString()}
        << u"ВЫХОДНОЙ"_s << unityDay << QString();
    // A moved day is its own date, with the plan it follows.
    QTest::newRow("Today on the moved Saturday")
        << QDate(2027, 11, 6) << u"Button8"_s << true << QStringList {shown, u"Субботу"_s, u"знаменатель"_s}
        << QString() << moved << u"v109"_s;
    QTest::newRow("Tomorrow on Friday: the moved Saturday")
        << QDate(2027, 11, 5) << u"Button7"_s << true << QStringList {shown, u"Субботу"_s, u"знаменатель"_s}
        << QString() << moved << u"v109"_s;
    QTest::newRow("Tomorrow on Wednesday: the holiday")
        << QDate(2027, 11, 3) << u"Button7"_s << true
        << QStringList {restTomorrow, u"Выходной!!!"_s, u"числитель"_s} << u"ВЫХОДНОЙ"_s << unityDay
        << QString();
    QTest::newRow("Tomorrow on Sunday before a Monday off")
        << QDate(2027, 11, 7) << u"Button7"_s << true
        << QStringList {restTomorrow, u"Выходной!!!"_s, u"знаменатель"_s} << u"ВЫХОДНОЙ"_s << dayOffLine
        << QString();
    QTest::newRow("Today after the term")
        << QDate(2027, 12, 31) << u"Button8"_s << true << QStringList {rest, u"Каникулы"_s, QString()}
        << u"Каникулы"_s << QString() << QString();
    QTest::newRow("Tomorrow on the term's last day")
        << QDate(2027, 12, 30) << u"Button7"_s << true
        << QStringList {restTomorrow, u"Каникулы"_s, u"числитель"_s} << u"Каникулы"_s << QString()
        << QString();
    QTest::newRow("Today on an ordinary Friday")
        << QDate(2027, 11, 5) << u"Button8"_s << true << QStringList {shown, u"Пятницу"_s, u"числитель"_s}
        << QString() << QString() << u"v73"_s;
    QTest::newRow("switched off: the holiday is a Thursday")
        << QDate(2027, 11, 4) << u"Button8"_s << false << QStringList {shown, u"Четверг"_s, u"числитель"_s}
        << QString() << QString() << u"v55"_s;
    QTest::newRow("switched off: a Sunday as ever")
        << QDate(2027, 11, 7) << u"Button8"_s << false << QStringList {rest, u"Выходной!!!"_s, QString()}
        << u"ВЫХОДНОЙ"_s << QString() << QString();
}

void MainWindowTermTest::todayTomorrow()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(bool, followsTerm);
    QFETCH(QStringList, header);
    QFETCH(QString, banner);
    QFETCH(QString, line);
    QFETCH(QString, first);

    Fixture f(followsTerm);
    f.start(QDateTime(today, QTime(7, 0)));
    // A day button first, so that what the command shows is its own.
    test::click(f.window.get(), u"Button3"_s);
    test::click(f.window.get(), button);

    QCOMPARE((QStringList {f.text(u"Label35"_s), f.text(u"Label36"_s), f.text(u"Label46"_s)}), header);
    // The radio buttons follow the week named, that of the lessons shown.
    if (!header[2].isEmpty())
        QVERIFY(test::child<QRadioButton>(
            f.window.get(), header[2] == u"числитель" ? u"RadioButton1"_s : u"RadioButton2"_s)
                    ->isChecked());
    QCOMPARE(f.visible(u"Panel32"_s), !banner.isEmpty());
    if (!banner.isEmpty())
        QCOMPARE(test::child<RotatedLabel>(f.window.get(), u"DayOffLabel"_s)->text(), banner);
    QCOMPARE(f.visible(u"ReplacementLine"_s), !line.isEmpty());
    if (!line.isEmpty())
        QCOMPARE(f.text(u"ReplacementLine"_s), line);
    if (!first.isEmpty())
        QCOMPARE(f.text(u"Label9"_s), first);

    // A day button afterwards shows that weekday as it is, without the line.
    test::click(f.window.get(), u"Button4"_s);
    QVERIFY(!f.visible(u"ReplacementLine"_s));
    QVERIFY(!f.visible(u"Panel32"_s));
}

void MainWindowTermTest::movedDay_markedAndReminded_holidayQuiet()
{
    Fixture f;
    ProgramSettings(f.box.settings).setReminderMinutes(10);
    // The moved Saturday: Monday's first lesson of the denominator week, at 8:30.
    f.start(QDateTime(QDate(2027, 11, 6), QTime(8, 21)));
    test::timeout(f.window.get(), u"Timer1"_s);
    QCOMPARE(f.box.notifier.sent.size(), 1);
    QCOMPARE(f.box.notifier.sent[0].summary, u"Через 9 минут: v109"_s);
    const QLabel *firstNumber = test::child<QLabel>(f.window.get(), u"Label1"_s);
    QVERIFY(firstNumber->foregroundRole() != QPalette::HighlightedText);
    f.box.time.set(QDateTime(QDate(2027, 11, 6), QTime(8, 40)));
    test::timeout(f.window.get(), u"Timer1"_s);
    // Lesson 1 is on: its number is drawn in the highlight colours.
    QCOMPARE(firstNumber->foregroundRole(), QPalette::HighlightedText);
    QVERIFY(f.text(u"ReplacementLine"_s).startsWith(u"Перенос"_s));

    // The holiday and the holidays after the term: no reminder all day.
    for (const QDate &quiet : {QDate(2027, 11, 4), QDate(2027, 12, 31)}) {
        for (int minute = 8 * 60; minute < 17 * 60; minute += 5) {
            f.box.time.set(QDateTime(quiet, QTime(minute / 60, minute % 60)));
            test::timeout(f.window.get(), u"Timer1"_s);
        }
    }
    QCOMPARE(f.box.notifier.sent.size(), 1);
}

QTEST_MAIN(MainWindowTermTest)
#include "tst_mainwindow_term.moc"
