// SPDX-License-Identifier: GPL-3.0-or-later
// Typed work is never dropped without a word: closing the editor, "Выход"
// and Ctrl+Q ask whether to save it, and the end of the session keeps it in
// a recovery file that the next start offers.

#include "editorfixture.h"

#include "storage/schedulefile.h"
#include "support/mainwindowfixture.h"
#include "ui/main/secondarywindows.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

namespace {

// The main window on a Wednesday with the editor beside it, shown once so
// that it holds the file in use.
struct Fixture : test::MainWindowFixture
{
    std::unique_ptr<TForm2> editor;
    std::unique_ptr<ExistingWindows> windows;
    QWidget about, replacements;

    Fixture()
    {
        start();
        editor = std::make_unique<TForm2>(box.services());
        windows = std::make_unique<ExistingWindows>(editor.get(), &about, &replacements);
        window->setSecondaryWindows(windows.get());
        window->show();
        click(u"Button10"_s);
    }
    QByteArray scheduleFile() const { return box.read(u"zlv.zlv"_s); }
    int asked() const { return int(box.dialogs.asked<UnsavedChangesQuestion>().size()); }
};

// Nothing chosen at the question: "Отмена".
std::optional<UnsavedChoice> choiceOf(const QString &name)
{
    if (name == u"Сохранить")
        return UnsavedChoice::Save;
    if (name == u"Не сохранять")
        return UnsavedChoice::Discard;
    return std::nullopt;
}

} // namespace

class UnsavedTest : public QObject
{
    Q_OBJECT

private slots:
    void unchangedEditor_closesWithoutAQuestion();
    void closingTheEditor_asks_data();
    void closingTheEditor_asks();
    void leavingTheProgram_asks_data();
    void leavingTheProgram_asks();
    void sessionEnd_keepsTheWork_andTheNextStartOffersIt_data();
    void sessionEnd_keepsTheWork_andTheNextStartOffersIt();
};

void UnsavedTest::unchangedEditor_closesWithoutAQuestion()
{
    Fixture f;
    // A change typed and typed back is no change.
    test::setText(*f.editor, u"Edit25"_s, u"Физика"_s);
    test::setText(*f.editor, u"Edit25"_s, test::numberedSubject(1, 3, 1));
    test::click(f.editor.get(), u"Button3"_s);
    QVERIFY(f.editor->isHidden());
    f.trigger(u"Exit1"_s);
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.asked(), 0);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void UnsavedTest::closingTheEditor_asks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("subject, save") << u"Edit25"_s << u"Сохранить"_s << true << true << true;
    QTest::newRow("teacher, save") << u"TeacherEdit13"_s << u"Сохранить"_s << true << true << true;
    QTest::newRow("weeks, don't save") << u"WeeksEdit13"_s << u"Не сохранять"_s << true << true << false;
    QTest::newRow("start time, cancel") << u"Edit145"_s << u"Отмена"_s << true << false << false;
    QTest::newRow("save, no file chosen") << u"Edit26"_s << u"Сохранить"_s << false << false << false;
}

void UnsavedTest::closingTheEditor_asks()
{
    QFETCH(QString, field);
    QFETCH(QString, answer);
    QFETCH(bool, fileChosen);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Fixture f;
    const QByteArray before = f.scheduleFile();
    test::setText(*f.editor, field, field.startsWith(u"Weeks") ? u"1-8"_s : u"Физика"_s);

    f.box.dialogs.answer<UnsavedChangesQuestion>(choiceOf(answer));
    f.box.dialogs.saveAnswers.enqueue(fileChosen ? f.box.path(u"zlv.zlv"_s) : QString());
    test::click(f.editor.get(), u"Button3"_s);
    QCOMPARE(f.asked(), 1);
    QCOMPARE(f.editor->isHidden(), closes);
    // A teacher alone goes to the timetable's database beside the file.
    const bool written = f.scheduleFile() != before || QFileInfo::exists(f.box.path(u"zlv.zlv.db"_s));
    QCOMPARE(written, saved);
    // Saving offers the file in use, and the main window shows what was saved.
    if (answer == u"Сохранить")
        QCOMPARE(f.box.dialogs.saveRequests.last().initialPath, f.box.path(u"zlv.zlv"_s));
    if (saved && field == u"Edit25")
        QCOMPARE(f.text(u"Label9"_s), u"Физика"_s);
    // The texts stay in the fields whatever was answered.
    QCOMPARE(test::text(*f.editor, field), field.startsWith(u"Weeks") ? u"1-8"_s : u"Физика"_s);

    // Once saved or let go, they are not asked about again.
    f.editor->show();
    f.box.dialogs.answer<UnsavedChangesQuestion>(std::nullopt);
    test::click(f.editor.get(), u"Button3"_s);
    QCOMPARE(f.asked(), closes ? 1 : 2);
    QVERIFY(f.box.dialogs.errors.isEmpty());
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void UnsavedTest::leavingTheProgram_asks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Выход, cancel") << u"Button9"_s << u"Отмена"_s << false;
    QTest::newRow("menu Выход, don't save") << u"Exit1"_s << u"Не сохранять"_s << true;
    QTest::newRow("Ctrl+Q, save") << u"Ctrl+Q"_s << u"Сохранить"_s << true;
    QTest::newRow("editor hidden, cancel") << u"hidden"_s << u"Отмена"_s << false;
}

