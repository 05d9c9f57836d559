// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"

#include "ui/common/controlkit.h"
#include "ui/editor/editornames.h"

#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::child;

namespace {

// The fields of one lesson row, named as the editor numbers them.
struct RowNames
{
    // These are widget object names to look up in the form, not the texts the widgets hold.
    QString subject;
    QString kind;
    QString room;
};

// Parity 1 is the numerator week and 2 the denominator. Subject and room are both "Edit" widgets
// with separate numbering rules, so Monday's first numerator lesson gives Edit1, ComboBox1 and
// Edit7. The values must stay in the order of the struct's fields.
RowNames rowNames(int parity, int day, int lesson)
{
    return {numberedName(u"Edit", editor::subjectEditNumber(parity, day, lesson)),
        numberedName(u"ComboBox", editor::kindComboNumber(parity, day, lesson)),
        numberedName(u"Edit", editor::roomEditNumber(parity, day, lesson))};
}

} // namespace

// The steps test finds its widgets through rowNames, so the table test pins those names against
// literal ones; a wrong number would otherwise make the first test watch the wrong row.
class MirroringTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWeekBox_data();
    void everyWeekBox();
    void rowNames_matchTheBoxTable();
};

// Box numbers run from 1 to 36, six lessons to a day, starting with Monday's first lesson.
void MirroringTest::everyWeekBox_data()
{
    QTest::addColumn<int>("box");
    // Steps, one by one: "S=", "K#", "T=", "R=" set the numerator Subject, Kind
    // position, Kind typed text and Room; lower case the denominator's; "click"
    // and "space" toggle the box as the user does; "load" loads a file whose
    // every value tells its line.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("subject"); // the denominator row afterwards
    QTest::addColumn<int>("kindPosition");
    QTest::addColumn<QString>("kindText");
    QTest::addColumn<QString>("room");

    QTest::newRow("ticking copies the row (Monday 4)")
        << 4 << QStringList {u"S=Физика"_s, u"K#2"_s, u"R=101"_s, u"click"_s} << u"Физика"_s << 2 << u"упр"_s
        << u"101"_s;
    // The numerator is never filled in here, so its "-" placeholders count as values and overwrite
    // what the denominator held.
    QTest::newRow("untouched row copies placeholders over typed values")
        << 20 << QStringList {u"s=Старое"_s, u"t=семинар"_s, u"r=9"_s, u"click"_s} << u"-"_s << 0 << u"-"_s
        << u"-"_s;
    QTest::newRow("later numerator changes are not followed")
        << 36 << QStringList {u"S=A"_s, u"R=B"_s, u"click"_s, u"S=C"_s, u"K#3"_s, u"R=D"_s} << u"A"_s << 0
        << u"-"_s << u"B"_s;
    // The second click clears the box and the third copies afresh, which is why B and the list's
    // item 1 arrive rather than A.
    QTest::newRow("clearing and ticking again copies the new values")
        << 7 << QStringList {u"S=A"_s, u"click"_s, u"S=B"_s, u"K#1"_s, u"click"_s, u"click"_s} << u"B"_s << 1
        << u"лекция"_s << u"-"_s;
    // Clearing puts placeholders in the row; it brings back neither the copied values nor those
    // typed before.
    QTest::newRow("clearing resets values typed since the copy")
        << 13
        << QStringList {u"S=A"_s, u"K#3"_s, u"R=R1"_s, u"click"_s, u"s=X"_s, u"k#1"_s, u"r=Y"_s, u"click"_s}
        << u"-"_s << 0 << u"-"_s << u"-"_s;
    // The expected text matters as much as position 0: an editable combo box can keep its index
    // while its text differs, so the position alone would not prove the reset.
    QTest::newRow("clearing resets a kind typed over position 0")
        << 2 << QStringList {u"click"_s, u"t=семинар"_s, u"click"_s} << u"-"_s << 0 << u"-"_s << u"-"_s;
    QTest::newRow("no list position leaves no selection and no text")
        << 30 << QStringList {u"S=A"_s, u"K#-1"_s, u"click"_s} << u"A"_s << -1 << QString() << u"-"_s;
    // A text without a list position is not carried over: the copy ends at position -1 with an
    // empty kind instead of "семинар".
    QTest::newRow("a kind typed over a list item has no list position")
        << 25 << QStringList {u"K#2"_s, u"T=семинар"_s, u"click"_s} << u"-"_s << -1 << QString() << u"-"_s;
    QTest::newRow("a kind differing from an item in case has no list position")
        << 26 << QStringList {u"T=Лекция"_s, u"click"_s} << u"-"_s << -1 << QString() << u"-"_s;
    QTest::newRow("a typed kind equal to an item copies that item's position")
        << 27 << QStringList {u"T=лаба"_s, u"click"_s} << u"-"_s << 3 << u"лаба"_s << u"-"_s;
    // Subject and room arrive as v1 and v3, while the loaded kind matches no list item, so the
    // copy also has to wipe the kind the file gave the denominator.
    QTest::newRow("a loaded kind outside the list clears the loaded denominator kind")
        << 1 << QStringList {u"load"_s, u"click"_s} << u"v1"_s << -1 << QString() << u"v3"_s;
    QTest::newRow("clearing after a kind with no list position shows \"-\" again")
        << 28 << QStringList {u"T=семинар"_s, u"click"_s, u"click"_s} << u"-"_s << 0 << u"-"_s << u"-"_s;
    QTest::newRow("space bar toggles too")
        << 5 << QStringList {u"S=A"_s, u"R=B"_s, u"space"_s} << u"A"_s << 0 << u"-"_s << u"B"_s;
}

