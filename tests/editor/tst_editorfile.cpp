// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"

#include "model/usererror.h"
#include "storage/codepage.h"
#include "ui/common/errorbox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

namespace {

// Drives the editor window through its Load and Save buttons and compares the bytes on disk with
// the text in the fields. Each test makes a Sandbox, which supplies the folder, the services and
// the queued dialog answers, and then a TForm2 on top of it. An answer has to be queued before the
// click that opens the dialog, and an empty answer stands for cancel. A schedule file is 222 lines
// ending in CR LF: 216 for subject, kind and room of every lesson, then six start times.
QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The value for line n is "v" and n and sits at index n - 1, so a field that shows the wrong line
// is told by its number.
QList<QByteArray> numberedLines()
{
    return test::lines(test::numberedScheduleFile());
}

} // namespace

// The editor is a real window here, and a slot with a _data partner runs once for each row of that
// table.
class EditorFileTest : public QObject
{
    Q_OBJECT

private slots:
    void kindDifferingOnlyInCase_staysAsLoaded_whenTheFieldIsLeft();
    void saveRightAfterStart_writesPlaceholders();
    void firstShow_holdsTheShownFile_andSaveOffersIt_data();
    void firstShow_holdsTheShownFile_andSaveOffersIt();
    void loadThenSave_reproducesFileByteForByte();
    void loadShortFile_emptiesEveryOtherField();
    void load_keepsBoxesAndFillsDenominatorFromFile();
    void dialogs_offerTitlesFilterAndLastChosenPath();
    void cancel_changesNothing();
    void save_usesNameAsTypedAndReplacesExistingFile();
    void textTheCodePageCannotHold_keepsOtherFields_data();
    void textTheCodePageCannotHold_keepsOtherFields();
    void fileFailure_showsErrorAndChangesNothing_data();
    void fileFailure_showsErrorAndChangesNothing();
};

void EditorFileTest::saveRightAfterStart_writesPlaceholders()
{
    // The sandbox is declared before the form, so it is destroyed after it and its services
    // outlast the window that uses them.
    test::Sandbox box;
    TForm2 form(box.services());
    // 2 weeks of 6 days with 6 lessons of 3 fields make 216 dashes; the six start times have a
    // placeholder of their own.
    QCOMPARE(test::saveTo(form, box, u"fresh.zlv"_s),
        QByteArray("-\r\n").repeated(216) + QByteArray("---\r\n").repeated(6));
    QVERIFY(box.dialogs.errors.isEmpty());
}

// The main window shows "zlv.zlv" from the current folder, or a file the
// settings name; the editor opens on it the first time it is shown.
void EditorFileTest::firstShow_holdsTheShownFile_andSaveOffersIt_data()
{
    QTest::addColumn<QString>("shown"); // relative to the current folder
    QTest::addColumn<bool>("readable");
    QTest::newRow("default file") << u"zlv.zlv"_s << true;
    QTest::newRow("file in another folder") << u"term/Spring Term.zlv"_s << true;
    QTest::newRow("missing file starts with placeholders") << u"gone.zlv"_s << false;
    QTest::newRow("a folder in its place") << u"term"_s << false;
}

void EditorFileTest::firstShow_holdsTheShownFile_andSaveOffersIt()
{
    QFETCH(QString, shown);
    QFETCH(bool, readable);
    test::Sandbox box;
    // An empty name gives the sandbox folder itself. The subfolder has to exist before a file is
    // written into it.
    QDir(box.path(QString())).mkpath(u"term"_s);
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    box.write(u"term/Spring Term.zlv"_s, test::numberedScheduleFile());
    try {
        // Opening throws for a missing file or a folder. The catch lets the test go on to see how
        // the editor starts after that, and fails if the file should have been readable.
        box.timetable.open(shown);
    } catch (const UserError &) {
        QVERIFY(!readable);
    }
    TForm2 form(box.services());
    form.show();
    QCOMPARE(test::text(form, u"Edit1"_s), readable ? u"v1"_s : u"-"_s);
    QCOMPARE(test::text(form, u"ComboBox72"_s), readable ? u"v215"_s : u"-"_s);
    QCOMPARE(test::text(form, u"Edit150"_s), readable ? u"v222"_s : u"---"_s);
    // Holds for the unreadable rows too: the editor starts with placeholders and shows no error
    // box of its own.
    QVERIFY(box.dialogs.errors.isEmpty());

    // Shown again, it keeps what was typed.
    test::setText(form, u"Edit1"_s, u"Химия"_s);
    form.hide();
    form.show();
    QCOMPARE(test::text(form, u"Edit1"_s), u"Химия"_s);

    // Cancelling is enough, as the test wants just the path that the dialog was asked to start
    // with.
    box.dialogs.saveAnswers.enqueue(QString());
    test::click(&form, u"Button1"_s);
    QCOMPARE(box.dialogs.saveRequests.size(), 1);
    // Save starts from the full path of the file on show, or from the default name if none could
    // be read.
    QCOMPARE(box.dialogs.saveRequests[0].initialPath,
        readable ? QFileInfo(box.path(shown)).absoluteFilePath() : u"Zlv.zlv"_s);
    // Load offers what it always does.
    box.dialogs.openAnswers.enqueue(QString());
    test::click(&form, u"Button2"_s);
    QCOMPARE(box.dialogs.openRequests[0].initialPath, u"zlv.zlv"_s);
}

