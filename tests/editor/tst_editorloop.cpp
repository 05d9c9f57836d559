// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"

#include "ui/main/mainwindow.h"

#include <QLabel>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

class EditorLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void savedFile_isShownByTheMainWindowAtOnce();
};

// A user opens the schedule, fills in Wednesday's first lesson for both weeks
// and saves it to the file the settings name: the main window shows it at
// once, as it does after a reload.
void EditorLoopTest::savedFile_isShownByTheMainWindowAtOnce()
{
    test::Sandbox box;
    box.time.set(QDateTime(QDate(2024, 1, 10), QTime(10, 0))); // a Wednesday
    box.write(u"zlv1.ini"_s, "[options]\r\nFname=zlv.zlv\r\npar=6\r\n");
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    TForm1 main(box.services());
    TForm2 editor(box.services());
    auto *subject = child<QLabel>(&main, u"Label9"_s);
    const QString before = subject->text();
    QCOMPARE(before, u"v37"_s); // today is shown from the file as it was

    test::loadFrom(editor, box, u"zlv.zlv"_s);
    test::setText(editor, u"Edit25"_s, u"Физика"_s);
    child<QComboBox>(&editor, u"ComboBox13"_s)->setCurrentIndex(1);
    test::setText(editor, u"Edit26"_s, u"305"_s);
    test::setText(editor, u"Edit145"_s, u"8:30"_s);
    child<QCheckBox>(&editor, u"CheckBox13"_s)->click();
    test::saveTo(editor, box, u"zlv.zlv"_s);
    QCOMPARE(subject->text(), u"Физика"_s);
    QCOMPARE(child<QLabel>(&main, u"Label13"_s)->text(), u"лекция"_s);
    QCOMPARE(child<QLabel>(&main, u"Label17"_s)->text(), u"305"_s);
    QCOMPARE(child<QLabel>(&main, u"Label29"_s)->text(), u"8:30"_s);
    QCOMPARE(child<QLabel>(&main, u"Label10"_s)->text(), u"v40"_s);
    test::click(&main, u"fsBitBtn1"_s);
    QCOMPARE(subject->text(), u"Физика"_s);

    // The every-week box put the same lesson into the denominator week.
    child<QRadioButton>(&main, u"RadioButton2"_s)->click();
    QCOMPARE(subject->text(), u"Физика"_s);
    QCOMPARE(child<QLabel>(&main, u"Label13"_s)->text(), u"лекция"_s);
    QCOMPARE(child<QLabel>(&main, u"Label10"_s)->text(), u"v148"_s);
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(EditorLoopTest)
#include "tst_editorloop.moc"
