// SPDX-License-Identifier: GPL-3.0-or-later
// The day shown is a date: the day buttons, the radio buttons and Today on a
// spring term, and the changes for one date made from a lesson's cell.

#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "support/mainwindowfixture.h"
#include "ui/changes/changesdialogs.h"
#include "ui/homework/homeworkdialogs.h"
#include "ui/widgets/fittedlabel.h"
#include "ui/widgets/rotatedlabel.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The spring term of 2027 from Monday 8 February, a numerator week; Tuesday
// 23 February off, Saturday 20 March on Monday's numerator plan; the
// numbered timetable ("v1" ..) with its lessons at 8:30, 10:10, ...
QByteArray springSettings()
{
    return "[options]\r\npar=6\r\n[extras]\r\nanchor=2027-02-08\r\nanchorparity=1\r\n"
           "termstart=2027-02-08\r\ntermend=2027-06-30\r\n[zam]\r\n"
           "data-1=23.02.2027\r\nday-1=7\r\ncz-1=0\r\ndata-2=20.03.2027\r\nday-2=1\r\ncz-2=1\r\n";
}

// But for the numerator Saturday's sixth row, which is empty.
QByteArray springTimetable()
{
    QList<QByteArray> lines = test::numberedScheduleFile().split('\n');
    lines[lessonValueIndex(1, 6, 6, Field::Subject)] = "-\r";
    const char *starts[] = {"8:30", "10:10", "11:50", "13:30", "15:10", "16:50"};
    QByteArray timed;
    for (int i = 0; i < LessonValueCount; ++i)
        timed += lines[i] + '\n';
    for (const char *start : starts)
        timed += QByteArray(start) + "\r\n";
    return timed;
}

struct Fixture : test::MainWindowFixture
{
    explicit Fixture(const QDateTime &at)
        : MainWindowFixture(at, springTimetable(), springSettings())
    {
        start();
    }
    QString subject(int row = 1) const
    {
        const int labels[] = {9, 10, 11, 12, 7, 8};
        return text(u"Label"_s + QString::number(labels[row - 1]));
    }
    bool dayOff() const { return !child(u"Panel32"_s)->isHidden(); }
    // The item of a lesson's menu, or nullptr when the menu has none.
    QAction *lessonItem(int row, const QString &name) const
    {
        QMenu *menu = window->lessonMenu(row);
        for (QAction *action : menu->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
};

} // namespace

class MainWindowDatedTest : public QObject
{
    Q_OBJECT

private slots:
    void dayButtons_showTheirDateAsItsPlanSays();
    void sundayEvening_showsTheComingWeek();
    void lessonMenu_changesTheDateShown();
    void moveAndExtraLesson_showWhereTheyGo();
    void changesList_takesChangesBack();
    void homework_writtenOnALesson_markedOnTheNextOne();
};

void MainWindowDatedTest::dayButtons_showTheirDateAsItsPlanSays()
{
    Fixture f(QDateTime(QDate(2027, 2, 22), QTime(7, 0))); // Monday of the third week, a numerator week
    QCOMPARE(f.text(u"ShownDate"_s), u"22 февр., 3-я неделя"_s);
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    QCOMPARE(f.subject(), test::numberedSubject(1, 1, 1));

    // Tuesday 23 February is a holiday: its button shows the day off.
    f.click(u"Button3"_s);
    QVERIFY(f.dayOff());
    QCOMPARE(f.text(u"Label36"_s), u"Вторник"_s);
    QCOMPARE(f.text(u"ShownDate"_s), u"23 февр., 3-я неделя"_s);
    QCOMPARE(f.text(u"ReplacementLine"_s), u"23 февраля — День защитника Отечества"_s);

    // The other radio button: the same weekday a week later, a denominator Tuesday.
    f.click(u"RadioButton2"_s);
    QVERIFY(!f.dayOff());
    QCOMPARE(f.text(u"ShownDate"_s), u"2 мар., 4-я неделя"_s);
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);
    QCOMPARE(f.subject(), test::numberedSubject(2, 2, 1));
    QVERIFY(f.child(u"ReplacementLine"_s)->isHidden());
    f.click(u"RadioButton1"_s);
    QCOMPARE(f.text(u"ShownDate"_s), u"23 февр., 3-я неделя"_s);

