// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson length dialog, answered by keys as a person would.

#include "ui/common/secondarywindow.h"
#include "ui/lessonlength/lessonlengthdialog.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Opens the real modal dialog and answers it with key presses, then compares the returned length
// with the expected one. Because asking blocks until the dialog closes, the answering code is
// queued beforehand and runs inside the dialog's own event loop. A separate test checks that the
// window is wide enough for its title.
class LessonLengthDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void ask_data();
    void ask();
    void title_isShownWhole();
};

void LessonLengthDialogTest::ask_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("typed"); // replaces the offered number; empty: left as offered
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("chosen"); // 0: nothing

    QTest::newRow("kept") << 90 << QString() << true << 90;
    QTest::newRow("typed") << 90 << u"45"_s << true << 45;
    // 5 lies under the minimum of 10 and comes back as 10, neither refused nor replaced by the
    // offered 90.
    QTest::newRow("below the floor") << 90 << u"5"_s << true << 10;
    QTest::newRow("cancelled") << 90 << u"45"_s << false << 0;
}

void LessonLengthDialogTest::ask()
{
    QFETCH(int, offered);
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(int, chosen);

    int shownRangeLow = 0, shownRangeHigh = 0, shown = 0;
    // Must be queued before the call to ask below, which does not return until the dialog is
    // closed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<LessonLengthDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QSpinBox *>(u"LessonLengthEdit"_s);
        QVERIFY(edit);
        shownRangeLow = edit->minimum();
        shownRangeHigh = edit->maximum();
        shown = edit->value();
        if (!typed.isEmpty()) {
            // With the old number selected, typing replaces it; otherwise the digits would be
            // added to the 90.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        QTest::keyClick(edit, confirmed ? Qt::Key_Return : Qt::Key_Escape);
    });
    const std::optional<int> answer = LessonLengthDialog::ask(nullptr, {offered});

    QCOMPARE(shown, offered);
    QCOMPARE(shownRangeLow, 10);
    QCOMPARE(shownRangeHigh, 240);
    // 0 can stand for a cancelled dialog because it lies outside the range of 10 to 240.
    QCOMPARE(answer.value_or(0), chosen);
}

void LessonLengthDialogTest::title_isShownWhole()
{
    LessonLengthDialog dialog(90);
    dialog.show();
    // The width is checked only once the window is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), u"Длительность занятия"_s);
    QFont bold = dialog.font();
    bold.setBold(true);
    // The title, bold, beside the title bar's icon and three buttons.
    QVERIFY(wholeTitleWidth(&dialog) > QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 3 * 24);
    // The check above shows that the needed width is a plausible measure; this one holds the
    // dialog to it.
    QVERIFY2(dialog.width() >= wholeTitleWidth(&dialog), qPrintable(QString::number(dialog.width())));
}

QTEST_MAIN(LessonLengthDialogTest)
#include "tst_lessonlengthdialog.moc"
