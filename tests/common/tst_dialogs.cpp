// SPDX-License-Identifier: GPL-3.0-or-later
// The real file dialogs, the print preview and the questions about an unsaved
// timetable, answered as soon as they show.

#include "app/widgetdialogs.h"
#include "language/russian.h"
#include "model/usererror.h"
#include "support/fakes.h"
#include "ui/common/unsavedtimetable.h"
#include "ui/exportdialog/exportdialog.h"
#include "ui/paritydialog/paritydialog.h"
#include "ui/printpreview/printpreview.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Opens the program's modal dialogs for real and plays the user's part in them. A modal call
// blocks until its dialog ends, so the tests set a timer first and then make the call; the timer
// fires inside the dialog's own event loop, where it reads, presses or closes. Two helpers wrap
// this: one notes what a file dialog shows and cancels it, the other lets the test act on the
// modal window and passes the call's answer back. The tests then compare that answer, or what was
// seen meanwhile.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void filter_isGivenInQtsForm();
    void bareName_isOfferedInTheCurrentFolder();
    void fileDialog_listsFoldersAndSizesInRussian();
    void exportAndWeekType_answerOk_orNothingWhenCancelled();
    void printPreview_paintsItsPages();
    void printPreview_failingPainter_closesIt_andThrows();
    void timetableQuestions_answerByTheButtonPressed_data();
    void timetableQuestions_answerByTheButtonPressed();
};

namespace {

struct Seen
{
    QString folder;
    QStringList selected;
    // Kept in Qt's form, with the patterns in brackets, as the dialog reports them.
    QStringList filters;
    QString title;
};

// Runs ask() while a timer notes what the dialog shows and cancels it.
template<typename Ask> Seen whatTheDialogShows(Ask ask)
{
    Seen seen;
    // Must be set before ask(), which does not return while the dialog is open. A delay of zero
    // means the first turn of the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // All of it is copied while the dialog is still open, since rejecting it lets ask()
        // return.
        seen = {dialog->directory().absolutePath(), dialog->selectedFiles(), dialog->nameFilters(),
            dialog->windowTitle()};
        dialog->reject();
    });
    // Cancelling has to give an empty name. Another answer is only warned about here; the caller
    // still gets what was seen.
    const QString answer = ask();
    if (!answer.isEmpty())
        qWarning("a cancelled dialog answered %s", qPrintable(answer));
    return seen;
}

// Runs ask() while a timer hands the modal dialog it opens to answer().
template<typename Ask, typename Answer> auto answerModal(Ask ask, Answer answer)
{
    bool answered = false;
    // The same timer trick, but for a modal window of whatever kind; answer() has to end it, or
    // ask() stays blocked.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            answered = true;
            answer(modal);
        }
    });
    // The answer is handed back as it came, so a test can tell an empty optional from a filled
    // one.
    auto result = ask();
    if (!answered)
        qWarning("no modal dialog was shown");
    return result;
}

void press(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // The dialog needs a button box holding this standard button, because neither lookup is
    // checked for null. Going by the standard button keeps the tests free of the button's wording.
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
}

} // namespace

void DialogsTest::filter_isGivenInQtsForm()
{
    QCOMPARE(qtNameFilter(u"Расписание|*.zlv"_s), u"Расписание (*.zlv)"_s);
    // Semicolons between patterns become spaces, so *.a;*.b turns into (*.a *.b).
    QCOMPARE(qtNameFilter(u"Все|*.a;*.b"_s), u"Все (*.a *.b)"_s);
}

void DialogsTest::bareName_isOfferedInTheCurrentFolder()
{
    test::Sandbox box;
    // The folder has to exist for the first dialog to open in it; the file a.zlv is never made.
    QDir(box.path(QString())).mkdir(u"elsewhere"_s);
    WidgetDialogs dialogs;

    // A dialog that visited another folder first must not pull the next one there.
    const Seen first = whatTheDialogShows([&] {
        return dialogs.openFileName(
            nullptr, {u"Откройся!!!"_s, u"Расписание|*.zlv"_s, box.path(u"elsewhere/a.zlv"_s)});
    });
    QCOMPARE(first.folder, box.path(u"elsewhere"_s));
    QCOMPARE(first.title, u"Откройся!!!"_s);
    QCOMPARE(first.filters, QStringList {u"Расписание (*.zlv)"_s});

    const Seen second = whatTheDialogShows([&] {
        return dialogs.saveFileName(nullptr, {u"Сохранись!!!"_s, u"Расписание|*.zlv"_s, u"Zlv.zlv"_s});
    });
    QCOMPARE(second.folder, QDir::currentPath());
    // The bare name is resolved against the current folder. This and the check above hold together
    // only while the sandbox's root is the current folder.
    QCOMPARE(second.selected, QStringList {box.path(u"Zlv.zlv"_s)});
}

