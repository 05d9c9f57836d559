/*
 * Presses the controls of TForm4, found by object name, and compares the bytes that land in
 * zlv1.ini with an expected [zam] section. Each test gets a new sandbox and form from init, and
 * zamSection builds the 30 entries that "ОК" writes however few the list holds. Some tests make a
 * second form on the same sandbox, with a refused path, a location that fails part of the way or a
 * file of stored entries. The expected texts are Russian, so initTestCase sets that locale before
 * a form exists.
 */
#include "storage/programsettings.h"
#include "storage/settingslocation.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/termfixture.h"
#include "ui/common/errorbox.h"
#include "ui/replacements/replacementsdialog.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// One entry as the file holds it: the date as text, the day as 1 to 7 when valid, where 7 is the
// day off, and the parity as 1 for numerator or 2 for denominator. Zero codes belong to an
// unfilled entry.
struct Entry
{
    QString date;
    int day = 0;
    int parity = 0;
};

// The section "zam" as one "ОК" writes it into a new file: 30 entries, the
// unfilled ones with the zero date and codes 0.
QByteArray zamSection(const QList<Entry> &filled)
{
    QByteArray bytes = "[zam]\r\n";
    for (int n = 1; n <= 30; ++n) {
        // Entries count from 1 and the list from 0. With two filled, n = 1 and 2 take them and 3
        // to 30 get the zero date.
        const Entry entry = n <= filled.size() ? filled[n - 1] : Entry {u"30.12.1899"_s, 0, 0};
        const QByteArray number = QByteArray::number(n);
        bytes += "data-" + number + '=' + entry.date.toLatin1() + "\r\n";
        bytes += "day-" + number + '=' + QByteArray::number(entry.day) + "\r\n";
        bytes += "cz-" + number + '=' + QByteArray::number(entry.parity) + "\r\n";
    }
    return bytes;
}

// Gives a good path for the first writes and then one below a regular file,
// counting how often it is asked.
class FailingLocation final : public SettingsLocation
{
public:
    FailingLocation(QString good, QString bad, int goodCalls)
        : m_good(std::move(good))
        , m_bad(std::move(bad))
        , m_goodCalls(goodCalls)
    { }
    // Counts the call before choosing, so with goodCalls at 6 the calls 1 to 6 get the good path,
    // the seventh and later ones the bad one.
    QString settingsFilePath() const override { return ++calls <= m_goodCalls ? m_good : m_bad; }
    mutable int calls = 0;

private:
    QString m_good;
    QString m_bad;
    int m_goodCalls;
};

} // namespace

class ReplacementsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithFixedDateAndFirstChoices();
    void tabOrderFollowsTheLayout();
    void ok_withoutEntries_writesThirtyEmptyEntries();
    void ok_withTwoEntries_writesThemFirst();
    void replace_line_data();
    void replace_line();
    void thirtiethReplace_fillsTable_thirtyFirstStoresNothing();
    void cancelOrClose_keepsListAndCounter_data();
    void cancelOrClose_keepsListAndCounter();
    void refusedWrite_keepsDialogOpenAndShowsError();
    void failedWrite_stopsAtThatKey();
    void laterRun_startsWithStoredEntries_firstOkKeepsThem();

private:
    QPushButton *button(const char16_t *name) const
    {
        return test::child<QPushButton>(m_form.get(), QString::fromUtf16(name));
    }
    QRadioButton *radio(const QString &name) const { return test::child<QRadioButton>(m_form.get(), name); }
    QListWidget *list() const { return test::child<QListWidget>(m_form.get(), u"ListBox1"_s); }
    QCalendarWidget *calendar() const { return test::child<QCalendarWidget>(m_form.get(), u"cal1"_s); }
    void click(QAbstractButton *target) const { test::click(target); }
    void replace() const { click(button(u"Button1")); }
    // Waits until the window is exposed, so that the clicks that follow reach a window on screen.
    void showForm() const
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    QStringList lines() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.append(list()->item(i)->text());
        return texts;
    }

    // Declared before the form so that it is destroyed after it; the form works on the sandbox's
    // services.
    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<TForm4> m_form;
};

void ReplacementsDialogTest::initTestCase()
{
    // The dates must read as under Russian regional settings.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// Runs before every test and every data row, so no entry carries over from one to the next.
void ReplacementsDialogTest::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_form = std::make_unique<TForm4>(m_sandbox->services());
    showForm();
}

