// SPDX-License-Identifier: GPL-3.0-or-later
// "Переносы и праздники" and "Семестр" as the student works them.

#include "storage/programsettings.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/termfixture.h"
#include "ui/replacements/replacementseditor.h"
#include "ui/termdialog/termdialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

const QDate kToday(2027, 10, 20);

QList<StoredReplacement> storedTerm()
{
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, test::termSettingsFile());
    return ProgramSettings(box.settings).storedReplacements();
}

struct Editor
{
    ReplacementsEditor dialog;

    explicit Editor(const QList<StoredReplacement> &stored, const TermDates &term = {})
        : dialog(stored, kToday, term)
    { }
    QStringList lines() const { return test::listTexts(&dialog, u"ReplacementList"_s); }
    void enter(const QDate &date, int day, int parity = 1)
    {
        test::child<QDateEdit>(&dialog, u"ReplacementDate"_s)->setDate(date);
        auto *days = test::child<QComboBox>(&dialog, u"ReplacementDay"_s);
        days->setCurrentIndex(days->findData(day));
        auto *parities = test::child<QComboBox>(&dialog, u"ReplacementParity"_s);
        parities->setCurrentIndex(parities->findData(parity));
    }
    void select(int row) { test::child<QListWidget>(&dialog, u"ReplacementList"_s)->setCurrentRow(row); }
    void click(const QString &name) { test::click(&dialog, name); }
    QString message() const { return test::child<QLabel>(&dialog, u"ReplacementMessage"_s)->text(); }
};

} // namespace

class TermDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void editor_listsStoredEntriesNewestLast_andUnreadableOnes();
    void editor_addChangeRemove_dateTwiceKeepsTheLater();
    void editor_fullTableSaysSo();
    void editor_addHolidays_mondayToSaturdayOfTheTerm();
    void termDialog_choiceAndProblems();
};

void TermDialogsTest::editor_listsStoredEntriesNewestLast_andUnreadableOnes()
{
    Editor e(storedTerm());
    QCOMPARE(e.lines(),
        (QStringList {u"04.11.2027 → выходной"_s, u"06.11.2027 → понедельник, знаменатель"_s,
            u"08.11.2027 → выходной"_s, u"не читается: «31.02.2027», день «1», неделя «1»"_s,
            u"не читается: «05.11.2027», день «9», неделя «1»"_s, u"13.11.2027 → среда, числитель"_s,
            u"13.11.2027 → вторник, знаменатель"_s}));
    // The date field starts at today.
    QCOMPARE(test::child<QDateEdit>(&e.dialog, u"ReplacementDate"_s)->date(), kToday);

    // An unreadable entry can be removed; the rest come back as they were read.
    e.select(3);
    e.click(u"RemoveReplacement"_s);
    QCOMPARE(e.dialog.entries().size(), 6);
    QCOMPARE(e.dialog.entries()[3].dateText, u"05.11.2027"_s);
    QVERIFY(!e.dialog.entries()[3].readable);
}

void TermDialogsTest::editor_addChangeRemove_dateTwiceKeepsTheLater()
{
    Editor e({});
    e.enter(QDate(2027, 11, 6), 1, 2);
    e.click(u"AddReplacement"_s);
    e.enter(QDate(2027, 11, 4), Replacement::DayOff);
    QVERIFY(!test::child<QComboBox>(&e.dialog, u"ReplacementParity"_s)->isEnabled());
    e.click(u"AddReplacement"_s);
    // The same date again: the later entry, at the end.
    e.enter(QDate(2027, 11, 6), 3, 1);
    e.click(u"AddReplacement"_s);
    QCOMPARE(e.lines(), (QStringList {u"04.11.2027 → выходной"_s, u"06.11.2027 → среда, числитель"_s}));

    // Choosing an entry puts it into the fields, to change it.
    e.select(0);
    QCOMPARE(test::child<QDateEdit>(&e.dialog, u"ReplacementDate"_s)->date(), QDate(2027, 11, 4));
    e.enter(QDate(2027, 11, 5), 2, 2);
    e.click(u"ChangeReplacement"_s);
    QCOMPARE(e.lines(),
        (QStringList {u"05.11.2027 → вторник, знаменатель"_s, u"06.11.2027 → среда, числитель"_s}));
    // Changed to a date that another entry has: that one goes.
    e.enter(QDate(2027, 11, 6), Replacement::DayOff);
    e.click(u"ChangeReplacement"_s);
    QCOMPARE(e.lines(), (QStringList {u"06.11.2027 → выходной"_s}));

    e.select(0);
    e.click(u"RemoveReplacement"_s);
    QVERIFY(e.lines().isEmpty());
    QVERIFY(!test::child<QPushButton>(&e.dialog, u"RemoveReplacement"_s)->isEnabled());
}