// The list of the file dialogs, in details: a folder's kind and a file's size
// in Russian, whatever the system's locale.
void DialogsTest::fileDialog_listsFoldersAndSizesInRussian()
{
    // Comes before the dialog is built, so that its texts are already Russian when the list is
    // read.
    QVERIFY(useRussian());
    test::Sandbox box;
    QDir(box.path(QString())).mkdir(u"группа"_s);
    // 3000 bytes are 3000 / 1024 = 2.93 kilobytes, which the list shows as 2,9 КБ with a Russian
    // comma.
    box.write(u"big.zlv"_s, QByteArray(3000, 'x'));
    WidgetDialogs dialogs;
    QStringList listed;
    answerModal(
        [&] {
            return dialogs.openFileName(nullptr, {u"Откройся!!!"_s, u"Все|*"_s, box.path(u"big.zlv"_s)});
        },
        [&](QWidget *modal) {
            // Found by the object name Qt gives the detailed list in its own file dialog.
            auto *view = modal->findChild<QTreeView *>(u"treeView"_s);
            QVERIFY(view);
            // The list is filled in the background, so the rows may come after the dialog shows.
            // This keeps events running until both the file and the folder are there.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) >= 2);
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                QStringList columns;
                // The four columns are name, size, kind and date of change, joined into one string
                // per row.
                for (int column = 0; column < 4; ++column)
                    columns << view->model()->index(row, column, view->rootIndex()).data().toString();
                listed << columns.join(u" | "_s);
            }
            static_cast<QDialog *>(modal)->reject();
        });
    // Makes the order independent of the view: the Latin b sorts before the Cyrillic г, so the
    // file is first and the folder second.
    listed.sort();
    QCOMPARE(listed.size(), 2);
    // Only the shape of the date is checked, as in 01.09.2025 08:30, because the files are made
    // during the run. The $ ties it to the last column.
    const QRegularExpression russianDate(u" \\| \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"_s);
    QVERIFY2(listed[0].startsWith(u"big.zlv | 2,9 КБ | "_s) && listed[0].contains(russianDate),
        qPrintable(listed[0]));
    // A folder has no size, hence the empty second column.
    QVERIFY2(listed[1].startsWith(u"группа |  | Папка | "_s) && listed[1].contains(russianDate),
        qPrintable(listed[1]));
}

void DialogsTest::exportAndWeekType_answerOk_orNothingWhenCancelled()
{
    WidgetDialogs dialogs;
    // These values fill the dialog. With nothing edited, OK must bring the same four back.
    const ExportQuestion question {{QDate(2025, 9, 1), QDate(2025, 12, 31), 80, 10}, {}, {}};
    const auto exported = answerModal([&] { return dialogs.ask(nullptr, question); },
        [](QWidget *dialog) { press(dialog, QDialogButtonBox::Ok); });
    QVERIFY(exported.has_value());
    QCOMPARE(exported->from, QDate(2025, 9, 1));
    QCOMPARE(exported->to, QDate(2025, 12, 31));
    QCOMPARE(exported->lengthMinutes, 80);
    QCOMPARE(exported->reminderMinutes, 10);
    // Cancel gives no value at all, even though the fields hold a complete answer.
    QVERIFY(!answerModal([&] { return dialogs.ask(nullptr, question); },
        [](QWidget *dialog) { press(dialog, QDialogButtonBox::Cancel); }));

    // A Wednesday. The rule is kept by the week's Monday, so 1 September is expected back.
    const QDate today(2025, 9, 3);
    const auto counted = answerModal(
        [&] {
            return dialogs.ask(nullptr, WeekTypeQuestion {{}, today});
        },
        [](QWidget *dialog) {
            // The choice is made before OK, which ends the dialog and reads it.
            dialog->findChild<QRadioButton *>(u"CountedRule"_s)->click();
            press(dialog, QDialogButtonBox::Ok);
        });
    QVERIFY(counted.has_value());
    QCOMPARE(counted->monday, QDate(2025, 9, 1));
    QCOMPARE(counted->parity, 2);
    const auto builtIn = answerModal(
        [&] {
            return dialogs.ask(nullptr, WeekTypeQuestion {*counted, today});
        },
        [](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(u"BuiltInRule"_s)->click();
            press(dialog, QDialogButtonBox::Ok);
        });
    QVERIFY(builtIn.has_value());
    // Choosing the built-in rule is an answer, but one with no rule set. That differs from Cancel
    // below, which gives no answer.
    QVERIFY(!builtIn->isSet());
    QVERIFY(!answerModal(
        [&] {
            return dialogs.ask(nullptr, WeekTypeQuestion {*counted, today});
        },
        [](QWidget *dialog) { press(dialog, QDialogButtonBox::Cancel); }));
}

