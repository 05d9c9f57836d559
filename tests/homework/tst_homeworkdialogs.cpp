// SPDX-License-Identifier: GPL-3.0-or-later
// The homework dialog and the list of homework, as a student uses them.

#include "support/controls.h"
#include "ui/homework/homeworkdialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The row is fixed at 2 in the task, in its place and in the caption, so a test that needs another
// row has to change all three together.
ListedHomework listed(qint64 id, const QDate &date, const QString &subject, const QString &text, bool done)
{
    Homework task;
    task.id = id;
    task.date = date;
    task.row = 2;
    task.subject = subject;
    task.text = text;
    task.done = done;
    // The caption is put together here by hand: 2 March 2027 gives "02.03.2027, пара 2", the text
    // the list test expects an item to begin with.
    return {task, {date, 2}, true, date.toString(u"dd.MM.yyyy"_s) + u", пара 2"_s};
}

} // namespace

class HomeworkDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void homework_movesOnToTheNextLesson();
    void list_searchesTicksAndRemoves();
};

void HomeworkDialogsTest::homework_movesOnToTheNextLesson()
{
    int asked = 0;
    // The callback stands in for the timetable. Asked from 2 March it gives 9 March, row 3; asked
    // from 9 March or later it gives nothing, so the second click meets the end of the lessons.
    const HomeworkQuestion question {u"Алгебра"_s, {QDate(2027, 3, 2), 2}, u"упр. 1"_s, false,
        [&asked](const LessonPlace &from) -> std::optional<LessonPlace> {
            ++asked;
            if (from.date >= QDate(2027, 3, 9))
                return std::nullopt;
            return LessonPlace {from.date.addDays(7), 3};
        }};
    HomeworkDialog dialog(question);
    QCOMPARE(dialog.windowTitle(), u"Домашнее задание: Алгебра, 02.03.2027, пара 2"_s);
    QCOMPARE(test::child<QPlainTextEdit>(&dialog, u"Text"_s)->toPlainText(), u"упр. 1"_s);

    test::click(&dialog, u"NextLesson"_s);
    QCOMPARE(dialog.windowTitle(), u"Домашнее задание: Алгебра, 09.03.2027, пара 3"_s);
    test::click(&dialog, u"NextLesson"_s);
    QCOMPARE(test::child<QLabel>(&dialog, u"NoNextLesson"_s)->text(), u"Следующего такого занятия нет."_s);
    // One question per click: the dialog does not search ahead when it opens, nor ask twice for
    // one move.
    QCOMPARE(asked, 2);

    test::child<QPlainTextEdit>(&dialog, u"Text"_s)->setPlainText(u"упр. 5–9\nи конспект"_s);
    test::child<QCheckBox>(&dialog, u"Done"_s)->setChecked(true);
    const HomeworkAnswer answer = dialog.answer();
    // The search that found nothing leaves the place of the last successful move. The parentheses
    // around the braces keep their comma from splitting the macro's arguments.
    QCOMPARE(answer.place, (LessonPlace {QDate(2027, 3, 9), 3}));
    QCOMPARE(answer.text, u"упр. 5–9\nи конспект"_s);
    QVERIFY(answer.done);
}

void HomeworkDialogsTest::list_searchesTicksAndRemoves()
{
    QList<ListedHomework> all {listed(1, QDate(2027, 3, 2), u"Алгебра"_s, u"упр. 5–9"_s, false),
        listed(2, QDate(2027, 3, 3), u"Физика"_s, u"лаб. 2"_s, true),
        listed(3, QDate(2027, 3, 4), u"История"_s, u"реферат"_s, false)};
    QList<qint64> opened;
    // The dialog is given copies of the matching homework, so the callbacks for ticking and
    // removing look the item up in the test's own list by id; a change to the copy would be lost.
    const HomeworkListQuestion question {[&all](bool withDone) {
                                             QList<ListedHomework> shown;
                                             for (const ListedHomework &homework : all)
                                                 if (withDone || !homework.task.done)
                                                     shown << homework;
                                             return shown;
                                         },
        [&all](const ListedHomework &homework, bool done) {
            for (ListedHomework &kept : all)
                if (kept.task.id == homework.task.id)
                    kept.task.done = done;
        },
        [&opened](const ListedHomework &homework) { opened << homework.task.id; },
        [&all](const ListedHomework &homework) {
            all.removeIf([&](const ListedHomework &kept) { return kept.task.id == homework.task.id; });
        }};
    HomeworkListDialog dialog(question);
    auto *list = test::child<QListWidget>(&dialog, u"Homework"_s);
    QCOMPARE(list->count(), 2); // the done one is hidden
    QCOMPARE(list->item(0)->text(), u"02.03.2027, пара 2, Алгебра: упр. 5–9"_s);
    test::child<QCheckBox>(&dialog, u"WithDone"_s)->setChecked(true);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    QVERIFY(list->item(1)->text().endsWith(u"(выполнено)"_s));

    // "реф" occurs only in "реферат", the text of homework 3. The box for done homework stays
    // ticked, so the item is still listed after it is marked done below and can then be removed.
    test::child<QLineEdit>(&dialog, u"Search"_s)->setText(u"реф"_s);
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    test::click(&dialog, u"Open"_s);
    QCOMPARE(opened, QList<qint64> {3});
    list->item(0)->setCheckState(Qt::Checked);
    QVERIFY(all[2].task.done);
    list->setCurrentRow(0);
    test::click(&dialog, u"Remove"_s);
    QCOMPARE(all.size(), 2);
    // Homework 1 and 2 are still kept, but neither matches the search, which is still in force.
    QCOMPARE(list->count(), 0);
}

QTEST_MAIN(HomeworkDialogsTest)
#include "tst_homeworkdialogs.moc"