void EditorFileTest::loadThenSave_reproducesFileByteForByte()
{
    QList<QByteArray> lines = numberedLines();
    // Indexes 1, 4, 7 and so on up to 16 are the kinds of the first Monday's six lessons; 109 and
    // 112 are kinds in the second week.
    lines[1] = cp1251::encode(u"семинар"); // kinds outside the list
    lines[4] = QByteArray();
    lines[7] = "  spaced  ";
    // A QLineEdit holds 32767 characters unless told otherwise and would cut this text without a
    // word.
    lines[10] = QByteArray(40000, 'x'); // longer than a line edit takes by default
    // With the line end added this becomes two CRs and an LF. Just the last CR belongs to the line
    // end.
    lines[13] = "a\rb\r"; // a CR that ends no line is text
    lines[16] = "\x01\t\x7F";
    lines[109] = cp1251::encode(u"Лаба");
    // 0x98 has no character in Windows-1251, yet the byte has to survive the way through the field
    // and back.
    lines[112] = "\xC0\x98\xFF";
    lines[216] = "8:00";
    const QByteArray file = crlfLines(lines);

    test::Sandbox box;
    box.write(u"in.zlv"_s, file);
    TForm2 form(box.services());
    test::loadFrom(form, box, u"in.zlv"_s);
    // Saved under another name, so the bytes compared were written by the form and are not the
    // input left in place.
    QCOMPARE(test::saveTo(form, box, u"out.zlv"_s), file);
    QVERIFY(box.dialogs.errors.isEmpty());

    // A kind outside the list is the combo's text; the list neither grows nor is searched.
    auto *kind = child<QComboBox>(&form, u"ComboBox1"_s);
    QCOMPARE(kind->currentText(), u"семинар"_s);
    QCOMPARE(kind->count(), 4);
    QCOMPARE(kind->currentIndex(), 0);
    // The list has this word in small letters. The loaded spelling must win over the list's.
    QCOMPARE(child<QComboBox>(&form, u"ComboBox37"_s)->currentText(), u"Лаба"_s);
    QCOMPARE(child<QComboBox>(&form, u"ComboBox37"_s)->count(), 4);
}

void EditorFileTest::loadShortFile_emptiesEveryOtherField()
{
    test::Sandbox box;
    box.write(u"three.zlv"_s, cp1251::encode(u"Физика\r\nлаба\r\n305\r\n"));
    TForm2 form(box.services());
    test::loadFrom(form, box, u"three.zlv"_s);

    QCOMPARE(test::text(form, u"Edit1"_s), u"Физика"_s);
    QCOMPARE(child<QLineEdit>(&form, u"Edit1"_s)->cursorPosition(), 0); // shown from its start
    QCOMPARE(test::text(form, u"ComboBox1"_s), u"лаба"_s);
    QCOMPARE(test::text(form, u"Edit7"_s), u"305"_s);
    // A line the file lacks gives an empty field, not the placeholder dash.
    QCOMPARE(test::text(form, u"Edit145"_s), QString());
    QCOMPARE(test::text(form, u"ComboBox72"_s), QString());
    // The file had 3 lines, and the save fills up to 222 with 219 empty ones.
    QCOMPARE(test::saveTo(form, box, u"out.zlv"_s),
        cp1251::encode(u"Физика\r\nлаба\r\n305\r\n") + QByteArray("\r\n").repeated(219));
}

