// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/weekparity.h"
#include "support/controls.h"
#include "ui/exportdialog/exportdialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Lets a WeekAnchor travel through the test table in a QVariant. It has to stand at global scope,
// ahead of the first addColumn<WeekAnchor>.
Q_DECLARE_METATYPE(zlv::WeekAnchor)

namespace {

QPushButton *okButton(const QWidget &dialog)
{
    return test::child<QDialogButtonBox>(&dialog, u"Buttons"_s)->button(QDialogButtonBox::Ok);
}

// Presets a 45-minute lesson and a 15-minute reminder, which the opening test looks for in the
// widgets. The last member stays empty, so no range check is supplied unless a test sets one.
ExportQuestion question(const QDate &from, const QDate &to, const WeekAnchor &anchor = {})
{
    return {{from, to, 45, 15}, anchor, {}};
}

} // namespace

// The tests reach the widgets by object name, and what they expect from the week list also depends
// on the parity rules in the domain code.
class ExportDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void opens_onTheQuestion_listingEveryWeekOfTheRange_data();
    void opens_onTheQuestion_listingEveryWeekOfTheRange();
    void rangeProblem_disablesOk_andSaysWhy();
    void request_isWhatWasChosen_data();
    void request_isWhatWasChosen();
};

void ExportDialogTest::opens_onTheQuestion_listingEveryWeekOfTheRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<WeekAnchor>("anchor");
    QTest::addColumn<QDate>("firstMonday");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QStringList>("amongThem");

    // The list starts on the Monday before the given Wednesday. From 1 September, 17 weeks lead to
    // Monday 29 December, which makes 18 rows, the last one running into January.
    QTest::newRow("autumn term from a Wednesday")
        << QDate(2025, 9, 3) << QDate(2025, 12, 31) << WeekAnchor {} << QDate(2025, 9, 1) << 18
        << QStringList {u"29.12–04.01 числитель"_s};
    // Without an anchor the parity goes by date, so one row may have to name both parities and the
    // day of the change.
    QTest::newRow("spring term, the rule turns inside a week")
        << QDate(2025, 1, 20) << QDate(2025, 6, 30) << WeekAnchor {} << QDate(2025, 1, 20) << 24
        << QStringList {u"27.01–02.02 числитель, с 01.02 знаменатель"_s};
    QTest::newRow("counted from a named week")
        << QDate(2025, 9, 1) << QDate(2025, 9, 14) << WeekAnchor {QDate(2025, 9, 1), 2} << QDate(2025, 9, 1)
        << 2 << QStringList {u"01.09–07.09 знаменатель"_s, u"08.09–14.09 числитель"_s};
    // Sunday belongs to the week begun the Monday before. The anchor names the following week as
    // numerator, so parity must also count backwards, to denominator.
    QTest::newRow("one Sunday") << QDate(2025, 9, 7) << QDate(2025, 9, 7) << WeekAnchor {QDate(2025, 9, 8), 1}
                                << QDate(2025, 9, 1) << 1 << QStringList {u"01.09–07.09 знаменатель"_s};
}

void ExportDialogTest::opens_onTheQuestion_listingEveryWeekOfTheRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(WeekAnchor, anchor);
    QFETCH(QDate, firstMonday);
    QFETCH(int, weeks);
    QFETCH(QStringList, amongThem);

    const ExportDialog dialog(question(from, to, anchor));

    QCOMPARE(test::child<QDateEdit>(&dialog, u"FromDate"_s)->date(), from);
    QCOMPARE(test::child<QDateEdit>(&dialog, u"ToDate"_s)->date(), to);
    QVERIFY(test::child<QDateEdit>(&dialog, u"FromDate"_s)->calendarPopup());
    QCOMPARE(test::child<QSpinBox>(&dialog, u"LengthMinutes"_s)->value(), 45);
    QCOMPARE(test::child<QComboBox>(&dialog, u"Reminder"_s)->currentText(), u"за 15 минут"_s);
    QVERIFY(okButton(dialog)->isEnabled());

    // The expected rows come from describeWeek itself, which proves the number and order of the
    // weeks but not their wording; the literal rows in amongThem cover the wording.
    QStringList expected;
    for (int week = 0; week < weeks; ++week)
        expected.append(describeWeek(firstMonday.addDays(7 * week), anchor));
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s), expected);
    for (const QString &row : std::as_const(amongThem))
        QVERIFY2(expected.contains(row), qPrintable(row));
}