// The denominator row after the steps; the pages in front stay where they were.
void MirroringTest::everyWeekBox()
{
    QFETCH(int, box);
    QFETCH(QStringList, steps);
    QFETCH(QString, subject);
    QFETCH(int, kindPosition);
    QFETCH(QString, kindText);
    QFETCH(QString, room);

    // Undoes the box numbering: box 20 gives 19 / 6 + 1 = day 4 and 19 % 6 + 1 = lesson 2.
    const int day = (box - 1) / 6 + 1;
    const int lesson = (box - 1) % 6 + 1;
    const RowNames numerator = rowNames(1, day, lesson);
    const RowNames denominator = rowNames(2, day, lesson);

    test::Sandbox sandbox;
    TForm2 form(sandbox.services());
    auto *weeks = child<QTabWidget>(&form, u"PageControl2"_s);
    auto *numeratorDays = child<QTabWidget>(&form, u"PageControl1"_s);
    auto *denominatorDays = child<QTabWidget>(&form, u"PageControl3"_s);
    // Keeps the denominator's front page away from the day under test: index 0 for Saturday,
    // otherwise index 5. A toggle that turned the denominator to the copied day would then show.
    const int denominatorFront = day == 6 ? 0 : 5;
    denominatorDays->setCurrentIndex(denominatorFront);
    numeratorDays->setCurrentIndex(day - 1);
    form.show();
    auto *everyWeek = child<QCheckBox>(&form, numberedName(u"CheckBox", box));

    // A toggle changes the denominator row of its day and lesson, and the box; nothing else.
    const QStringList mirrored {
        denominator.subject, denominator.kind, denominator.room, everyWeek->objectName()};
    // Compares the whole form before and after the action. The entries allowed to change are first
    // set back to their old values, so a difference anywhere else fails. A failed QCOMPARE returns
    // from this lambda, not from the test function.
    const auto toggle = [&](const auto &userAction) {
        const auto before = test::snapshot(form);
        userAction();
        auto after = test::snapshot(form);
        for (const QString &name : mirrored)
            after[name] = before[name];
        QCOMPARE(after, before);
    };
    for (const QString &step : steps) {
        const QString value = step.mid(2);
        const RowNames &target = step[0].isUpper() ? numerator : denominator;
        // The whole words have to be recognised before the letter tests: "space" begins with the s
        // of a subject step, and "load" would fall through to the room branch.
        if (step == u"load") {
            sandbox.write(u"zlv.zlv"_s, test::numberedScheduleFile());
            test::loadFrom(form, sandbox, u"zlv.zlv"_s);
        } else if (step == u"click") {
            toggle([&] { QTest::mouseClick(everyWeek, Qt::LeftButton); });
        } else if (step == u"space") {
            toggle([&] {
                // Gives the box the keyboard focus first, as a user would need to before pressing
                // space.
                everyWeek->setFocus();
                QTest::keyClick(everyWeek, Qt::Key_Space);
            });
        } else if (step[1] == u'#') {
            // "K#-1" arrives here as -1, which leaves the combo box with no selection.
            child<QComboBox>(&form, target.kind)->setCurrentIndex(value.toInt());
        } else if (step[0].toLower() == u's') {
            test::setText(form, target.subject, value);
        } else if (step[0].toLower() == u't') {
            test::setText(form, target.kind, value);
        } else {
            test::setText(form, target.room, value);
        }
    }

    QCOMPARE(test::text(form, denominator.subject), subject);
    auto *kind = child<QComboBox>(&form, denominator.kind);
    QCOMPARE(kind->currentIndex(), kindPosition);
    QCOMPARE(kind->currentText(), kindText);
    // Copying or typing a kind must not add items to the list.
    QCOMPARE(kind->count(), 4);
    QCOMPARE(test::text(form, denominator.room), room);
    QCOMPARE(weeks->currentIndex(), 0);
    QCOMPARE(numeratorDays->currentIndex(), day - 1);
    QCOMPARE(denominatorDays->currentIndex(), denominatorFront);
    QVERIFY(sandbox.dialogs.errors.isEmpty());
}

