// SPDX-License-Identifier: GPL-3.0-or-later
// The first start greets the student: this week's type (every second week
// the same from then on), the term if known, then the editor, the import
// from the university's calendar, or nothing yet.

#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "support/controls.h"
#include "support/mainwindowfixture.h"
#include "ui/importdialog/importdialog.h"
#include "ui/main/secondarywindows.h"
#include "ui/termdialog/termdialog.h"
#include "ui/welcome/welcomedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

// Test data columns carry their values through Qt's meta-type system, so the enum is declared to
// it here, outside any namespace as the macro requires, for the "next" column below.
Q_DECLARE_METATYPE(zlv::WelcomeNext)

namespace {

// A first start on Wednesday 3 January 2024: no settings file, no schedule file.
struct FirstStart : test::MainWindowFixture
{
    // Plain widgets stand in for the secondary windows: the tests only look at whether the editor
    // becomes visible.
    QWidget editor, about, replacements;
    // Built from the addresses of the three widgets, so it is declared after them: they exist
    // before it and outlive it.
    ExistingWindows windows {&editor, &about, &replacements};

    // The greeting is not asked for here, so each test can queue its answers before it calls
    // greetStudent().
    FirstStart()
        : MainWindowFixture(QDateTime(QDate(2024, 1, 3), QTime(10, 0)), std::nullopt)
    {
        start();
        window->setSecondaryWindows(&windows);
        window->show();
    }
};

} // namespace

// The first two tests drive the main window, with queued answers in place of real dialogs, and
// check what is stored and opened. The last two work the controls of the welcome dialog itself and
// check the answer it gives. QTest runs a test once for each row of its _data function.
class WelcomeTest : public QObject
{
    Q_OBJECT

private slots:
    void answer_setsTheWeekAndTheTerm_thenWhatComesNext_data();
    void answer_setsTheWeekAndTheTerm_thenWhatComesNext();
    void closed_setsNothing();
    void dialog_asksAboutThisWeek_offeredAsTheBuiltInRuleHasIt_data();
    void dialog_asksAboutThisWeek_offeredAsTheBuiltInRuleHasIt();
    void dialog_termAsTheTermDialogGivesIt();
};

// One row for each way on; the term goes with the editor row only, so the test sees both a term
// stored and none given.
void WelcomeTest::answer_setsTheWeekAndTheTerm_thenWhatComesNext_data()
{
    QTest::addColumn<WelcomeNext>("next");
    QTest::addColumn<bool>("withTerm");
    QTest::newRow("the editor, with the term") << WelcomeNext::Editor << true;
    QTest::newRow("the import") << WelcomeNext::Import << false;
    QTest::newRow("later") << WelcomeNext::Later << false;
}

