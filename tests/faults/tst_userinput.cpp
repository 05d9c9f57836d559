// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editorfixture.h"
#include "storage/schedulefile.h"
#include "ui/common/controlkit.h"
#include "ui/editor/editornames.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The value slots the text goes into: the first, one in the middle, the last.
constexpr std::array<int, 3> kSlots = {0, 107, ScheduleValueCount - 1};

// With as many LFs as CR LFs, no LF stands without its CR, so a line break left inside a value
// shows as a count too high. A CR on its own passes, because a value may hold one.
void checkLineStructure(const QByteArray &file)
{
    QCOMPARE(file.count('\n'), ScheduleValueCount);
    QCOMPARE(file.count("\r\n"), ScheduleValueCount);
    QVERIFY(file.endsWith("\r\n"));
    // 26 is Ctrl+Z, which some readers of text files take as the end of the text.
    QVERIFY(!file.contains(char(26)));
}

} // namespace

class UserInputTest : public QObject
{
    Q_OBJECT

private slots:
    void typedText_staysOneLine_data();
    void typedText_staysOneLine();
    void longTextInEveryField_keeps222Lines();
    void pastedIntoEditor_savesAs222Lines();
};

void UserInputTest::typedText_staysOneLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack"); // what the next load shows

    QTest::newRow("pasted LF") << u"Матанализ\nлекция"_s << u"Матанализ лекция"_s;
    QTest::newRow("pasted CR LF") << u"one\r\ntwo"_s << u"one two"_s;
    // Each CR LF gives one blank and each lone LF gives one, so runs are not merged: two blanks
    // after a, two after b, one after c.
    QTest::newRow("several line breaks") << u"a\r\n\r\nb\n\nc\r\n"_s << u"a  b  c "_s;
    // The value ends in CR, so its line ends in CR CR LF. That still counts as one CR LF, and
    // reading must take off only the last CR.
    QTest::newRow("CR alone is a character") << u"a\rb\r"_s << u"a\rb\r"_s;
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, b would become part of the character's number.
    QTest::newRow("Ctrl+Z") << u"a\x1A"_s + u"b"_s << u"a?b"_s;
    QTest::newRow("Unicode line and paragraph separators") << u"a\u2028b\u2029c\u0085d"_s << u"a?b?c?d"_s;
    QTest::newRow("tab, vertical tab, form feed, NUL")
        << u"a\tb\vc\fd"_s + QChar(0) + u"e"_s << u"a\tb\vc\fd"_s + QChar(0) + u"e"_s;
    // The emoji is two UTF-16 units but must give a single question mark, so a surrogate pair has
    // to be replaced as one character.
    QTest::newRow("characters the code page lacks") << u"日本 \U0001F600 ÿ é"_s << u"?? ? ? ?"_s;
    // The code page has the letter but not the combining breve, and the pair is not composed into
    // one letter first.
    QTest::newRow("decomposed й") << u"и\u0306"_s << u"и?"_s;
    QTest::newRow("the code page's own signs") << u"Ёё№€‰«»—"_s << u"Ёё№€‰«»—"_s;
    QTest::newRow("blanks kept") << u"  ауд. 5  "_s << u"  ауд. 5  "_s;
    const QString longText = QString(u"Физика, лекция. "_s).repeated(64 * 1024); // 1 Mi characters
    QTest::newRow("1 Mi characters") << longText << longText;
    // Eight characters typed become seven read back, as each CR LF shrinks to a blank.
    QTest::newRow("nearly 1 Mi characters of pasted lines")
        << QString(u"строка\r\n"_s).repeated(128 * 1024) << QString(u"строка "_s).repeated(128 * 1024);
}

