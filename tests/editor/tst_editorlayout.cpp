// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"
#include "platform/fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

namespace {

// Compares the editor window with tables of control names, places, texts and Tab order. A test
// builds a TForm2 on a Sandbox, finds controls by object name and checks what it finds; the focus
// and closing tests also show the window. The names matter because their numbers do not follow the
// rows on screen, so the tables spell the order out. Weeks, days and lessons are nested: one outer
// tab control holds two week pages, and each of these holds a tab control with six day pages.
QStringList names(QStringView spaced)
{
    return spaced.toString().split(u' ', Qt::SkipEmptyParts);
}

// Rows are 32 pixels apart within a day page: lesson 1 is at 32 and lesson 6 at 192.
int rowTop(int lesson)
{
    return 32 + 32 * (lesson - 1);
}

// The named control that has the focus; a combo's line edit or a page
// control's tab bar stands for its owner.
QString focusedName()
{
    // The pattern is anchored at both ends, so a helper widget inside a control does not pass for
    // the control, and a search from it goes on to its parent.
    static const QRegularExpression named(
        u"^(Edit|ComboBox|CheckBox|Button|PageControl|TeacherEdit|WeeksEdit)\\d+$"_s);
    // Starts at the widget that has the focus and climbs until a name fits. With nothing focused
    // the loop does not run.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (named.match(w->objectName()).hasMatch())
            return w->objectName();
    // A readable word in the list of visited controls shows at which step the focus was lost.
    return u"(none)"_s;
}

} // namespace

// Each test makes its own window, so a page or a text changed by one test cannot reach the next.
class EditorLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void controlNames_followTheNumbering_data();
    void controlNames_followTheNumbering();
    void everyName_isGivenOnce();
    void windowControls_data();
    void windowControls();
    void startState();
    void focusOrder_data();
    void focusOrder();
    void closing_onlyHides_keepsFieldsAndPages();
    void screenReader_namesWeekDayAndLesson();
};

