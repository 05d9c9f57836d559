// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own words and formats in Russian, under whatever locale the system has
// (the test runs under LANG=C.UTF-8, Debian's default).

#include "language/russian.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Checks that after one call to useRussian, Qt's stock dialogs, calendar widget and locale-based
// date formatting come out in Russian even though the system locale is C. initTestCase makes that
// call, and the other tests depend on it because they build their widgets afterwards.
class RussianTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_speakRussian();
    void datePopUp_namesTheMonthInRussian();
};

void RussianTest::initTestCase()
{
    // Guards the premise: on a Russian system the later checks could pass without useRussian doing
    // anything.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QVERIFY2(zlv::useRussian(), "Qt's Russian translations (qt6-translations-l10n) are missing");
    QCOMPARE(QLocale().language(), QLocale::Russian);
}

void RussianTest::dialogs_speakRussian()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"Отмена"_s);

    QFileDialog open(nullptr, u"Откройся!!!"_s);
    // Qt's own dialog is needed, since a native one would not expose its buttons as child widgets.
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList texts;
    for (const QAbstractButton *button : open.findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    // Button order varies with the platform style, so the texts are sorted; "&" comes before
    // Cyrillic letters.
    texts.sort();
    QCOMPARE(texts, (QStringList {u"&Открыть"_s, u"Отмена"_s}));

    QPrintPreviewDialog preview;
    QCOMPARE(preview.windowTitle(), u"Просмотр печати"_s);
}

void RussianTest::datePopUp_namesTheMonthInRussian()
{
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2027, 3, 15));
    calendar.show();
    // The button is found by the object name Qt gives it internally. A month standing alone takes
    // the nominative, "март", while beside a day number it becomes the genitive, "марта".
    QCOMPARE(calendar.findChild<QToolButton *>(u"qt_calendar_monthbutton"_s)->text(), u"март"_s);
    QCOMPARE(QDate(2027, 3, 1).toString(u"MMMM yyyy"_s), u"March 2027"_s); // fixed formats stay as written
    QCOMPARE(QLocale().toString(QDate(2027, 3, 1), u"d MMMM yyyy"_s), u"1 марта 2027"_s);
}

QTEST_MAIN(RussianTest)
#include "tst_russian.moc"