// Every other value is a dash, so a break that got through would also push the values after it out
// of place and fail there.
void UserInputTest::typedText_staysOneLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    ScheduleValues values;
    values.fill(u"-"_s);
    for (int slot : kSlots)
        values[slot] = typed;
    test::Sandbox box;
    schedulefile::write(box.path(u"typed.zlv"_s), values);
    checkLineStructure(box.read(u"typed.zlv"_s));

    const ScheduleValues back = schedulefile::read(box.path(u"typed.zlv"_s));
    for (int i = 0; i < ScheduleValueCount; ++i) {
        const bool typedHere = std::find(kSlots.begin(), kSlots.end(), i) != kSlots.end();
        QVERIFY2(back[i] == (typedHere ? readBack : u"-"_s), qPrintable(u"value %1"_s.arg(i + 1)));
    }
}

// The 3 taken off each field's share pays for the blank that the trailing line break turns into
// and for the CR LF that ends the line.
void UserInputTest::longTextInEveryField_keeps222Lines()
{
    // As long as every field may be in the largest schedule file there is.
    const int length = int(schedulefile::MaxFileSize / ScheduleValueCount) - 3;
    ScheduleValues values;
    // The letter changes from one value to the next and repeats after 32, so values that moved by
    // a line do not compare equal.
    for (int i = 0; i < ScheduleValueCount; ++i)
        values[i] = QString(length, QChar(u'а' + i % 32)) + u"\r\n"_s;
    test::Sandbox box;
    schedulefile::write(box.path(u"long.zlv"_s), values);
    checkLineStructure(box.read(u"long.zlv"_s));
    const ScheduleValues back = schedulefile::read(box.path(u"long.zlv"_s));
    for (int i = 0; i < ScheduleValueCount; ++i)
        QCOMPARE(back[i], values[i].chopped(2) + u' ');
}

void UserInputTest::pastedIntoEditor_savesAs222Lines()
{
    // A multi-line text pasted into every kind of field of the editor.
    const QString pasted = u"Физ-ра\r\nв зале\n№2 \U0001F3C0"_s;
    test::Sandbox box;
    TForm2 form(box.services());
    QLineEdit *subject
        = test::child<QLineEdit>(&form, numberedName(u"Edit", editor::subjectEditNumber(1, 1, 1)));
    QComboBox *kind
        = test::child<QComboBox>(&form, numberedName(u"ComboBox", editor::kindComboNumber(2, 3, 4)));
    QLineEdit *room = test::child<QLineEdit>(&form, numberedName(u"Edit", editor::roomEditNumber(2, 6, 6)));
    QLineEdit *start = test::child<QLineEdit>(&form, numberedName(u"Edit", editor::startTimeEditNumber(6)));
    QApplication::clipboard()->setText(pasted);
    // The text goes through the clipboard and the paste key, so each field's own paste handling
    // takes part. Clearing first means that any text found afterwards came from the paste.
    for (QLineEdit *edit : {subject, kind->lineEdit(), room, start}) {
        edit->clear();
        QTest::keySequence(edit, QKeySequence::Paste);
        QVERIFY2(!edit->text().isEmpty(), "the paste reached no field");
    }

    const QByteArray file = test::saveTo(form, box, u"pasted.zlv"_s);
    checkLineStructure(file);
    const ScheduleValues back = schedulefile::read(box.path(u"pasted.zlv"_s));
    // The expected text starts from what the field shows, since a line edit may change line breaks
    // itself. CR LF is replaced before LF, otherwise its CR would stay behind.
    const QString expected
        = subject->text().replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u"\U0001F3C0"_s, u"?"_s);
    QCOMPARE(back[lessonValueIndex(1, 1, 1, Field::Subject)], expected);
    QCOMPARE(back[lessonValueIndex(2, 3, 4, Field::Kind)], expected);
    QCOMPARE(back[lessonValueIndex(2, 6, 6, Field::Room)], expected);
    QCOMPARE(back[startTimeValueIndex(6)], expected);
    // A field nobody pasted into, next to one that was, still reads back as the placeholder.
    QCOMPARE(back[lessonValueIndex(1, 1, 1, Field::Kind)], u"-"_s);
}

QTEST_MAIN(UserInputTest)
#include "tst_userinput.moc"