void UnsavedTest::leavingTheProgram_asks()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, ends);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    test::setText(*f.editor, u"Edit25"_s, u"Физика"_s);
    f.box.dialogs.answer<UnsavedChangesQuestion>(choiceOf(answer));
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"zlv.zlv"_s));
    if (how == u"Button9") {
        f.click(how);
    } else if (how == u"Exit1") {
        f.trigger(how);
    } else if (how == u"Ctrl+Q") {
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_Q, Qt::ControlModifier);
    } else {
        // Typed, then closed as the window's own close box closes it: the question comes all the same.
        f.editor->hide();
        f.window->close();
    }
    QCOMPARE(f.asked(), 1);
    QCOMPARE(f.window->isVisible(), !ends);
    if (answer == u"Сохранить")
        QCOMPARE(schedulefile::read(f.box.path(u"zlv.zlv"_s))[lessonValueIndex(1, 3, 1, Field::Subject)],
            u"Физика"_s);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void UnsavedTest::sessionEnd_keepsTheWork_andTheNextStartOffersIt_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("open in the editor") << u"Открыть в редакторе"_s;
    QTest::newRow("remove") << u"Удалить"_s;
    QTest::newRow("later") << u"Позже"_s;
}

void UnsavedTest::sessionEnd_keepsTheWork_andTheNextStartOffersIt()
{
    QFETCH(QString, answer);
    auto f = std::make_unique<Fixture>();
    const QByteArray before = f->scheduleFile();
    test::setText(*f->editor, u"Edit25"_s, u"Физика"_s);
    test::setText(*f->editor, u"TeacherEdit13"_s, u"Иванов И. И."_s);

    // The session ends: no question, the schedule file untouched, the work beside it.
    f->window->sessionEnding();
    const QString recovery = f->box.path(u"zlv-несохранённое.zlv"_s);
    QVERIFY(QFileInfo::exists(recovery));
    QCOMPARE(schedulefile::read(recovery)[lessonValueIndex(1, 3, 1, Field::Subject)], u"Физика"_s);
    QCOMPARE(f->scheduleFile(), before);
    // What is kept is not asked about as the program ends with the session.
    f->window->close();
    QCOMPARE(f->asked(), 0);

    // The next start offers it once the window is shown.
    test::Sandbox &box = f->box;
    f->editor.reset();
    f->window.reset();
    f->start();
    TForm2 editor(box.services());
    QWidget about, replacements;
    ExistingWindows windows(&editor, &about, &replacements);
    f->window->setSecondaryWindows(&windows);
    f->window->show();
    if (answer == u"Открыть в редакторе")
        box.dialogs.answer<RecoveryQuestion>(RecoveryChoice::Open);
    else if (answer == u"Удалить")
        box.dialogs.answer<RecoveryQuestion>(RecoveryChoice::Remove);
    else
        box.dialogs.answer<RecoveryQuestion>(std::nullopt);
    f->window->greetStudent();
    QCOMPARE(box.dialogs.asked<RecoveryQuestion>().size(), 1);
    QCOMPARE(box.dialogs.asked<RecoveryQuestion>()[0].path, recovery);
    QCOMPARE(QFileInfo::exists(recovery), answer == u"Позже");
    QCOMPARE(QFileInfo::exists(recovery + u".db"_s), answer == u"Позже");
    if (answer == u"Открыть в редакторе") {
        QVERIFY(editor.isVisible());
        QCOMPARE(test::text(editor, u"Edit25"_s), u"Физика"_s);
        QCOMPARE(test::text(editor, u"TeacherEdit13"_s), u"Иванов И. И."_s);
        QVERIFY(editor.hasUnsavedChanges());
        // Saving offers the schedule file it was typed for.
        box.dialogs.saveAnswers.enqueue(QString());
        test::click(&editor, u"Button1"_s);
        QCOMPARE(box.dialogs.saveRequests.last().initialPath, box.path(u"zlv.zlv"_s));
    } else {
        QVERIFY(!editor.isVisible());
    }
    QCOMPARE(f->scheduleFile(), before);
    QCOMPARE(box.dialogs.unexpected, 0);
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(UnsavedTest)
#include "tst_unsaved.moc"