void WelcomeTest::answer_setsTheWeekAndTheTerm_thenWhatComesNext()
{
    QFETCH(WelcomeNext, next);
    QFETCH(bool, withTerm);
    FirstStart f;
    // The built-in rule calls this week type 2. The queued answer says 1, so the label can only
    // change if the answer is really applied.
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s); // the built-in rule's word for this week
    const TermDates term {QDate(2023, 9, 1), QDate(2024, 1, 31)};
    f.box.dialogs.answer<WelcomeQuestion>(
        WelcomeAnswer {{QDate(2024, 1, 1), 1}, withTerm ? term : TermDates {}, next});
    // Queued for every row, but only the import row should ask it; the count of questions asked is
    // checked further down.
    f.box.dialogs.answer<ImportQuestion>(std::nullopt);
    f.window->greetStudent();

    QCOMPARE(f.box.dialogs.asked<WelcomeQuestion>().size(), 1);
    QCOMPARE(f.box.dialogs.asked<WelcomeQuestion>()[0].today, QDate(2024, 1, 3));
    // Settings read through a new object, so the checks depend on what was stored and not on what
    // the window remembers.
    const ProgramSettings settings(f.box.settings);
    QCOMPARE(settings.weekAnchor().monday, QDate(2024, 1, 1));
    QCOMPARE(settings.weekAnchor().parity, 1);
    QCOMPARE(settings.termDates().isSet(), withTerm);
    // Today shows under the week named at once, and so does every second week after it.
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    // From Monday 1 January to Monday 1 April 2024 is 91 days, or 13 weeks. That is an odd number,
    // so type 1 has become type 2.
    QCOMPARE(parityOn(QDate(2024, 4, 3), settings.weekAnchor()), 2); // 13 weeks on, past 1 April
    QCOMPARE(f.editor.isVisible(), next == WelcomeNext::Editor);
    QCOMPARE(f.box.dialogs.asked<ImportQuestion>().size(), next == WelcomeNext::Import ? 1 : 0);

    // Only once: a greeting again has nothing to say.
    f.window->greetStudent();
    QCOMPARE(f.box.dialogs.asked<WelcomeQuestion>().size(), 1);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void WelcomeTest::closed_setsNothing()
{
    FirstStart f;
    // No value at all means the dialog was closed. "Later" is different: it is an answer, and the
    // week in it is stored.
    f.box.dialogs.answer<WelcomeQuestion>(std::nullopt);
    f.window->greetStudent();
    // The whole file is compared byte for byte, so a week or a term written in spite of the
    // closing would show up here.
    QCOMPARE(f.box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=6\r\n"));
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void WelcomeTest::dialog_asksAboutThisWeek_offeredAsTheBuiltInRuleHasIt_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monday");
    QTest::newRow("a Wednesday") << QDate(2027, 2, 10) << QDate(2027, 2, 8);
    QTest::newRow("a Monday") << QDate(2027, 2, 8) << QDate(2027, 2, 8);
    // 7 February 2027 ends the week of the 1st, but the dialog is expected to ask about the week
    // that begins the next day.
    QTest::newRow("a Sunday: the coming week") << QDate(2027, 2, 7) << QDate(2027, 2, 8);
    QTest::newRow("after the built-in rule's April turn") << QDate(2027, 4, 6) << QDate(2027, 4, 5);
}

void WelcomeTest::dialog_asksAboutThisWeek_offeredAsTheBuiltInRuleHasIt()
{
    QFETCH(QDate, today);
    QFETCH(QDate, monday);
    WelcomeDialog dialog(today);
    QCOMPARE(dialog.windowTitle(), u"Добро пожаловать"_s);
    QVERIFY(child<QGroupBox>(&dialog, u"WelcomeWeek"_s)->title().contains(monday.toString(u"dd.MM.yyyy"_s)));
    // An empty anchor makes parityOn() use the built-in rule, so the expected choice is worked out
    // here and needs no column in the table.
    const int builtIn = parityOn(monday, WeekAnchor {});
    QCOMPARE(child<QRadioButton>(&dialog, u"WelcomeNumerator"_s)->isChecked(), builtIn == 1);
    QCOMPARE(child<QRadioButton>(&dialog, u"WelcomeDenominator"_s)->isChecked(), builtIn == 2);

    // The student says otherwise, and leaves it for later.
    child<QRadioButton>(&dialog, builtIn == 1 ? u"WelcomeDenominator"_s : u"WelcomeNumerator"_s)->click();
    child<QPushButton>(&dialog, u"WelcomeLater"_s)->click();
    // "Later" accepts the dialog rather than rejecting it, since the week chosen in it still
    // counts.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.answer().week.monday, monday);
    // The types are 1 and 2, so 3 minus one of them gives the other: 3 - 1 = 2 and 3 - 2 = 1.
    QCOMPARE(dialog.answer().week.parity, 3 - builtIn);
    QCOMPARE(dialog.answer().next, WelcomeNext::Later);
    QVERIFY(!dialog.answer().term.isSet());
}

void WelcomeTest::dialog_termAsTheTermDialogGivesIt()
{
    WelcomeDialog dialog(QDate(2027, 2, 10));
    dialog.show();
    // The term's own dialog, answered as the student would.
    QTimer::singleShot(0, &dialog, [] {
        auto *term = qobject_cast<TermDialog *>(QApplication::activeModalWidget());
        QVERIFY(term);
        // The dialog opens without a term, and its dates count as a choice only while this box is
        // ticked.
        child<QCheckBox>(term, u"TermSet"_s)->setChecked(true);
        child<QDateEdit>(term, u"TermStart"_s)->setDate(QDate(2027, 2, 8));
        child<QDateEdit>(term, u"TermEnd"_s)->setDate(QDate(2027, 6, 30));
        term->accept();
    });
    // The click returns only when the term dialog has closed. The zero timer above must therefore
    // be set first: it fires in that dialog's event loop, fills in the dates and accepts it.
    child<QPushButton>(&dialog, u"WelcomeTermButton"_s)->click();
    QCOMPARE(child<QLabel>(&dialog, u"WelcomeTerm"_s)->text(), u"С 08.02.2027 по 30.06.2027."_s);
    child<QPushButton>(&dialog, u"WelcomeEditor"_s)->click();
    QCOMPARE(dialog.answer().term.first, QDate(2027, 2, 8));
    QCOMPARE(dialog.answer().term.last, QDate(2027, 6, 30));
    QCOMPARE(dialog.answer().next, WelcomeNext::Editor);
}

QTEST_MAIN(WelcomeTest)
#include "tst_welcome.moc"