void ReplacementsDialogTest::cleanup()
{
    // The form goes first, while the services it was given still exist.
    m_form.reset();
    m_sandbox.reset();
}

void ReplacementsDialogTest::startsWithFixedDateAndFirstChoices()
{
    QVERIFY(!TForm4(m_sandbox->services()).isVisible());
    QCOMPARE(m_form->windowTitle(), u"Замены"_s);
    QCOMPARE(calendar()->selectedDate(), QDate(2004, 11, 4));
    QCOMPARE(calendar()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    // All seven days and the week numbers fit the calendar's fixed place.
    QCOMPARE(calendar()->geometry(), QRect(16, 72, 191, 154));
    QVERIFY(calendar()->minimumSizeHint().width() <= 191);
    QVERIFY(calendar()->minimumSizeHint().height() <= 154);
    QVERIFY(radio(u"r1"_s)->isChecked());
    QVERIFY(radio(u"ch"_s)->isChecked());
    QCOMPARE(list()->count(), 0);
    QCOMPARE(button(u"Button2")->text(), u"\u041E\u041A"_s); // Cyrillic letters
    QCOMPARE(button(u"Button1")->geometry(), QRect(232, 240, 129, 25));
    QCOMPARE(radio(u"r7"_s)->geometry(), QRect(240, 216, 113, 17));
    QCOMPARE(radio(u"zn"_s)->parentWidget()->objectName(), u"Panel1"_s);

    // The parity pair is a group of its own: choosing a day keeps the parity.
    click(radio(u"zn"_s));
    // Pressed after zn: it takes the mark from r1 in the day group and must leave zn alone.
    click(radio(u"r3"_s));
    QVERIFY(radio(u"zn"_s)->isChecked());
    QVERIFY(!radio(u"r1"_s)->isChecked());
    QVERIFY(!radio(u"ch"_s)->isChecked());
}

void ReplacementsDialogTest::tabOrderFollowsTheLayout()
{
    const QStringList expected {u"ListBox1"_s, u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s, u"r5"_s, u"r6"_s, u"r7"_s,
        u"cal1"_s, u"Button1"_s, u"Button2"_s, u"Button3"_s, u"ch"_s, u"zn"_s};
    QStringList seen;
    QWidget *widget = list();
    // Walks the focus chain from the list and keeps just the expected names. The chain is a ring,
    // so a control missing from it does not hang the loop: names met again fill the list to 14 and
    // the comparison fails.
    while (seen.size() < expected.size()) {
        // The calendar's own parts sit between cal1 and the next control.
        if (expected.contains(widget->objectName()))
            seen.append(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(seen, expected);
}

void ReplacementsDialogTest::ok_withoutEntries_writesThirtyEmptyEntries()
{
    click(button(u"Button2"));
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_sandbox->dialogs.errors.isEmpty());
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s), zamSection({}));
}

void ReplacementsDialogTest::ok_withTwoEntries_writesThemFirst()
{
    // Keys written by an earlier run are overwritten in place; others stay.
    m_sandbox->write(u"zlv1.ini"_s, "[options]\r\npar=4\r\n[zam]\r\nday-2=5\r\n");

    // Taken with the untouched controls: 4 November 2004, r1 and ch, which gives the codes 1 and
    // 1.
    replace();
    calendar()->setSelectedDate(QDate(2005, 1, 31));
    click(radio(u"r6"_s));
    click(radio(u"zn"_s));
    replace();
    click(button(u"Button2"));

    QVERIFY(!m_form->isVisible());
    QCOMPARE(lines(),
        (QStringList {u"04.11.2004->Понедельник Числитель"_s, u"31.01.2005->Суббота Знаменатель"_s}));
    QByteArray expected = zamSection({{u"04.11.2004"_s, 1, 1}, {u"31.01.2005"_s, 6, 2}});
    // day-2 was already there, so it keeps its place before the new keys.
    expected.replace("day-2=6\r\n", "");
    // Put in only after the removal above; replace changes every match, so in the other order both
    // copies would go.
    expected.replace("[zam]\r\n", "[zam]\r\nday-2=6\r\n");
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s), "[options]\r\npar=4\r\n" + expected);

    // A later "ОК" writes the same table again.
    showForm();
    // Showing the form again must neither lose the two entries nor add them to the table a second
    // time.
    click(button(u"Button2"));
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s), "[options]\r\npar=4\r\n" + expected);
}

