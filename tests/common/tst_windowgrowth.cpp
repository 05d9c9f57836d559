// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the editor open at their layout's size and may be made
// larger: the extra width goes to the subject and room columns (and the
// editor's teacher column), the main window's extra height to the lessons'
// rows, and the size is kept for the next start.

#include "platform/fonts.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/fittedlabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

namespace {

const QString LongRoom = u"Лабораторный корпус, ауд. 305"_s;
const QString LongSubject = u"Аналитическая геометрия и линейная алгебра"_s;

// Wednesday 10.01.2024 with long texts in its first lesson.
void writeSchedule(test::Sandbox &box)
{
    // The numbered timetable is written first and read back as values, so only the two long texts
    // differ from it. The index arguments are the week's parity, the weekday and the lesson: 1, 3,
    // 1 is Wednesday's first lesson in one of the two weeks.
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    ScheduleValues values = schedulefile::read(box.path(u"zlv.zlv"_s));
    values[lessonValueIndex(1, 3, 1, Field::Subject)] = LongSubject;
    values[lessonValueIndex(1, 3, 1, Field::Room)] = LongRoom;
    schedulefile::write(box.path(u"zlv.zlv"_s), values);
}

} // namespace

class WindowGrowthTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow_givesTheWidthToSubjectAndRoom_andTheHeightToTheRows();
    void mainWindow_sizeIsKept_andAnUnchangedOneWritesNothing();
    void editor_givesTheWidthToSubjectRoomAndTeacher_andKeepsItsSize();
};