void ExportDialogTest::rangeProblem_disablesOk_andSaysWhy()
{
    // Declared before the dialog because the callback writes to it by reference and must find it
    // alive as long as the dialog may ask.
    QList<std::pair<QDate, QDate>> checked;
    ExportQuestion asked = question(QDate(2025, 9, 1), QDate(2025, 12, 31));
    asked.rangeProblem = [&](const QDate &from, const QDate &to) {
        checked.append({from, to});
        return to < from ? u"«По» раньше «С»."_s : QString();
    };
    const ExportDialog dialog(asked);
    auto *to = test::child<QDateEdit>(&dialog, u"ToDate"_s);
    const auto *problem = test::child<QLabel>(&dialog, u"RangeProblem"_s);
    // The check has to run while the dialog opens, before any date is edited.
    QVERIFY(!checked.isEmpty());
    // The dialog is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(problem->isHidden());

    to->setDate(QDate(2025, 8, 31));
    QCOMPARE(checked.last(), std::pair(QDate(2025, 9, 1), QDate(2025, 8, 31)));
    QVERIFY(!okButton(dialog)->isEnabled());
    QVERIFY(!problem->isHidden());
    QCOMPARE(problem->text(), u"«По» раньше «С»."_s);
    QVERIFY(test::listTexts(&dialog, u"WeekList"_s).isEmpty());

    // Mending the date must undo everything: OK works again, the message goes and the list is
    // refilled. A one-day range still lists its whole week.
    to->setDate(QDate(2025, 9, 1));
    QVERIFY(okButton(dialog)->isEnabled());
    QVERIFY(problem->isHidden());
    QCOMPARE(test::listTexts(&dialog, u"WeekList"_s), QStringList {u"01.09–07.09 знаменатель"_s});
}

// Ties each list position to its text and its minutes; "нет" must come out as 0.
void ExportDialogTest::request_isWhatWasChosen_data()
{
    QTest::addColumn<int>("reminderRow");
    QTest::addColumn<QString>("reminderText");
    QTest::addColumn<int>("reminderMinutes");

    QTest::newRow("none") << 0 << u"нет"_s << 0;
    QTest::newRow("5") << 1 << u"за 5 минут"_s << 5;
    QTest::newRow("10") << 2 << u"за 10 минут"_s << 10;
    QTest::newRow("15") << 3 << u"за 15 минут"_s << 15;
    QTest::newRow("30") << 4 << u"за 30 минут"_s << 30;
}

void ExportDialogTest::request_isWhatWasChosen()
{
    QFETCH(int, reminderRow);
    QFETCH(QString, reminderText);
    QFETCH(int, reminderMinutes);

    ExportDialog dialog(question(QDate(2025, 9, 1), QDate(2025, 12, 31)));
    dialog.show();
    // Between these two steps the range runs backwards, from 9 February 2026 to 31 December 2025.
    // Neither date may be lost or adjusted because of that.
    test::child<QDateEdit>(&dialog, u"FromDate"_s)->setDate(QDate(2026, 2, 9));
    test::child<QDateEdit>(&dialog, u"ToDate"_s)->setDate(QDate(2026, 6, 30));
    auto *length = test::child<QSpinBox>(&dialog, u"LengthMinutes"_s);
    QCOMPARE(length->minimum(), 10);
    QCOMPARE(length->maximum(), 240);
    // Selects the preset 45 so that the typed digits replace it instead of joining it. No Enter
    // follows, so the click on OK has to pick up the value as typed.
    length->selectAll();
    QTest::keyClicks(length, u"80"_s);
    auto *reminder = test::child<QComboBox>(&dialog, u"Reminder"_s);
    reminder->setCurrentIndex(reminderRow);
    QCOMPARE(reminder->currentText(), reminderText);

    // Goes through the real button, so its connection to accepting the dialog is tested as well;
    // the request is read after the dialog has closed.
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const ExportRequest chosen = dialog.request();
    QCOMPARE(chosen.from, QDate(2026, 2, 9));
    QCOMPARE(chosen.to, QDate(2026, 6, 30));
    QCOMPARE(chosen.lengthMinutes, 80);
    QCOMPARE(chosen.reminderMinutes, reminderMinutes);
}

QTEST_MAIN(ExportDialogTest)
#include "tst_exportdialog.moc"