void ReplacementsDialogTest::replace_line_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("dayCode");
    QTest::addColumn<int>("parityCode");

    // The day named is the one pressed, not the date's own: 4 November 2004 was a Thursday, yet r1
    // gives Понедельник and code 1.
    QTest::newRow("unchanged") << u"r1"_s << u"ch"_s << u"04.11.2004->Понедельник Числитель"_s << 1 << 1;
    QTest::newRow("Friday") << u"r5"_s << u"ch"_s << u"04.11.2004->Пятница Числитель"_s << 5 << 1;
    QTest::newRow("day off, denominator")
        << u"r7"_s << u"zn"_s << u"04.11.2004->Выходной Знаменатель"_s << 7 << 2;
}

void ReplacementsDialogTest::replace_line()
{
    QFETCH(QString, day);
    QFETCH(QString, parity);
    QFETCH(QString, line);
    QFETCH(int, dayCode);
    QFETCH(int, parityCode);

    click(radio(day));
    click(radio(parity));
    // Two presses with unchanged controls give two equal lines and entries.
    replace();
    replace();
    QCOMPARE(lines(), (QStringList {line, line}));

    click(button(u"Button2"));
    const Entry entry {u"04.11.2004"_s, dayCode, parityCode};
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s), zamSection({entry, entry}));
}

void ReplacementsDialogTest::thirtiethReplace_fillsTable_thirtyFirstStoresNothing()
{
    QList<Entry> entries;
    for (int n = 1; n <= 30; ++n) {
        QVERIFY(button(u"Button1")->isEnabled());
        // n runs from 1, so the dates go from 5 November to 4 December 2004.
        const QDate date = QDate(2004, 11, 4).addDays(n);
        calendar()->setSelectedDate(date);
        replace();
        entries.append({TForm4::dateText(date), 1, 1});
    }
    QCOMPARE(list()->count(), 30);
    QCOMPARE(list()->item(29)->text(), u"04.12.2004->Понедельник Числитель"_s);

    // Full: the button is off and says why; pressing it changes nothing.
    QVERIFY(!button(u"Button1")->isEnabled());
    QVERIFY(!button(u"Button1")->toolTip().isEmpty());
    calendar()->setSelectedDate(QDate(2010, 1, 1));
    replace();
    // A press from code does nothing on a disabled button either; both ways must leave 30 lines.
    button(u"Button1")->click();
    QCOMPARE(list()->count(), 30);

    click(button(u"Button2"));
    const QByteArray written = m_sandbox->read(u"zlv1.ini"_s);
    QCOMPARE(written, zamSection(entries));
    QVERIFY(!written.contains("-31="));
}

void ReplacementsDialogTest::cancelOrClose_keepsListAndCounter_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Отмена") << false;
    QTest::newRow("close box") << true;
}

void ReplacementsDialogTest::cancelOrClose_keepsListAndCounter()
{
    QFETCH(bool, closeBox);

    replace();
    click(radio(u"r2"_s));
    replace();
    // Both ways out hide the form without writing and without destroying it.
    if (closeBox)
        QVERIFY(m_form->close());
    else
        click(button(u"Button3"));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!QFile::exists(m_sandbox->settingsPath()));

    showForm();
    QCOMPARE(
        lines(), (QStringList {u"04.11.2004->Понедельник Числитель"_s, u"04.11.2004->Вторник Числитель"_s}));
    QVERIFY(radio(u"r2"_s)->isChecked());
    click(radio(u"r3"_s));
    // Becomes entry 3, which shows that the counter went on from the two made before the form was
    // hidden.
    replace();
    click(button(u"Button2"));
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s),
        zamSection({{u"04.11.2004"_s, 1, 1}, {u"04.11.2004"_s, 2, 1}, {u"04.11.2004"_s, 3, 1}}));
}