// The numbering rule gives each box the rows of its table line.
void MirroringTest::rowNames_matchTheBoxTable()
{
    struct Line
    {
        int box;
        QStringList names; // numerator Subject, Kind, Room, then the denominator's
    };
    // Expected names are written out because the numbers do not follow lesson order: Monday's
    // fourth lesson has ComboBox6 and Edit12. In these lines the denominator's names lie 72 higher
    // for Edit and 36 higher for ComboBox.
    const QList<Line> table {
        {1, {u"Edit1"_s, u"ComboBox1"_s, u"Edit7"_s, u"Edit73"_s, u"ComboBox37"_s, u"Edit79"_s}},
        {4, {u"Edit4"_s, u"ComboBox6"_s, u"Edit12"_s, u"Edit76"_s, u"ComboBox42"_s, u"Edit84"_s}},
        {6, {u"Edit6"_s, u"ComboBox4"_s, u"Edit10"_s, u"Edit78"_s, u"ComboBox40"_s, u"Edit82"_s}},
        {8, {u"Edit16"_s, u"ComboBox8"_s, u"Edit15"_s, u"Edit88"_s, u"ComboBox44"_s, u"Edit87"_s}},
        {21, {u"Edit41"_s, u"ComboBox21"_s, u"Edit42"_s, u"Edit113"_s, u"ComboBox57"_s, u"Edit114"_s}},
        {36, {u"Edit72"_s, u"ComboBox36"_s, u"Edit71"_s, u"Edit144"_s, u"ComboBox72"_s, u"Edit143"_s}},
    };
    for (const Line &line : table) {
        const int day = (line.box - 1) / 6 + 1;
        const int lesson = (line.box - 1) % 6 + 1;
        // Checks the way back too: box 21 splits into day 4, lesson 3, and must come out as 21
        // again.
        QCOMPARE(editor::everyWeekBoxNumber(day, lesson), line.box);
        const RowNames n = rowNames(1, day, lesson);
        const RowNames d = rowNames(2, day, lesson);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QStringList {n.subject, n.kind, n.room, d.subject, d.kind, d.room}), line.names);
    }
}

QTEST_MAIN(MirroringTest)
#include "tst_mirroring.moc"