void EditorLayoutTest::controlNames_followTheNumbering_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("rooms");
    // Empty for the second week, whose pages have no boxes. The test takes an empty list as a
    // demand that none exist.
    QTest::addColumn<QStringList>("boxes");

    // Rows 1 to 6 of each day page.
    QTest::newRow("numerator Monday")
        << u"TabSheet1"_s << names(u"Edit1 Edit2 Edit3 Edit4 Edit5 Edit6")
        << names(u"ComboBox1 ComboBox2 ComboBox3 ComboBox6 ComboBox5 ComboBox4")
        << names(u"Edit7 Edit8 Edit9 Edit12 Edit11 Edit10")
        << names(u"CheckBox1 CheckBox2 CheckBox3 CheckBox4 CheckBox5 CheckBox6");
    // From Tuesday on the numbers snake: row 1 has subject 13 and room 14, row 2 has room 15 and
    // subject 16. So the subject has the lower number in odd rows and the higher in even ones.
    QTest::newRow("numerator Tuesday")
        << u"TabSheet2"_s << names(u"Edit13 Edit16 Edit17 Edit20 Edit21 Edit24")
        << names(u"ComboBox7 ComboBox8 ComboBox9 ComboBox10 ComboBox11 ComboBox12")
        << names(u"Edit14 Edit15 Edit18 Edit19 Edit22 Edit23")
        << names(u"CheckBox7 CheckBox8 CheckBox9 CheckBox10 CheckBox11 CheckBox12");
    QTest::newRow("numerator Wednesday")
        << u"TabSheet3"_s << names(u"Edit25 Edit28 Edit29 Edit32 Edit33 Edit36")
        << names(u"ComboBox13 ComboBox14 ComboBox15 ComboBox16 ComboBox17 ComboBox18")
        << names(u"Edit26 Edit27 Edit30 Edit31 Edit34 Edit35")
        << names(u"CheckBox13 CheckBox14 CheckBox15 CheckBox16 CheckBox17 CheckBox18");
    QTest::newRow("numerator Thursday")
        << u"TabSheet4"_s << names(u"Edit37 Edit40 Edit41 Edit44 Edit45 Edit48")
        << names(u"ComboBox19 ComboBox20 ComboBox21 ComboBox22 ComboBox23 ComboBox24")
        << names(u"Edit38 Edit39 Edit42 Edit43 Edit46 Edit47")
        << names(u"CheckBox19 CheckBox20 CheckBox21 CheckBox22 CheckBox23 CheckBox24");
    QTest::newRow("numerator Friday")
        << u"TabSheet5"_s << names(u"Edit49 Edit52 Edit53 Edit56 Edit57 Edit60")
        << names(u"ComboBox25 ComboBox26 ComboBox27 ComboBox28 ComboBox29 ComboBox30")
        << names(u"Edit50 Edit51 Edit54 Edit55 Edit58 Edit59")
        << names(u"CheckBox25 CheckBox26 CheckBox27 CheckBox28 CheckBox29 CheckBox30");
    QTest::newRow("numerator Saturday")
        << u"TabSheet6"_s << names(u"Edit61 Edit64 Edit65 Edit68 Edit69 Edit72")
        << names(u"ComboBox31 ComboBox32 ComboBox33 ComboBox34 ComboBox35 ComboBox36")
        << names(u"Edit62 Edit63 Edit66 Edit67 Edit70 Edit71")
        << names(u"CheckBox31 CheckBox32 CheckBox33 CheckBox34 CheckBox35 CheckBox36");
    // The second week repeats the first with 72 added to each edit and 36 to each combo. Its pages
    // start at TabSheet9, since 7 and 8 are the two week pages.
    QTest::newRow("denominator Monday")
        << u"TabSheet9"_s << names(u"Edit73 Edit74 Edit75 Edit76 Edit77 Edit78")
        << names(u"ComboBox37 ComboBox38 ComboBox39 ComboBox42 ComboBox41 ComboBox40")
        << names(u"Edit79 Edit80 Edit81 Edit84 Edit83 Edit82") << QStringList();
    QTest::newRow("denominator Tuesday")
        << u"TabSheet10"_s << names(u"Edit85 Edit88 Edit89 Edit92 Edit93 Edit96")
        << names(u"ComboBox43 ComboBox44 ComboBox45 ComboBox46 ComboBox47 ComboBox48")
        << names(u"Edit86 Edit87 Edit90 Edit91 Edit94 Edit95") << QStringList();
    QTest::newRow("denominator Wednesday")
        << u"TabSheet11"_s << names(u"Edit97 Edit100 Edit101 Edit104 Edit105 Edit108")
        << names(u"ComboBox49 ComboBox50 ComboBox51 ComboBox52 ComboBox53 ComboBox54")
        << names(u"Edit98 Edit99 Edit102 Edit103 Edit106 Edit107") << QStringList();
    QTest::newRow("denominator Thursday")
        << u"TabSheet12"_s << names(u"Edit109 Edit112 Edit113 Edit116 Edit117 Edit120")
        << names(u"ComboBox55 ComboBox56 ComboBox57 ComboBox58 ComboBox59 ComboBox60")
        << names(u"Edit110 Edit111 Edit114 Edit115 Edit118 Edit119") << QStringList();
    QTest::newRow("denominator Friday")
        << u"TabSheet13"_s << names(u"Edit121 Edit124 Edit125 Edit128 Edit129 Edit132")
        << names(u"ComboBox61 ComboBox62 ComboBox63 ComboBox64 ComboBox65 ComboBox66")
        << names(u"Edit122 Edit123 Edit126 Edit127 Edit130 Edit131") << QStringList();
    QTest::newRow("denominator Saturday")
        << u"TabSheet14"_s << names(u"Edit133 Edit136 Edit137 Edit140 Edit141 Edit144")
        << names(u"ComboBox67 ComboBox68 ComboBox69 ComboBox70 ComboBox71 ComboBox72")
        << names(u"Edit134 Edit135 Edit138 Edit139 Edit142 Edit143") << QStringList();
}