void WindowGrowthTest::initTestCase()
{
    // This runs once before the tests, so each window is built with the same fonts and locale. The
    // pixel sizes and the shortened texts below depend on the fonts.
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void WindowGrowthTest::mainWindow_givesTheWidthToSubjectAndRoom_andTheHeightToTheRows()
{
    test::Sandbox box;
    // The clock is set before the window is built, so that it opens on the Wednesday whose first
    // lesson has the long texts.
    box.time.set(QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
    writeSchedule(box);
    TForm1 window(box.services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *room = child<FittedLabel>(&window, u"Label17"_s);
    auto *subject = child<FittedLabel>(&window, u"Label9"_s);
    QCOMPARE(room->text(), LongRoom);
    // text() keeps the full string while shownText() is what fits the label, so a difference means
    // the text was cut.
    QVERIFY2(room->shownText() != LongRoom, qPrintable(room->shownText())); // shortened at the layout's size
    QVERIFY(subject->shownText() != LongSubject);

    window.resize(window.size() + QSize(400, 60));
    // A resize may reach the window only after events are processed, so the check is retried until
    // the central widget has its new size. The geometries below are valid only after that.
    QTRY_COMPARE(window.centralWidget()->size(), QSize(777 + 400, 506 + 60));
    // The extra 400 pixels of width are halved between subject and room, 200 each. The extra 60 of
    // height is shared by six rows, 10 each, so the first row grows from 41 to 51 and stays at
    // 112.
    QCOMPARE(child<QWidget>(&window, u"Panel6"_s)->geometry(), QRect(272, 112, 329 + 200, 41 + 10));
    // This column lies between subject and room: it moves right by the subject's 200 but keeps its
    // width of 65.
    QCOMPARE(child<QWidget>(&window, u"Panel10"_s)->geometry(), QRect(608 + 200, 112, 65, 51));
    QCOMPARE(child<QWidget>(&window, u"Panel14"_s)->geometry(), QRect(680 + 200, 112, 65 + 200, 51));
    QCOMPARE(child<QWidget>(&window, u"Panel7"_s)->geometry(), QRect(272, 160 + 10, 529, 51));
    // The sixth row has five taller rows above it, so it moves down by 5 × 10 = 50.
    QCOMPARE(child<QWidget>(&window, u"Panel21"_s)->geometry(), QRect(272, 352 + 50, 529, 51));
    // What lies below the rows moves down by the whole 60 and keeps its size.
    QCOMPARE(child<QWidget>(&window, u"Button10"_s)->geometry(), QRect(136, 400 + 60, 129, 41));
    QCOMPARE(child<QWidget>(&window, u"cl1"_s)->geometry(), QRect(688 + 400, 400 + 60, 80, 80));
    QCOMPARE(child<QWidget>(&window, u"StBar1"_s)->geometry(), QRect(0, 481 + 60, 777 + 400, 25));
    QCOMPARE(child<QWidget>(&window, u"Panel1"_s)->geometry(), QRect(8, 8, 105, 409)); // the day buttons stay
    // The room and the subject read whole now.
    QCOMPARE(room->shownText(), LongRoom);
    QCOMPARE(subject->shownText(), LongSubject);

    // A Sunday's banner covers the taller grid.
    box.time.set(QDateTime(QDate(2024, 1, 14), QTime(10, 0)));
    // Setting the clock does not by itself go through the window; the click makes it show the new
    // date.
    test::click(&window, u"Button8"_s);
    // The banner reaches from the first row to the end of the last: 112 + 281 = 393 = 352 + 41. It
    // therefore grows by the full 400 and 60, not by one column's or one row's share.
    QCOMPARE(child<QWidget>(&window, u"Panel32"_s)->geometry(), QRect(136, 112, 609 + 400, 281 + 60));

    // Back at the layout's size, it is the layout again.
    window.resize(window.minimumSizeHint());
    // Shrinking must undo the growth exactly, so positions have to be worked out from the layout's
    // own numbers and not from the previous size.
    QTRY_COMPARE(window.centralWidget()->size(), QSize(777, 506));
    QCOMPARE(child<QWidget>(&window, u"Panel14"_s)->geometry(), QRect(680, 112, 65, 41));
    QCOMPARE(child<QWidget>(&window, u"Panel32"_s)->geometry(), QRect(136, 112, 609, 281));
    QVERIFY(box.dialogs.errors.isEmpty());
}

void WindowGrowthTest::mainWindow_sizeIsKept_andAnUnchangedOneWritesNothing()
{
    test::Sandbox box;
    writeSchedule(box);
    // The settings hold no window size at first. The file is compared byte for byte after the
    // first window closes, so even a rewrite with other line ends would fail.
    box.write(u"zlv1.ini"_s, "[options]\r\npar=6\r\n");
    QSize opened;
    {
        TForm1 window(box.services());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        opened = window.size();
        window.close();
    }
    QCOMPARE(box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=6\r\n"));
    {
        TForm1 window(box.services());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With no size stored, the second window must open just as the first did.
        QCOMPARE(window.size(), opened);
        window.resize(opened + QSize(300, 120));
        QTRY_COMPARE(window.size(), opened + QSize(300, 120));
        window.close();
    }
    // The size is read through a new ProgramSettings on the same location, so it comes from what
    // was stored and not from the closed window.
    const QSize kept = ProgramSettings(box.settings).windowSize(ProgramSettings::SizedWindow::Main);
    QCOMPARE(kept, opened + QSize(300, 120));
    TForm1 again(box.services());
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), kept);
    // The stored size is the window's, but the growth must reach the central widget too: 777 + 300
    // by 506 + 120.
    QCOMPARE(again.centralWidget()->size(), QSize(777 + 300, 506 + 120));

    // A size smaller than the layout's opens at the layout's.
    ProgramSettings(box.settings).setWindowSize(ProgramSettings::SizedWindow::Main, QSize(200, 100));
    TForm1 small(box.services());
    small.show();
    QVERIFY(QTest::qWaitForWindowExposed(&small));
    QCOMPARE(small.centralWidget()->size(), QSize(777, 506));
}

void WindowGrowthTest::editor_givesTheWidthToSubjectRoomAndTeacher_andKeepsItsSize()
{
    test::Sandbox box;
    writeSchedule(box);
    // The timetable is opened before the editor is built, so the editor starts with a document.
    box.timetable.open(u"zlv.zlv"_s);
    QSize opened;
    {
        TForm2 editor(box.services());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        opened = editor.size();
        // What a student proof-reads: at the layout's width the field shows its end only.
        auto *subject = child<QLineEdit>(&editor, u"Edit25"_s);
        subject->setText(u"Аналитическая геометрия"_s);
        // The width is measured at each call, so the same check can fail before the resize and
        // pass after it. The 4 pixels leave room for the field's inner margins.
        const auto readsWhole = [subject] {
            return subject->fontMetrics().horizontalAdvance(subject->text())
                < subject->contentsRect().width() - 4;
        };
        QVERIFY(!readsWhole());
        editor.resize(opened + QSize(300, 100));
        QTRY_COMPARE(editor.size(), opened + QSize(300, 100));
        // Monday's first row: subject +120, room +60, teacher +120, the weeks at the end.
        QCOMPARE(child<QWidget>(&editor, u"Edit1"_s)->geometry(), QRect(56, 32, 121 + 120, 21));
        QCOMPARE(child<QWidget>(&editor, u"ComboBox1"_s)->geometry(), QRect(184 + 120, 32, 73, 21));
        QCOMPARE(child<QWidget>(&editor, u"Edit7"_s)->geometry(), QRect(264 + 120, 32, 49 + 60, 21));
        QCOMPARE(child<QWidget>(&editor, u"CheckBox1"_s)->geometry(), QRect(320 + 180, 32, 113, 17));
        QCOMPARE(child<QWidget>(&editor, u"TeacherEdit1"_s)->geometry(), QRect(440 + 180, 32, 121 + 120, 21));
        QCOMPARE(child<QWidget>(&editor, u"WeeksEdit1"_s)->geometry(), QRect(568 + 300, 32, 81, 21));
        // The pages take the whole extra width but keep their height of 305, although the window
        // is 100 taller.
        QCOMPARE(child<QWidget>(&editor, u"PageControl2"_s)->geometry(), QRect(8, 0, 673 + 300, 305));
        // The buttons and start times below stay where they are.
        QCOMPARE(child<QWidget>(&editor, u"Button3"_s)->geometry(), QRect(392, 376, 75, 25));
        QVERIFY(readsWhole());
        // The editor is hidden here, not closed, and its size must be kept all the same.
        editor.hide();
    }
    QCOMPARE(ProgramSettings(box.settings).windowSize(ProgramSettings::SizedWindow::Editor),
        opened + QSize(300, 100));
    TForm2 again(box.services());
    // This editor is never shown, so the kept size and the wider columns must already be in place
    // when its constructor returns.
    QCOMPARE(again.size(), opened + QSize(300, 100));
    QCOMPARE(child<QWidget>(&again, u"Edit1"_s)->width(), 121 + 120);
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(WindowGrowthTest)
#include "tst_windowgrowth.moc"