void EditorFileTest::load_keepsBoxesAndFillsDenominatorFromFile()
{
    test::Sandbox box;
    box.write(u"n.zlv"_s, test::numberedScheduleFile());
    TForm2 form(box.services());
    // The first and the last box are ticked before loading, to see that the file neither clears
    // them nor is overruled by them.
    child<QCheckBox>(&form, u"CheckBox1"_s)->click();
    child<QCheckBox>(&form, u"CheckBox36"_s)->click();
    test::loadFrom(form, box, u"n.zlv"_s);

    QVERIFY(child<QCheckBox>(&form, u"CheckBox1"_s)->isChecked());
    QVERIFY(child<QCheckBox>(&form, u"CheckBox36"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(&form, u"CheckBox2"_s)->isChecked());
    // A ticked box copies nothing during a load: the second week shows v109 from its own line, not
    // v1 from the first week.
    QCOMPARE(test::text(form, u"Edit73"_s), u"v109"_s);
    QCOMPARE(test::text(form, u"ComboBox37"_s), u"v110"_s);
    QCOMPARE(test::text(form, u"Edit79"_s), u"v111"_s);
    QCOMPARE(test::text(form, u"Edit144"_s), u"v214"_s);
    QCOMPARE(test::saveTo(form, box, u"out.zlv"_s), test::numberedScheduleFile());
}

void EditorFileTest::dialogs_offerTitlesFilterAndLastChosenPath()
{
    test::Sandbox box;
    box.write(u"n.zlv"_s, test::numberedScheduleFile());
    TForm2 form(box.services());
    // Each dialog is used twice: the first request shows the default name, the second what was
    // chosen before.
    test::loadFrom(form, box, u"n.zlv"_s);
    test::loadFrom(form, box, u"n.zlv"_s);
    test::saveTo(form, box, u"saved.zlv"_s);
    test::saveTo(form, box, u"saved.zlv"_s);

    const auto &opens = box.dialogs.openRequests;
    const auto &saves = box.dialogs.saveRequests;
    QCOMPARE(opens.size(), 2);
    QCOMPARE(saves.size(), 2);
    QCOMPARE(opens[0].title, u"Откройся!!!"_s);
    QCOMPARE(saves[0].title, u"Сохранись!!!"_s);
    QCOMPARE(opens[0].filter, u"Расписание|*.zlv"_s);
    QCOMPARE(saves[0].filter, u"Расписание|*.zlv"_s);
    QCOMPARE(opens[0].initialPath, u"zlv.zlv"_s);
    // Two files were loaded by now and Save still offers its default, so each dialog remembers its
    // own path. The defaults differ in their first letter.
    QCOMPARE(saves[0].initialPath, u"Zlv.zlv"_s);
    QCOMPARE(opens[1].initialPath, QFileInfo(box.path(u"n.zlv"_s)).absoluteFilePath());
    QCOMPARE(saves[1].initialPath, QFileInfo(box.path(u"saved.zlv"_s)).absoluteFilePath());
}

void EditorFileTest::cancel_changesNothing()
{
    test::Sandbox box;
    TForm2 form(box.services());
    test::setText(form, u"Edit1"_s, u"typed"_s);
    // Taken after typing, so a cancelled load that reset the field would show up as a difference.
    const auto before = test::snapshot(form);
    box.dialogs.openAnswers.enqueue(QString());
    test::click(&form, u"Button2"_s);
    box.dialogs.saveAnswers.enqueue(QString());
    test::click(&form, u"Button1"_s);

    QCOMPARE(test::snapshot(form), before);
    QVERIFY(box.dialogs.errors.isEmpty());
    QVERIFY(QDir(box.path(QString())).entryList(QDir::Files).isEmpty());
    // A cancelled dialog keeps offering the name it offered.
    box.dialogs.saveAnswers.enqueue(QString());
    test::click(&form, u"Button1"_s);
    QCOMPARE(box.dialogs.saveRequests.last().initialPath, u"Zlv.zlv"_s);
}

void EditorFileTest::save_usesNameAsTypedAndReplacesExistingFile()
{
    test::Sandbox box;
    box.write(u"plan"_s, "old contents\r\n");
    TForm2 form(box.services());
    test::setText(form, u"Edit1"_s, u"new"_s);

    // The second line is the untouched kind, and nothing of the old file is left before it.
    QVERIFY(test::saveTo(form, box, u"plan"_s).startsWith("new\r\n-\r\n"));
    QVERIFY(!QFileInfo::exists(box.path(u"plan.zlv"_s)));
    // The sandbox holds one file: no extension was added and no temporary or backup file stayed
    // behind.
    QCOMPARE(QDir(box.path(QString())).entryList(QDir::Files), QStringList {u"plan"_s});
}

void EditorFileTest::textTheCodePageCannotHold_keepsOtherFields_data()
{
    QTest::addColumn<QString>("field");
    // The line number of the field in the file, counted from 1. Edit84 is the room of lesson 4 on
    // the second Monday: 108 + 3 * 3 + 3 = 120.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reloaded");

    // One question mark stands for each character: two here, and one for the emoji, though it
    // takes two UTF-16 units.
    QTest::newRow("Chinese in a subject") << u"Edit1"_s << 1 << u"Матан 中文"_s << u"Матан ??"_s;
    QTest::newRow("emoji in a typed kind") << u"ComboBox6"_s << 11 << u"лаба \U0001F600"_s << u"лаба ?"_s;
    // Written as it is, the break would make two lines of one and shift every later field.
    QTest::newRow("line break in a room") << u"Edit84"_s << 120 << u"a\nb"_s << u"a b"_s;
    // The text is in two pieces because the hex escape would otherwise swallow the zeros after it.
    QTest::newRow("Ctrl+Z in a start time") << u"Edit147"_s << 219
                                            << u"8\x1A"
                                               "00"_s
                                            << u"8?00"_s;
}

void EditorFileTest::textTheCodePageCannotHold_keepsOtherFields()
{
    QFETCH(QString, field);
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, reloaded);

    test::Sandbox box;
    box.write(u"n.zlv"_s, test::numberedScheduleFile());
    TForm2 form(box.services());
    test::loadFrom(form, box, u"n.zlv"_s);
    test::setText(form, field, typed);
    const QByteArray saved = test::saveTo(form, box, u"a.zlv"_s);
    test::loadFrom(form, box, u"a.zlv"_s);

    QCOMPARE(test::text(form, field), reloaded);
    // Every line but the changed one must equal the input, which catches a shift as well as a
    // damaged neighbour.
    QList<QByteArray> expected = numberedLines();
    expected[line - 1] = cp1251::encode(reloaded);
    QCOMPARE(test::lines(saved), expected);
    // After one round the text holds nothing left to replace, so saving again gives the same
    // bytes.
    QCOMPARE(test::saveTo(form, box, u"b.zlv"_s), saved);
    QVERIFY(box.dialogs.errors.isEmpty());
}