// Each name sits on its page in the row and column the table gives it.
void EditorLayoutTest::controlNames_followTheNumbering()
{
    QFETCH(QString, page);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, rooms);
    QFETCH(QStringList, boxes);

    test::Sandbox box;
    TForm2 form(box.services());
    const QWidget *sheet = child<QWidget>(&form, page);
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const int top = rowTop(lesson);
        const auto *subject = child<QLineEdit>(&form, subjects[lesson - 1]);
        const auto *kind = child<QComboBox>(&form, kinds[lesson - 1]);
        const auto *room = child<QLineEdit>(&form, rooms[lesson - 1]);
        // The page must be the direct parent, as the positions below are measured from the
        // parent's corner.
        QCOMPARE(subject->parentWidget(), sheet);
        QCOMPARE(kind->parentWidget(), sheet);
        QCOMPARE(room->parentWidget(), sheet);
        QCOMPARE(subject->geometry(), QRect(56, top, 121, 21));
        QCOMPARE(kind->geometry(), QRect(184, top, 73, 21));
        QCOMPARE(room->geometry(), QRect(264, top, 49, 21));
        if (!boxes.isEmpty()) {
            const auto *everyWeek = child<QCheckBox>(&form, boxes[lesson - 1]);
            QCOMPARE(everyWeek->parentWidget(), sheet);
            QCOMPARE(everyWeek->geometry(), QRect(320, top, 113, 17));
            QCOMPARE(everyWeek->text(), u"Каждую неделю"_s);
        }
        // The row number is looked for by text, place and font size, so the table need not carry a
        // label name for each row.
        const auto labels = sheet->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
            return label->text() == QString::number(lesson) && label->geometry() == QRect(40, top, 17, 24)
                && label->font().pixelSize() == 19;
        }));
    }
    // Catches a box on a page of the second week, which the loop above would pass over.
    QCOMPARE(sheet->findChildren<QCheckBox *>().isEmpty(), boxes.isEmpty());
}

void EditorLayoutTest::everyName_isGivenOnce()
{
    test::Sandbox box;
    TForm2 form(box.services());
    // 150 edits are 144 subjects and rooms and 6 start times, 72 combos are one per lesson, and 36
    // boxes cover the first week. The 14 pages are 2 weeks and 12 days.
    const QList<std::pair<QString, int>> families {{u"Edit"_s, 150}, {u"ComboBox"_s, 72}, {u"CheckBox"_s, 36},
        {u"Label"_s, 79}, {u"TabSheet"_s, 14}, {u"PageControl"_s, 3}, {u"Button"_s, 3}};
    for (const auto &[prefix, count] : families) {
        for (int n = 1; n <= count; ++n)
            QVERIFY2(form.findChildren<QWidget *>(prefix + QString::number(n)).size() == 1,
                qPrintable(prefix + QString::number(n)));
        // The number after the last must be free; otherwise a control was added and the count here
        // is out of date.
        QVERIFY(!form.findChild<QWidget *>(prefix + QString::number(count + 1)));
    }
}

void EditorLayoutTest::windowControls_data()
{
    QTest::addColumn<QString>("name");
    // A label's size depends on the font found on the machine, so such rows give a position and
    // leave width and height at 0.
    QTest::addColumn<QRect>("place"); // an empty size: sized to its text
    QTest::addColumn<QString>("text");

    QTest::newRow("load") << u"Button2"_s << QRect(16, 320, 75, 25) << u"Загрузить"_s;
    QTest::newRow("save") << u"Button1"_s << QRect(104, 320, 75, 25) << u"Сохранить"_s;
    QTest::newRow("close") << u"Button3"_s << QRect(392, 376, 75, 25) << u"Закрыть"_s;
    QTest::newRow("caption") << u"Label73"_s << QRect(48, 392, 0, 0) << u"Время начала"_s;
    // Start times stand 24 pixels apart, from 328 for lesson 1 to 448 for lesson 6. Their labels
    // are Label74 to Label79 and their edits Edit145 to Edit150.
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const int top = 328 + 24 * (lesson - 1);
        const QString number = QString::number(lesson);
        // The row name carries the lesson number, so a failure tells which line of the block is
        // wrong.
        QTest::addRow("label %d", lesson)
            << u"Label"_s + QString::number(73 + lesson) << QRect(232, top, 0, 0) << number;
        QTest::addRow("start time %d", lesson)
            << u"Edit"_s + QString::number(144 + lesson) << QRect(256, top, 57, 21) << u"---"_s;
    }
}