    // Saturday 20 March, four weeks on, follows Monday's numerator plan.
    f.box.time.set(QDateTime(QDate(2027, 3, 17), QTime(7, 0)));
    f.click(u"Button8"_s);
    f.click(u"Button2"_s);
    QCOMPARE(f.text(u"Label36"_s), u"Субботу"_s);
    QCOMPARE(f.text(u"ShownDate"_s), u"20 мар., 6-я неделя"_s);
    QCOMPARE(f.subject(), test::numberedSubject(1, 1, 1));
    QVERIFY(f.text(u"ReplacementLine"_s).startsWith(u"Перенос: по расписанию понедельника, числитель"_s));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void MainWindowDatedTest::sundayEvening_showsTheComingWeek()
{
    Fixture f(QDateTime(QDate(2027, 2, 28), QTime(20, 0))); // Sunday of a numerator week
    QVERIFY(f.dayOff());
    QCOMPARE(f.text(u"Label35"_s), u"Вы можете отдыхать - сегодня"_s);
    // The coming week is a denominator week, and the day buttons show it.
    QVERIFY(f.child<QRadioButton>(u"RadioButton2"_s)->isChecked());
    f.click(u"Button5"_s); // ЧТ
    QCOMPARE(f.text(u"ShownDate"_s), u"4 мар., 4-я неделя"_s);
    QCOMPARE(f.subject(), test::numberedSubject(2, 4, 1));
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);
}