void EditorFileTest::fileFailure_showsErrorAndChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name");
    QTest::newRow("load a missing file") << false << u"missing.zlv"_s;
    QTest::newRow("load a folder") << false << u"folder.zlv"_s;
    // plain.txt is a regular file, so no path can lead through it. The same holds for saving.
    QTest::newRow("load below a regular file") << false << u"plain.txt/s.zlv"_s;
    QTest::newRow("save below a regular file") << true << u"plain.txt/s.zlv"_s;
    QTest::newRow("save into a missing folder") << true << u"no/such/s.zlv"_s;
    QTest::newRow("save over a folder") << true << u"folder.zlv"_s;
}

// The failure is shown in the standard error box; no field, box or file changes.
void EditorFileTest::fileFailure_showsErrorAndChangesNothing()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    test::Sandbox box;
    box.write(u"plain.txt"_s, "x");
    QDir here(box.path(QString()));
    QVERIFY(here.mkdir(u"folder.zlv"_s));
    // Lists folders as well as files, so a folder created on the way to a failed save is noticed
    // too.
    const auto listing
        = [&] { return here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); };
    const QStringList entries = listing();
    TForm2 form(box.services());
    // A typed text and a ticked box differ from the start state, so a failed load that resets the
    // form is caught.
    test::setText(form, u"Edit1"_s, u"typed"_s);
    child<QCheckBox>(&form, u"CheckBox3"_s)->click();
    const auto before = test::snapshot(form);

    if (save)
        test::saveTo(form, box, name);
    else
        test::loadFrom(form, box, name);
    QCOMPARE(test::snapshot(form), before);
    QCOMPARE(box.dialogs.errors.size(), 1);
    QCOMPARE(box.dialogs.errorCaptions, QStringList {applicationTitle()});
    // The message must name the file by its last part and end as a sentence.
    QVERIFY(box.dialogs.errors[0].contains(QFileInfo(name).fileName()));
    QVERIFY(box.dialogs.errors[0].endsWith(u'.'));
    QCOMPARE(listing(), entries);
    QVERIFY(QDir(box.path(u"folder.zlv"_s)).isEmpty());
    QCOMPARE(box.read(u"plain.txt"_s), QByteArray("x"));
}

void EditorFileTest::kindDifferingOnlyInCase_staysAsLoaded_whenTheFieldIsLeft()
{
    test::Sandbox box;
    box.write(u"case.zlv"_s, cp1251::encode(u"Физика\r\nЛекция\r\n305\r\n"));
    TForm2 form(box.services());
    test::loadFrom(form, box, u"case.zlv"_s);
    form.show();
    // Keyboard focus goes to the active window, so the Tab below would not reach the combo before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    auto *kind = test::child<QComboBox>(&form, u"ComboBox1"_s);
    // An editable combo's default completer ignores case, so finishing the edit could swap the
    // text for the list's small-letter spelling. Focus is given and taken away to bring that
    // moment about.
    kind->setFocus();
    QTRY_VERIFY(kind->hasFocus());
    QTest::keyClick(kind, Qt::Key_Tab); // leaving the field finishes its editing
    QTRY_VERIFY(!kind->hasFocus());
    QCOMPARE(kind->currentText(), u"Лекция"_s);
    QVERIFY(test::saveTo(form, box, u"out.zlv"_s).startsWith(cp1251::encode(u"Физика\r\nЛекция\r\n")));
}

// The window needs a full widget application, which this macro creates before it runs the slots.
QTEST_MAIN(EditorFileTest)
#include "tst_editorfile.moc"