void EditorLayoutTest::windowControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    test::Sandbox box;
    TForm2 form(box.services());
    const QWidget *w = child<QWidget>(&form, name);
    // These controls belong to the window and not to a page, so they stay in view on every tab.
    QCOMPARE(w->parentWidget(), &form);
    // QRect counts a width or height of 0 as empty, which marks the rows that give a position
    // alone.
    if (place.isEmpty())
        QCOMPARE(w->pos(), place.topLeft());
    else
        QCOMPARE(w->geometry(), place);
    // The last branch takes whatever is neither button nor label for a line edit, so a table row
    // with another kind of control needs a branch of its own.
    if (auto *button = qobject_cast<const QPushButton *>(w))
        QCOMPARE(button->text(), text);
    else if (auto *label = qobject_cast<const QLabel *>(w))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<const QLineEdit *>(w)->text(), text);
}

void EditorLayoutTest::startState()
{
    test::Sandbox box;
    TForm2 form(box.services());
    QVERIFY(form.isWindow());
    // Building the form does not show it; the tests that need it on screen call show() themselves.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), u"Редактор"_s);
    // "MS Sans Serif" as the families installed for it, the whole fallback
    // list, since the fields take any typed text.
    const QStringList windowFace = installedFamilies(u"MS Sans Serif"_s, TextRange::AnyText);
    QCOMPARE(form.font().families(), windowFace);
    // Sizes are in pixels, so the fixed positions fit the text whatever the screen's points per
    // inch.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(child<QLabel>(&form, u"Label73"_s)->font().pixelSize(), 19);
    QCOMPARE(child<QLabel>(&form, u"Label74"_s)->font().pixelSize(), 16);
    QCOMPARE(child<QLabel>(&form, u"Label74"_s)->font().families(), windowFace);

    auto *weeks = child<QTabWidget>(&form, u"PageControl2"_s);
    QCOMPARE(weeks->geometry(), QRect(8, 0, 673, 305));
    QCOMPARE(weeks->count(), 2);
    // The two captions differ in their first letter's case, and the comparison is exact.
    QCOMPARE(weeks->tabText(0), u"числитель"_s);
    QCOMPARE(weeks->tabText(1), u"Знаменатель"_s);
    QCOMPARE(weeks->currentWidget()->objectName(), u"TabSheet7"_s);
    QCOMPARE(weeks->widget(1)->objectName(), u"TabSheet8"_s);
    const QStringList days {
        u"Понедельник"_s, u"Вторник"_s, u"Среда"_s, u"Четверг"_s, u"Пятница"_s, u"Суббота"_s};
    for (const QString &name : {u"PageControl1"_s, u"PageControl3"_s}) {
        auto *dayPages = child<QTabWidget>(&form, name);
        QCOMPARE(dayPages->geometry(), QRect(0, 4, 657, 261));
        QCOMPARE(dayPages->count(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(dayPages->tabText(i), days[i]);
        QCOMPARE(dayPages->currentIndex(), 0);
    }
    // Each day control must sit inside its own week page; swapped, the tabs would look right and
    // show the wrong week.
    QCOMPARE(child<QWidget>(&form, u"PageControl1"_s)->parentWidget()->objectName(), u"TabSheet7"_s);
    QCOMPARE(child<QWidget>(&form, u"PageControl3"_s)->parentWidget()->objectName(), u"TabSheet8"_s);

    // The pattern leaves out teacher and weeks edits and the line edits inside combos. Cutting
    // four letters off the name leaves the number, and those above 144 are start times.
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>(QRegularExpression(u"^Edit\\d+$"_s)))
        QCOMPARE(edit->text(), edit->objectName().mid(4).toInt() > 144 ? u"---"_s : u"-"_s);
    for (const QComboBox *kind : form.findChildren<QComboBox *>()) {
        QVERIFY(kind->isEditable());
        // The dash is item 0, followed by the three kinds. The text is checked apart from the
        // index, as an editable combo can show text that is not its current item.
        QCOMPARE(kind->count(), 4);
        QCOMPARE(kind->itemText(1), u"лекция"_s);
        QCOMPARE(kind->itemText(2), u"упр"_s);
        QCOMPARE(kind->itemText(3), u"лаба"_s);
        QCOMPARE(kind->currentIndex(), 0);
        QCOMPARE(kind->currentText(), u"-"_s);
    }
    for (const QCheckBox *everyWeek : form.findChildren<QCheckBox *>())
        QVERIFY(!everyWeek->isChecked());
}

void EditorLayoutTest::focusOrder_data()
{
    // Both positions count from 0, as the tab controls do: week 1 and day 2 mean the second week's
    // Wednesday.
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("day");
    QTest::addColumn<QStringList>("page"); // the fields of the day page in Tab order

    // Tab follows the numbers here and not the rows: after the subjects it goes through rooms 7, 8
    // and 9 downwards, then from row 6 up to row 4, because Edit10 is in row 6.
    QTest::newRow("numerator Monday by columns")
        << 0 << 0
        << names(u"PageControl1 Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit11 Edit12 "
                 u"ComboBox1 ComboBox2 ComboBox3 ComboBox4 ComboBox5 ComboBox6 "
                 u"CheckBox1 CheckBox2 CheckBox3 CheckBox4 CheckBox5 CheckBox6");
    // Odd rows run from subject to box and even rows from box back to subject, so the focus moves
    // straight down at each row's end.
    QTest::newRow("numerator Friday snakes")
        << 0 << 4
        << names(u"PageControl1 Edit49 ComboBox25 Edit50 CheckBox25 CheckBox26 Edit51 ComboBox26 Edit52 "
                 u"Edit53 ComboBox27 Edit54 CheckBox27 CheckBox28 Edit55 ComboBox28 Edit56 "
                 u"Edit57 ComboBox29 Edit58 CheckBox29 CheckBox30 Edit59 ComboBox30 Edit60");
    QTest::newRow("denominator Monday by columns")
        << 1 << 0
        << names(u"PageControl3 Edit73 Edit74 Edit75 Edit76 Edit77 Edit78 Edit79 Edit80 Edit81 Edit82 Edit83 "
                 u"Edit84 ComboBox37 ComboBox38 ComboBox39 ComboBox40 ComboBox41 ComboBox42");
    // The same snake without boxes: row 1 ends at its room, Edit98, and row 2 begins at its room,
    // Edit99.
    QTest::newRow("denominator Wednesday snakes")
        << 1 << 2
        << names(
               u"PageControl3 Edit97 ComboBox49 Edit98 Edit99 ComboBox50 Edit100 Edit101 ComboBox51 Edit102 "
               u"Edit103 ComboBox52 Edit104 Edit105 ComboBox53 Edit106 Edit107 ComboBox54 Edit108");
}

// Tab from the outer page control runs through the day page in front (its
// lessons, then their teachers and weeks row by row), then "Сохранить",
// "Загрузить", the start times, "Закрыть", and back.
void EditorLayoutTest::focusOrder()
{
    QFETCH(int, week);
    QFETCH(int, day);
    QFETCH(QStringList, page);

    test::Sandbox box;
    TForm2 form(box.services());
    auto *weeks = child<QTabWidget>(&form, u"PageControl2"_s);
    // Both pages are brought to the front before the walk, since Tab skips fields on hidden pages.
    weeks->setCurrentIndex(week);
    child<QTabWidget>(&form, week == 0 ? u"PageControl1"_s : u"PageControl3"_s)->setCurrentIndex(day);
    form.show();
    form.activateWindow();
    // Without an active window no widget would hold the keyboard focus and the walk could not
    // begin.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    weeks->setFocus(Qt::TabFocusReason);

    QStringList details;
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        // Teacher and weeks edits are numbered straight through all lessons. Lesson 1 on the first
        // week's Friday is 4 * 6 + 1 = 25.
        const int number = week * DayCount * LessonCount + day * LessonCount + lesson;
        details << u"TeacherEdit%1"_s.arg(number) << u"WeeksEdit%1"_s.arg(number);
    }
    // The list ends with the control it began with, so it also proves that the Tab order closes
    // into a ring.
    const QStringList expected = QStringList {u"PageControl2"_s} + page + details
        + names(u"Button1 Button2 Edit145 Edit146 Edit147 Edit148 Edit149 Edit150 Button3 PageControl2");
    QStringList walked {focusedName()};
    // The length of the expected list bounds the walk, so a wrong order that never returns to the
    // start still ends.
    while (walked.size() < expected.size()) {
        // The key goes to the widget that has the focus now, which may be the line edit inside a
        // combo; focusedName() turns it into the owner's name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusedName();
    }
    QCOMPARE(walked, expected);
}