void DialogsTest::printPreview_paintsItsPages()
{
    WidgetDialogs dialogs;
    const QPageLayout a4Landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    QList<QPageLayout> painted;
    bool wasPreview = false;
    answerModal(
        [&] {
            return dialogs.ask(nullptr, PrintPreviewQuestion {a4Landscape, [&](QPagedPaintDevice *printer) {
                                                                  painted.append(printer->pageLayout());
                                                                  // The painter is a temporary, so it has ended its
                                                                  // work on the device before the callback returns.
                                                                  QPainter(printer).drawText(
                                                                      100, 100, u"Числитель"_s);
                                                              }});
        },
        [&](QWidget *dialog) {
            // Only noted here and checked after the dialog is closed, so a wrong window cannot
            // leave the call blocked.
            wasPreview = qobject_cast<QPrintPreviewDialog *>(dialog);
            dialog->close();
        });
    QVERIFY(wasPreview);
    // Has to come before constFirst(), which needs a list that is not empty.
    QVERIFY(!painted.isEmpty());
    QCOMPARE(painted.constFirst().pageSize().id(), QPageSize::A4);
    QCOMPARE(painted.constFirst().orientation(), QPageLayout::Landscape);
}

void DialogsTest::printPreview_failingPainter_closesIt_andThrows()
{
    bool thrown = false;
    bool closedByTimer = false;
    // Should the failure not close the preview, the timer does, and the test fails.
    QTimer::singleShot(2000, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            closedByTimer = true;
            modal->close();
        }
    });
    try {
        showPrintPreview(
            nullptr, {QPageLayout(), [](QPagedPaintDevice *) { throw std::runtime_error("no paper"); }});
    } catch (const std::runtime_error &failure) {
        // Comparing the text shows that the painter's own exception came out through the preview's
        // event loop.
        thrown = QByteArray(failure.what()) == "no paper";
    }
    QVERIFY(thrown);
    // Checked apart from the exception, which could also arrive after the timer had closed the
    // preview.
    QVERIFY(!closedByTimer);
}

void DialogsTest::timetableQuestions_answerByTheButtonPressed_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("pressed"); // a button's text; none for Escape
    QTest::addColumn<QString>("answer");

    QTest::newRow("unsaved, save") << u"unsaved"_s << u"Сохранить"_s << u"save"_s;
    QTest::newRow("unsaved, discard") << u"unsaved"_s << u"Не сохранять"_s << u"discard"_s;
    QTest::newRow("unsaved, cancel") << u"unsaved"_s << u"Отмена"_s << u"none"_s;
    // Escape must count as Cancel: no choice is made, so nothing is saved or discarded.
    QTest::newRow("unsaved, Escape") << u"unsaved"_s << QString() << u"none"_s;
    QTest::newRow("saved, open") << u"saved"_s << u"Открыть это расписание"_s << u"open"_s;
    QTest::newRow("saved, Escape") << u"saved"_s << QString() << u"none"_s;
    QTest::newRow("recovery, open") << u"recovery"_s << u"Открыть в редакторе"_s << u"open"_s;
    QTest::newRow("recovery, remove") << u"recovery"_s << u"Удалить"_s << u"remove"_s;
    QTest::newRow("recovery, Escape") << u"recovery"_s << QString() << u"none"_s;
}

void DialogsTest::timetableQuestions_answerByTheButtonPressed()
{
    QFETCH(QString, question);
    QFETCH(QString, pressed);
    QFETCH(QString, answer);

    // Turns three kinds of answer into one word each, so that a single table serves all the
    // questions. The empty answer is tested before it is dereferenced and becomes "none".
    const auto ask = [&]() -> QString {
        if (question == u"unsaved"_s) {
            const auto choice = askUnsavedChanges(nullptr, {});
            return !choice ? u"none"_s : *choice == UnsavedChoice::Save ? u"save"_s : u"discard"_s;
        }
        if (question == u"saved"_s)
            return askOpenSaved(nullptr, {u"/tmp/a.zlv"_s}) ? u"open"_s : u"none"_s;
        const auto choice
            = askRecovery(nullptr, {u"/tmp/a.zlv"_s, QDateTime(QDate(2027, 3, 1), QTime(9, 0))});
        return !choice ? u"none"_s : *choice == RecoveryChoice::Open ? u"open"_s : u"remove"_s;
    };
    const QString given = answerModal(ask, [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        if (pressed.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Buttons are matched by their exact visible text, so a changed wording fails the row as
        // well.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == pressed) {
                button->click();
                return;
            }
        QFAIL("no such button");
    });
    QCOMPARE(given, answer);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