void TermDialogsTest::editor_fullTableSaysSo()
{
    Editor e({});
    for (int i = 0; i < ReplacementsEditor::Capacity; ++i) {
        e.enter(QDate(2027, 9, 1).addDays(i), 1);
        e.click(u"AddReplacement"_s);
    }
    QVERIFY(e.message().isEmpty());
    e.enter(QDate(2027, 12, 1), 2);
    e.click(u"AddReplacement"_s);
    QCOMPARE(e.dialog.entries().size(), 30);
    QVERIFY(e.message().startsWith(u"Таблица заполнена"_s));
    QVERIFY(!e.lines().contains(u"01.12.2027 → вторник, числитель"_s));
    // A date already in the table still takes its place.
    e.enter(QDate(2027, 9, 1), 2);
    e.click(u"AddReplacement"_s);
    QCOMPARE(e.lines().last(), u"01.09.2027 → вторник, числитель"_s);
    QCOMPARE(e.dialog.entries().size(), 30);
}

void TermDialogsTest::editor_addHolidays_mondayToSaturdayOfTheTerm()
{
    // Spring 2027: 23 February a Tuesday, 8 March a Monday, 1 May a Saturday,
    // 9 May a Sunday (left out), 12 June a Saturday; January is before the term.
    Editor e({}, {QDate(2027, 2, 8), QDate(2027, 6, 30)});
    QCOMPARE(test::child<QDateEdit>(&e.dialog, u"HolidaysFrom"_s)->date(), QDate(2027, 2, 8));
    e.click(u"AddHolidays"_s);
    QCOMPARE(e.lines(),
        (QStringList {u"23.02.2027 → выходной"_s, u"08.03.2027 → выходной"_s, u"01.05.2027 → выходной"_s,
            u"12.06.2027 → выходной"_s}));
    QCOMPARE(e.message(), u"Добавлено праздников: 4."_s);
    QVERIFY(test::child<QLabel>(&e.dialog, u"HolidaysNote"_s)->text().contains(u"постановлением"_s));

    // A winter term gets the New Year's days that are no Sunday; a second press adds no doubles.
    test::child<QDateEdit>(&e.dialog, u"HolidaysFrom"_s)->setDate(QDate(2027, 12, 25));
    test::child<QDateEdit>(&e.dialog, u"HolidaysTo"_s)->setDate(QDate(2028, 1, 10));
    e.click(u"AddHolidays"_s);
    e.click(u"AddHolidays"_s);
    // 1 to 8 January 2028: Saturday to Saturday, the Sunday 2nd left out.
    QCOMPARE(e.dialog.entries().size(), 4 + 7);
    QCOMPARE(e.lines().last(), u"08.01.2028 → выходной"_s);
    QVERIFY(!e.lines().contains(u"02.01.2028 → выходной"_s));
}

void TermDialogsTest::termDialog_choiceAndProblems()
{
    TermDialog none({}, kToday);
    QVERIFY(!none.choice().isSet());
    // Without a term the fields offer the half-year.
    QCOMPARE(test::child<QDateEdit>(&none, u"TermStart"_s)->date(), QDate(2027, 7, 1));
    QVERIFY(!test::child<QDateEdit>(&none, u"TermStart"_s)->isEnabled());

    TermDialog dialog({QDate(2027, 9, 1), QDate(2027, 12, 30)}, kToday);
    QCOMPARE(dialog.choice().last, QDate(2027, 12, 30));
    auto *ok = test::child<QDialogButtonBox>(&dialog, u"Buttons"_s)->button(QDialogButtonBox::Ok);
    test::child<QDateEdit>(&dialog, u"TermEnd"_s)->setDate(QDate(2027, 8, 31));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(test::child<QLabel>(&dialog, u"TermProblem"_s)->text(), u"Последний день раньше первого."_s);
    test::child<QDateEdit>(&dialog, u"TermEnd"_s)->setDate(QDate(2028, 9, 1));
    QVERIFY(!ok->isEnabled());
    test::child<QDateEdit>(&dialog, u"TermEnd"_s)->setDate(QDate(2028, 1, 31));
    QVERIFY(ok->isEnabled());
    test::click(&dialog, u"TermSet"_s);
    QVERIFY(!dialog.choice().isSet());
}

QTEST_MAIN(TermDialogsTest)
#include "tst_termdialogs.moc"