void EditorLayoutTest::closing_onlyHides_keepsFieldsAndPages()
{
    test::Sandbox box;
    // The pointer turns null if the form is deleted, so the checks below tell hiding from
    // deleting. The form is made with new so that a deletion on closing would be possible at all.
    QPointer<TForm2> form = new TForm2(box.services());
    // Watching starts before the first show, so no closing can slip past the count.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    form->show();
    test::setText(*form, u"Edit1"_s, u"Физика"_s);
    child<QTabWidget>(form.get(), u"PageControl1"_s)->setCurrentIndex(3);

    // The typed subject is an unsaved change, so closing asks about it. The answer has to be ready
    // before the click.
    box.dialogs.answer<UnsavedChangesQuestion>(UnsavedChoice::Discard);
    child<QPushButton>(form.get(), u"Button3"_s)->click();
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(form->close()); // the window's own close box
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    // The editor is no main window: closing it never ends the program.
    QCOMPARE(lastClosed.count(), 0);

    form->show();
    // Discarding did not reset the window: text and day page are the same when it is shown again.
    QCOMPARE(test::text(*form, u"Edit1"_s), u"Физика"_s);
    QCOMPARE(child<QTabWidget>(form.get(), u"PageControl1"_s)->currentIndex(), 3);
    // The form has no parent and closing did not delete it, so the test has to.
    delete form;
}