void ReplacementsDialogTest::refusedWrite_keepsDialogOpenAndShowsError()
{
    m_sandbox->write(u"plain"_s, "not a folder");
    // The path leads through a regular file, so neither folder nor file can be made there.
    const QString refused = m_sandbox->path(u"plain/zlv1.ini"_s);
    m_sandbox->settings.setPath(refused);
    TForm4 form(m_sandbox->services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    test::click(&form, u"Button1"_s);
    test::click(&form, u"Button2"_s);

    QVERIFY(form.isVisible());
    QCOMPARE(m_sandbox->dialogs.errors, QStringList {u"Unable to write to "_s + refused + u'.'});
    QCOMPARE(m_sandbox->dialogs.errorCaptions, QStringList {applicationTitle()});
    QCOMPARE(test::child<QListWidget>(&form, u"ListBox1"_s)->count(), 1);
}

void ReplacementsDialogTest::failedWrite_stopsAtThatKey()
{
    m_sandbox->write(u"plain"_s, "not a folder");
    // The reads of the stored entries (at creation and when shown) and the
    // first four writes succeed; the fifth, day-2, is refused.
    FailingLocation location(m_sandbox->settingsPath(), m_sandbox->path(u"plain/zlv1.ini"_s), 6);
    Services services = m_sandbox->services();
    // Only the settings source is swapped; the other services stay the sandbox's. The location is
    // declared before the form and so outlives it.
    services.settings = &location;
    TForm4 form(services);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    test::click(&form, u"Button2"_s);

    QVERIFY(form.isVisible());
    // Seven calls and no more: the first refusal ends the writing, which gives one message for the
    // whole press rather than one for each key left.
    QCOMPARE(location.calls, 7);
    QCOMPARE(m_sandbox->dialogs.errors.size(), 1);
    // The four keys already written stay in the file; nothing is rolled back.
    QCOMPARE(m_sandbox->read(u"zlv1.ini"_s),
        "[zam]\r\ndata-1=30.12.1899\r\nday-1=0\r\ncz-1=0\r\ndata-2=30.12.1899\r\n");
}

void ReplacementsDialogTest::laterRun_startsWithStoredEntries_firstOkKeepsThem()
{
    // Dates are written in the Russian form whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failing check returns from the test at once, so the locale is restored by a guard and not
    // by a last line.
    const auto russianAgain
        = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); });
    m_sandbox->write(u"zlv1.ini"_s, test::termSettingsFile());
    TForm4 form(m_sandbox->services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The stored table holds more than these five: the fourth and fifth entries, 31.02.2027 and a
    // day code of 9, cannot be read and the sixth is empty, so none of them is listed.
    QCOMPARE(test::listTexts(&form, u"ListBox1"_s),
        (QStringList {u"04.11.2027->Выходной Числитель"_s, u"06.11.2027->Понедельник Знаменатель"_s,
            u"08.11.2027->Выходной Знаменатель"_s, u"13.11.2027->Среда Числитель"_s,
            u"13.11.2027->Вторник Знаменатель"_s}));
    // The next entry follows the last one stored.
    test::child<QCalendarWidget>(&form, u"cal1"_s)->setSelectedDate(QDate(2027, 11, 20));
    // Goes to place 9, behind the last stored entry at 8; the empty sixth place stays empty.
    test::click(&form, u"Button1"_s);
    test::click(&form, u"Button2"_s);

    const QByteArray written = m_sandbox->read(u"zlv1.ini"_s);
    // Taken from the heading to the end of the file, so zam must be the last section there.
    const QByteArray zam = written.mid(written.indexOf("[zam]"));
    // Unreadable entries stay as they were, so that the dialog of the term lists them.
    QCOMPARE(zam,
        zamSection({{u"04.11.2027"_s, 7, 1}, {u"06.11.2027"_s, 1, 2}, {u"08.11.2027"_s, 7, 2},
            {u"31.02.2027"_s, 1, 1}, {u"05.11.2027"_s, 9, 1}, {u"30.12.1899"_s, 0, 0},
            {u"13.11.2027"_s, 3, 1}, {u"13.11.2027"_s, 2, 2}, {u"20.11.2027"_s, 1, 1}}));

    // Changed meanwhile by the dialog of the term: shown again, it holds what is stored now.
    StoredReplacement holiday;
    holiday.readable = true;
    holiday.replacement = {QDate(2027, 11, 4), 7, 1};
    ProgramSettings(m_sandbox->settings).writeReplacements({holiday});
    // The form was hidden by its "ОК", so this is a new showing; the single stored entry must
    // replace the lines listed before.
    form.show();
    QCOMPARE(test::listTexts(&form, u"ListBox1"_s), QStringList {u"04.11.2027->Выходной Числитель"_s});
}

QTEST_MAIN(ReplacementsDialogTest)
#include "tst_replacementsdialog.moc"