void MainWindowDatedTest::lessonMenu_changesTheDateShown()
{
    Fixture f(QDateTime(QDate(2027, 2, 22), QTime(10, 30))); // the second lesson is on
    const QLabel *secondNumber = f.child<QLabel>(u"Label3"_s);
    QCOMPARE(secondNumber->foregroundRole(), QPalette::HighlightedText);
    QVERIFY(f.lessonItem(2, u"CancelLesson"_s));
    QVERIFY(f.lessonItem(2, u"OtherRoom"_s));
    QVERIFY(f.lessonItem(2, u"MoveLesson"_s));
    QVERIFY(!f.lessonItem(2, u"AsTimetable"_s));
    QVERIFY(!f.lessonItem(2, u"ExtraLesson"_s));

    f.lessonItem(2, u"CancelLesson"_s)->trigger();
    QCOMPARE(f.subject(2), u"Отменено: "_s + test::numberedSubject(1, 1, 2));
    // A cancelled lesson is not in progress.
    QVERIFY(secondNumber->foregroundRole() != QPalette::HighlightedText);
    QVERIFY(QFileInfo::exists(f.box.path(u"zlv.zlv.db"_s)));
    // The next Monday of this type is as the timetable has it.
    f.click(u"RadioButton2"_s);
    f.click(u"RadioButton1"_s);
    QCOMPARE(f.subject(2), u"Отменено: "_s + test::numberedSubject(1, 1, 2));

    f.lessonItem(2, u"AsTimetable"_s)->trigger();
    QCOMPARE(f.subject(2), test::numberedSubject(1, 1, 2));
    QCOMPARE(secondNumber->foregroundRole(), QPalette::HighlightedText);

    f.box.dialogs.answer<RoomQuestion>(u"305"_s);
    f.lessonItem(3, u"OtherRoom"_s)->trigger();
    QCOMPARE(f.box.dialogs.asked<RoomQuestion>().first().room, u"v9"_s); // as the timetable has it
    QCOMPARE(f.text(u"Label19"_s), u"305"_s); // the third row's room
    QCOMPARE(f.subject(3), test::numberedSubject(1, 1, 3) + u" (другая ауд.)"_s);
    auto *subject = f.child<FittedLabel>(u"Label11"_s);
    QVERIFY(subject->description().contains(u"Аудитория на эту дату: 305"_s));
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void MainWindowDatedTest::moveAndExtraLesson_showWhereTheyGo()
{
    Fixture f(QDateTime(QDate(2027, 2, 22), QTime(7, 0)));
    // The first lesson goes to Wednesday's sixth row.
    f.box.dialogs.answer<MoveQuestion>(MoveAnswer {QDate(2027, 2, 24), 6, std::nullopt});
    f.lessonItem(1, u"MoveLesson"_s)->trigger();
    QCOMPARE(f.subject(1), u"Отменено: "_s + test::numberedSubject(1, 1, 1));
    f.click(u"Button4"_s); // СР, 24 February
    QCOMPARE(f.subject(6), test::numberedSubject(1, 1, 1) + u" (перенесено)"_s);
    QVERIFY(f.child<FittedLabel>(u"Label8"_s)->description().contains(u"Перенесено с 22.02.2027, пара 1"_s));

    // A lesson of its own in Saturday's empty sixth row.
    f.click(u"Button2"_s);
    QVERIFY(!f.lessonItem(6, u"CancelLesson"_s));
    f.box.dialogs.answer<ExtraLessonQuestion>(LessonFields {u"Консультация"_s, u"-"_s, u"214"_s, {}, {}});
    f.lessonItem(6, u"ExtraLesson"_s)->trigger();
    QCOMPARE(f.box.dialogs.asked<ExtraLessonQuestion>().first().place, u"27.02.2027, пара 6"_s);
    QCOMPARE(f.subject(6), u"Консультация (доп.)"_s);
    QCOMPARE(f.text(u"Label28"_s), u"214"_s);
    QCOMPARE(f.box.timetable.schedule().Extras.changes.size(), 3);
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void MainWindowDatedTest::changesList_takesChangesBack()
{
    Fixture f(QDateTime(QDate(2027, 2, 22), QTime(7, 0)));
    f.lessonItem(1, u"CancelLesson"_s)->trigger();
    f.lessonItem(2, u"CancelLesson"_s)->trigger();
    const qint64 first = f.box.timetable.schedule().Extras.changes.first().id;

    f.box.dialogs.answer<ChangesQuestion>(QList<qint64> {first});
    f.trigger(u"DateChanges"_s);
    const QList<ListedChange> listed = f.box.dialogs.asked<ChangesQuestion>().first().changes;
    QCOMPARE(listed.size(), 2);
    QCOMPARE(ChangesDialog::entryText(listed.first()),
        u"22.02.2027, пара 1, "_s + test::numberedSubject(1, 1, 1) + u": Отменено на эту дату"_s);
    QCOMPARE(f.box.timetable.schedule().Extras.changes.size(), 1);
    QCOMPARE(f.subject(1), test::numberedSubject(1, 1, 1));
    QCOMPARE(f.subject(2), u"Отменено: "_s + test::numberedSubject(1, 1, 2));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void MainWindowDatedTest::homework_writtenOnALesson_markedOnTheNextOne()
{
    Fixture f(QDateTime(QDate(2027, 2, 22), QTime(7, 0)));
    // Written on today's first lesson for the next one of its subject and kind.
    f.box.dialogs.onAsk<HomeworkQuestion>([](const HomeworkQuestion &question) {
        // The next numerator Monday; from 8 March the Saturday that follows Monday's plan.
        const QDate expected
            = question.place.date == QDate(2027, 2, 22) ? QDate(2027, 3, 8) : QDate(2027, 3, 20);
        QCOMPARE(question.next(question.place), (LessonPlace {expected, 1}));
    });
    f.box.dialogs.answer<HomeworkQuestion>(HomeworkAnswer {{QDate(2027, 3, 8), 1}, u"упр. 5–9"_s, false});
    f.lessonItem(1, u"Homework"_s)->trigger();
    QCOMPARE(f.box.dialogs.asked<HomeworkQuestion>().first().lesson, test::numberedSubject(1, 1, 1));
    QCOMPARE(f.subject(1), test::numberedSubject(1, 1, 1)); // nothing set for today's
    f.click(u"RadioButton2"_s);
    f.click(u"RadioButton1"_s);
    QCOMPARE(f.text(u"ShownDate"_s), u"22 февр., 3-я неделя"_s);
    // Two weeks on, in the numerator Monday of 8 March.
    f.box.time.set(QDateTime(QDate(2027, 3, 8), QTime(7, 0)));
    f.click(u"Button8"_s);
    QCOMPARE(f.subject(1), test::numberedSubject(1, 1, 1) + u" (задано)"_s);
    QVERIFY(f.child<FittedLabel>(u"Label9"_s)->description().contains(u"Задание: упр. 5–9"_s));

    // "Задания…" ticks it done.
    f.box.dialogs.answer<HomeworkListQuestion>(Shown {});
    f.box.dialogs.onAsk<HomeworkListQuestion>([](const HomeworkListQuestion &question) {
        const QList<ListedHomework> listed = question.list(false);
        QCOMPARE(listed.size(), 1);
        question.tick(listed.first(), true);
        QVERIFY(question.list(false).isEmpty());
        QCOMPARE(question.list(true).size(), 1);
    });
    f.trigger(u"HomeworkList"_s);
    QCOMPARE(f.subject(1), test::numberedSubject(1, 1, 1) + u" (задание выполнено)"_s);

    // Emptied, it is gone.
    f.box.dialogs.answer<HomeworkQuestion>(HomeworkAnswer {{QDate(2027, 3, 8), 1}, QString(), false});
    f.lessonItem(1, u"Homework"_s)->trigger();
    QCOMPARE(f.subject(1), test::numberedSubject(1, 1, 1));
    QVERIFY(f.box.timetable.schedule().Extras.homework.isEmpty());
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

QTEST_MAIN(MainWindowDatedTest)
#include "tst_mainwindow_dated.moc"