void EditorLayoutTest::screenReader_namesWeekDayAndLesson()
{
    test::Sandbox box;
    TForm2 editor(box.services());
    // Asks for the name as a screen reader gets it, from the accessibility interface and not from
    // the widget's own properties.
    const auto name = [&](const QString &control) {
        return QAccessible::queryAccessibleInterface(test::child<QWidget>(&editor, control))
            ->text(QAccessible::Name);
    };
    // Edit17 is the subject in row 3 of the first Tuesday. The parts go from week and day to
    // lesson and column.
    QCOMPARE(name(u"Edit17"_s), u"числитель, Вторник, пара 3, предмет"_s);
    // Focus in an editable combo lies in its inner line edit, so the name has to be on that
    // widget.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(test::child<QComboBox>(&editor, u"ComboBox45"_s)->lineEdit())
            ->text(QAccessible::Name),
        u"Знаменатель, Вторник, пара 3, вид занятия"_s);
    QCOMPARE(name(u"Edit143"_s), u"Знаменатель, Суббота, пара 6, аудитория"_s);
    // Start times hold for every day and both weeks, so their name has neither.
    QCOMPARE(name(u"Edit150"_s), u"Время начала, пара 6"_s);
}

// Fonts, focus and accessibility need a full widget application, which this macro sets up.
QTEST_MAIN(EditorLayoutTest)
#include "tst_editorlayout.moc"
