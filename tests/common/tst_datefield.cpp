// SPDX-License-Identifier: GPL-3.0-or-later
// A date typed into a date field is the date taken, whatever it showed before.

#include "ui/common/datefield.h"

#include <QDateEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Types keys into a real date field in a shown window and compares the date it ends up holding.
// The table test runs once per row: it builds the field with the shown date, types over all of it,
// then checks date and text. The other test works on one field, where each step starts from the
// date the step before left.
class DateFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void typedDate_isTakenAsTyped_data();
    void typedDate_isTakenAsTyped();
    void arrowsAndOneTypedPart();
};

void DateFieldTest::typedDate_isTakenAsTyped_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("taken");
    QTest::newRow("the term's first day over January")
        << QDate(2027, 1, 4) << u"08.02.2027"_s << QDate(2027, 2, 8);
    QTest::newRow("over the last day of a month")
        << QDate(2027, 1, 31) << u"08.02.2027"_s << QDate(2027, 2, 8);
    // February has no 31st, so the typed day has to wait for its month before it can make a date.
    QTest::newRow("the 31st into a short month shown")
        << QDate(2027, 2, 8) << u"31.03.2027"_s << QDate(2027, 3, 31);
    QTest::newRow("29 February of a leap year") << QDate(2027, 9, 1) << u"29.02.2028"_s << QDate(2028, 2, 29);
    QTest::newRow("without the dots") << QDate(2027, 1, 4) << u"08022027"_s << QDate(2027, 2, 8);
    QTest::newRow("one digit before a dot") << QDate(2027, 1, 4) << u"8.2.2027"_s << QDate(2027, 2, 8);
    // Typing 31 over 4 January gives 31 January. Month 02 then makes no date, so 31 January is
    // kept, not the 4 January first shown.
    QTest::newRow("no such date: the last one stays")
        << QDate(2027, 1, 4) << u"31.02.2027"_s << QDate(2027, 1, 31);
}

void DateFieldTest::typedDate_isTakenAsTyped()
{
    QFETCH(QDate, shown);
    QFETCH(QString, typed);
    QFETCH(QDate, taken);
    QWidget window;
    QDateEdit *field = createDateField(u"Field"_s, shown, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->date(), taken);
    // The text is checked too: typed as 8.2.2027, it must end as 08.02.2027.
    QCOMPARE(field->text(), taken.toString(u"dd.MM.yyyy"_s));
}

// The arrow keys still step the part at the cursor, and a typed day goes
// over the day alone.
void DateFieldTest::arrowsAndOneTypedPart()
{
    QWidget window;
    QDateEdit *field = createDateField(u"Field"_s, QDate(2027, 2, 8), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    field->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->date(), QDate(2027, 2, 9));
    // Home brings the cursor back to the day, so 15 replaces 09 and February 2027 stays.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, u"15"_s);
    QCOMPARE(field->date(), QDate(2027, 2, 15));
}

QTEST_MAIN(DateFieldTest)
#include "tst_datefield.moc"
