// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/weekparity.h"
#include "support/controls.h"
#include "ui/paritydialog/paritydialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Lets a WeekAnchor be held in a QVariant, which is how the "stored" column reaches QFETCH.
Q_DECLARE_METATYPE(zlv::WeekAnchor)

namespace {

// The expected contents of the dialog's list, made by describeWeek one Monday at a time: from 1
// September 2025 the steps of 0 to 63 days end at 3 November. An unset anchor gives the built-in
// rule.
QStringList tenWeeks(const QDate &firstMonday, const WeekAnchor &anchor)
{
    QStringList texts;
    for (int week = 0; week < 10; ++week)
        texts.append(describeWeek(firstMonday.addDays(7 * week), anchor));
    return texts;
}

// Which of the named week's date, type and swap button can be used.
QList<bool> anchorFieldsEnabled(const QWidget &dialog)
{
    return {test::child<QDateEdit>(&dialog, u"AnchorDate"_s)->isEnabled(),
        test::child<QComboBox>(&dialog, u"AnchorParity"_s)->isEnabled(),
        test::child<QPushButton>(&dialog, u"SwapParity"_s)->isEnabled()};
}

// In the order of anchorFieldsEnabled: date, type, swap button.
const QList<bool> Enabled {true, true, true};
const QList<bool> Disabled {false, false, false};

} // namespace

class ParityDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void opens_onTheStoredChoice_data();
    void opens_onTheStoredChoice();
    void facultysWeek_isNamedOnce_andTheListFollowsEveryEdit();
};

void ParityDialogTest::opens_onTheStoredChoice_data()
{
    QTest::addColumn<WeekAnchor>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("thisWeek"); // the list's first line

    // 01.09.2025 is a denominator week under the built-in rule, 08.09.2025 a numerator one.
    QTest::newRow("nothing stored") << WeekAnchor {} << QDate(2025, 9, 3) << false << QDate(2025, 9, 1)
                                    << u"знаменатель"_s << u"01.09–07.09 знаменатель"_s;
    // Sunday closes its week: 14 September goes back six days to Monday the 8th, not on to the
    // 15th.
    QTest::newRow("nothing stored, today a Sunday")
        << WeekAnchor {} << QDate(2025, 9, 14) << false << QDate(2025, 9, 8) << u"числитель"_s
        << u"08.09–14.09 числитель"_s;
    // From 3 February to 1 September 2025 is 210 days, or 30 weeks; an even number keeps parity 1,
    // where the built-in rule gives a denominator week. The row therefore tells the two rules
    // apart.
    QTest::newRow("a week stored") << WeekAnchor {QDate(2025, 2, 3), 1} << QDate(2025, 9, 3) << true
                                   << QDate(2025, 2, 3) << u"числитель"_s << u"01.09–07.09 числитель"_s;
}

void ParityDialogTest::opens_onTheStoredChoice()
{
    QFETCH(WeekAnchor, stored);
    QFETCH(QDate, today);
    QFETCH(bool, counted);
    QFETCH(QDate, date);
    QFETCH(QString, parity);
    QFETCH(QString, thisWeek);

    const ParityDialog dialog(stored, today);

    QCOMPARE(test::child<QRadioButton>(&dialog, u"BuiltInRule"_s)->isChecked(), !counted);
    QCOMPARE(test::child<QRadioButton>(&dialog, u"CountedRule"_s)->isChecked(), counted);
    QCOMPARE(anchorFieldsEnabled(dialog), counted ? Enabled : Disabled);
    QCOMPARE(test::child<QDateEdit>(&dialog, u"AnchorDate"_s)->date(), date);
    QVERIFY(test::child<QDateEdit>(&dialog, u"AnchorDate"_s)->calendarPopup());
    QCOMPARE(test::child<QComboBox>(&dialog, u"AnchorParity"_s)->currentText(), parity);
    const QStringList weeks = test::listTexts(&dialog, u"WeekList"_s);
    // Checked against literal text because the next check takes its expected list from
    // describeWeek, where a mistake could pass unseen on both sides.
    QCOMPARE(weeks.value(0), thisWeek);
    QCOMPARE(weeks, tenWeeks(mondayOf(today), stored));
    QCOMPARE(dialog.choice().isSet(), counted);
}

// One dialog goes through the whole sequence, and each step builds on the state left by the one
// before.
void ParityDialogTest::facultysWeek_isNamedOnce_andTheListFollowsEveryEdit()
{
    // The faculty calls the week of 1 September 2025 a numerator week; the
    // built-in rule makes it a denominator week.
    ParityDialog dialog(WeekAnchor {}, QDate(2025, 9, 3));
    dialog.show();
    const QStringList builtIn = tenWeeks(QDate(2025, 9, 1), {});

    test::child<QRadioButton>(&dialog, u"CountedRule"_s)->click();
    QCOMPARE(anchorFieldsEnabled(dialog), Enabled);
    // The named week starts as the current one with its built-in type, so switching the rule
    // leaves the first line as it was.
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s).constFirst(), builtIn.constFirst());

    test::child<QDateEdit>(&dialog, u"AnchorDate"_s)->setDate(QDate(2025, 9, 4)); // any day of the week
    // The 4th lies in the week already named, so it is the swap that turns denominator into
    // numerator.
    QTest::mouseClick(test::child<QPushButton>(&dialog, u"SwapParity"_s), Qt::LeftButton);
    QCOMPARE(test::child<QComboBox>(&dialog, u"AnchorParity"_s)->currentText(), u"числитель"_s);
    const QStringList faculty = test::listTexts(&dialog, u"WeekList"_s);
    QCOMPARE(faculty.size(), 10);
    QCOMPARE(faculty[0], u"01.09–07.09 числитель"_s);
    QCOMPARE(faculty[1], u"08.09–14.09 знаменатель"_s);
    QCOMPARE(faculty[9], u"03.11–09.11 знаменатель"_s);
    // Thursday the 4th comes back as its Monday, the 1st.
    QCOMPARE(dialog.choice().monday, QDate(2025, 9, 1));
    QCOMPARE(dialog.choice().parity, 1);

    // Naming the next week as the numerator one turns every week over.
    test::child<QDateEdit>(&dialog, u"AnchorDate"_s)->setDate(QDate(2025, 9, 8));
    // The type stays numerator while the date moves on a week, so 8 September is 1 and 1 September
    // becomes 2. The expected anchor names the 1st and still describes the same weeks.
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s), tenWeeks(QDate(2025, 9, 1), {QDate(2025, 9, 1), 2}));
    QTest::mouseClick(test::child<QPushButton>(&dialog, u"SwapParity"_s), Qt::LeftButton);
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s), tenWeeks(QDate(2025, 9, 1), {QDate(2025, 9, 1), 1}));

    // Leaving the counted rule drops the named week from choice(), and the list must equal the
    // built-in one line for line.
    test::child<QRadioButton>(&dialog, u"BuiltInRule"_s)->click();
    QCOMPARE(anchorFieldsEnabled(dialog), Disabled);
    QVERIFY(!dialog.choice().isSet());
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s), builtIn);
}

QTEST_MAIN(ParityDialogTest)
#include "tst_paritydialog.moc"
