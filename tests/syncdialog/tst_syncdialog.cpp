// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/passwordstore.h"
#include "exporters/calendarexport.h"
#include "storage/fileerror.h"
#include "support/controls.h"
#include "support/radicaleserver.h"
#include "ui/syncdialog/syncdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Drives SyncDialog through its widgets, found by object name, against a Radicale server started
// anew for each test. question() builds what the dialog is asked, a week that yields six events,
// and its remember callback writes the dialog's choice back into the test's own settings value;
// MemoryPasswords takes the place of the keyring. A test fills the fields, searches or syncs, and
// compares the status line and what was kept. Refusals before sending are checked right after the
// click, whereas answers from the server need the event loop and are waited for, up to WaitMs
// milliseconds.
constexpr int WaitMs = 60000;

// A keyring that answers at once from memory, or answers that none is there.
class MemoryPasswords final : public caldav::PasswordStore
{
public:
    bool available = true;
    QMap<QString, QString> stored;

    // Calls done before it returns, so the answer is there without the event loop turning. A key
    // that is not stored leaves the answer as it was constructed.
    void read(const QString &key, ReadDone done) override
    {
        caldav::PasswordAnswer answer;
        if (!available) {
            answer.status = caldav::PasswordAnswer::Status::NoKeyring;
            answer.problem = u"нет службы"_s;
        } else if (stored.contains(key)) {
            answer.status = caldav::PasswordAnswer::Status::Found;
            answer.password = stored.value(key);
        }
        done(answer);
    }
    void write(const QString &key, const QString &password, WriteDone done) override
    {
        if (available)
            stored.insert(key, password);
        // An empty string tells the caller of success; without a keyring nothing is stored and the
        // problem is named.
        done(available ? QString() : u"нет службы"_s);
    }
};

// kept is copied into asked.server but captured by reference in remember. It must therefore
// outlive the dialog, and a later change to it does not reach a question already built.
SyncQuestion question(ProgramSettings::CalendarServer &kept)
{
    SyncQuestion asked;
    asked.server = kept;
    asked.initial = {QDate(2026, 9, 7), QDate(2026, 9, 12), 90, 0};
    asked.rangeProblem = &ics::rangeProblem;
    asked.timetableId = u"00000000000000aa"_s;
    // The id is captured by value because the function lives on in the returned question, after
    // the local asked is gone.
    asked.events = [id = asked.timetableId](const ExportRequest &range) {
        ics::Request request;
        // The first lesson of each day is filled for both parities, so the week gives the same
        // events whichever parity it has. Monday 7 to Saturday 12 September 2026 are six days with
        // one lesson each: the 6 in the expected status texts.
        for (int parity = 1; parity <= ParityCount; ++parity)
            for (int day = 1; day <= DayCount; ++day)
                request.schedule.Timetable.at(parity, day, 1) = {u"Физика"_s, u"лекция"_s, u"101"_s};
        request.schedule.StartTimes.fill(u"8:30"_s);
        request.range = {range.from, range.to};
        request.lessonLength = range.lengthMinutes;
        request.timetableId = id;
        return request;
    };
    asked.remember = [&kept](const ProgramSettings::CalendarServer &server) { kept = server; };
    asked.timetableName = u"Группа 101"_s;
    return asked;
}

} // namespace

// Each slot is one test, run in the order declared, with a server, password map and settings of
// its own, so none sees what another stored. The dialog is declared after the objects it is given
// and is therefore destroyed before them.
class SyncDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void findPickSync_keepsServerAndPassword_secondOpensReady();
    void noKeyring_saysSo_andAsksEachTime();
    void newCalendarForTheTimetable_madeAndKept();
    void failedSearch_emptiesTheList_plainHttpAsked();
    void mostEventsRemoved_askedFirst();
    void taskList_foundChosenAndKept_whatWasLearntHandedOn();
};

// Goes the whole way twice with the same kept settings and password map: the first dialog starts
// from nothing, and the second must manage without a search or a typed password.
void SyncDialogTest::findPickSync_keepsServerAndPassword_secondOpensReady()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    QNetworkAccessManager network;
    MemoryPasswords passwords;
    ProgramSettings::CalendarServer kept;
    {
        SyncDialog dialog(question(kept), network, passwords);
        dialog.show();
        test::child<QLineEdit>(&dialog, u"CalDavServer"_s)->setText(server.root().toString());
        test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
        test::child<QLineEdit>(&dialog, u"CalDavUser"_s)
            ->setText(QString::fromLatin1(test::RadicaleServer::User));
        test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)
            ->setText(QString::fromLatin1(test::RadicaleServer::Password));
        // Without a calendar chosen nothing is sent.
        test::click(&dialog, u"StartSync"_s);
        QVERIFY(test::child<QLabel>(&dialog, u"SyncStatus"_s)->text().contains(u"найдите календари"_s));

        test::click(&dialog, u"FindCalendars"_s);
        auto *calendars = test::child<QComboBox>(&dialog, u"Calendars"_s);
        // The two entries are the offer of a new calendar, at index 0, and the one calendar the
        // server was set up with.
        QTRY_COMPARE_WITH_TIMEOUT(calendars->count(), 2, WaitMs);
        // Nothing chosen before: the new calendar for the timetable, never the account's own.
        QCOMPARE(calendars->currentIndex(), 0);
        QCOMPARE(calendars->currentText(), u"Новый календарь «Группа 101»"_s);
        QVERIFY(calendars->itemText(1).startsWith(u"Учёба"_s));
        calendars->setCurrentIndex(1);

        test::click(&dialog, u"StartSync"_s);
        auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
        // Only the beginning is waited for; the full text is compared afterwards, so wrong counts
        // fail at once with the actual text instead of running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
        QCOMPARE(status->text(), u"Готово: добавлено 6, изменено 0, удалено 0, без изменений 0."_s);
        const auto *progress = test::child<QProgressBar>(&dialog, u"SyncProgress"_s);
        QCOMPARE(progress->value(), progress->maximum());
        QCOMPARE(test::child<QPushButton>(&dialog, u"CloseSync"_s)->text(), u"Закрыть"_s);
    }
    // The first dialog is gone by now, so what is checked here is what it handed to remember and
    // to the keyring.
    QCOMPARE(kept.server, server.root().toString());
    QCOMPARE(kept.calendar, server.calendar().toString());
    // The password is filed under user and calendar address together, so the key has to be built
    // from the same two values to find it.
    QCOMPARE(passwords.stored.value(caldav::passwordKey(kept.user, server.calendar())),
        QString::fromLatin1(test::RadicaleServer::Password));

    // Opened again: the stored calendar, the password from the keyring.
    SyncDialog dialog(question(kept), network, passwords);
    dialog.show();
    // Compared without waiting, which works because MemoryPasswords answers inside read().
    QCOMPARE(test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)->text(),
        QString::fromLatin1(test::RadicaleServer::Password));
    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
    test::click(&dialog, u"StartSync"_s);
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
    // The same question gives the same timetable id, range and lessons, so all six events on the
    // server count as unchanged and none is added a second time.
    QCOMPARE(status->text(), u"Готово: добавлено 0, изменено 0, удалено 0, без изменений 6."_s);
}

void SyncDialogTest::noKeyring_saysSo_andAsksEachTime()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    QNetworkAccessManager network;
    MemoryPasswords passwords;
    passwords.available = false;
    // Server, user and calendar are filled in beforehand, so the test can sync without searching
    // first.
    ProgramSettings::CalendarServer kept {server.root().toString(),
        QString::fromLatin1(test::RadicaleServer::User), server.calendar().toString()};
    SyncDialog dialog(question(kept), network, passwords);
    dialog.show();
    QVERIFY(test::child<QLabel>(&dialog, u"KeyringState"_s)->text().contains(u"при каждой синхронизации"_s));
    QVERIFY(test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)->text().isEmpty());
    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);

    // Without the password the server refuses, and says what to do.
    test::click(&dialog, u"StartSync"_s);
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    // The empty password is not refused by the dialog itself: the 401 comes from the server, hence
    // the wait.
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(u"(ответ 401)"_s), WaitMs);
    test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)
        ->setText(QString::fromLatin1(test::RadicaleServer::Password));
    test::click(&dialog, u"StartSync"_s);
    // The same dialog is used again after the failure. The status still holds the 401 text at
    // first, which cannot match this beginning, so the wait ends only with the second run's
    // result.
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово: добавлено 6"_s), WaitMs);
    QVERIFY(passwords.stored.isEmpty());
}

void SyncDialogTest::newCalendarForTheTimetable_madeAndKept()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    QNetworkAccessManager network;
    MemoryPasswords passwords;
    ProgramSettings::CalendarServer kept;
    SyncDialog dialog(question(kept), network, passwords);
    dialog.show();
    // The label names the field it leads to, its "&" a shortcut.
    QStringList buddies;
    // Collects every label whose buddy is the address field; comparing the whole list also fails
    // when a second label leads to it.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy() == test::child<QLineEdit>(&dialog, u"CalDavServer"_s))
            buddies << label->text();
    QCOMPARE(buddies, QStringList {u"&Сервер:"_s});

    // A user name and password typed into the address go into their fields.
    QUrl typed = server.root();
    // The password has a space in it, which has to survive the way into the address text and out
    // again.
    typed.setUserName(QString::fromLatin1(test::RadicaleServer::User));
    typed.setPassword(QString::fromLatin1(test::RadicaleServer::Password));
    test::child<QLineEdit>(&dialog, u"CalDavServer"_s)->setText(typed.toString());
    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
    test::click(&dialog, u"FindCalendars"_s);
    auto *calendars = test::child<QComboBox>(&dialog, u"Calendars"_s);
    // The password field was not filled by the test. The server wants a login, so finding the
    // calendar shows that the password from the address was used.
    QTRY_COMPARE_WITH_TIMEOUT(calendars->count(), 2, WaitMs);
    // After the search the address field is back to the plain root, with user name and password
    // taken out.
    QCOMPARE(test::child<QLineEdit>(&dialog, u"CalDavServer"_s)->text(), server.root().toString());
    QCOMPARE(test::child<QLineEdit>(&dialog, u"CalDavUser"_s)->text(),
        QString::fromLatin1(test::RadicaleServer::User));
    QCOMPARE(calendars->currentText(), u"Новый календарь «Группа 101»"_s);

    // Entry 0 is still chosen, so this one click both makes the calendar on the server and writes
    // the six events into it.
    test::click(&dialog, u"StartSync"_s);
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
    QCOMPARE(status->text(), u"Готово: добавлено 6, изменено 0, удалено 0, без изменений 0."_s);
    // The new calendar is the one chosen now, and kept; the stored address has no password.
    QVERIFY(calendars->currentText().startsWith(u"Группа 101 ("_s));
    // The last part of the address is made up by the dialog, so only its beginning can be
    // compared.
    QVERIFY2(kept.calendar.startsWith(server.root().toString() + u"alice/zelovarika-"_s),
        qPrintable(kept.calendar));
    QCOMPARE(kept.server, server.root().toString());
    // The path ends in a slash, so the last section is empty and the folder name is the one before
    // it: "/alice/zelovarika-x/" gives "zelovarika-x". The folder on disk shows that the server
    // really has the calendar.
    QVERIFY(QDir(server.storagePath() + u"/collection-root/alice/"_s
        + QUrl(kept.calendar).path().section(u'/', -2, -2))
                .exists());

    // Found again: the calendar chosen before is chosen, the new one offered first all the same.
    SyncDialog again(question(kept), network, passwords);
    test::child<QCheckBox>(&again, u"AllowPlainHttp"_s)->setChecked(true);
    test::child<QLineEdit>(&again, u"CalDavPassword"_s)
        ->setText(QString::fromLatin1(test::RadicaleServer::Password));
    test::click(&again, u"FindCalendars"_s);
    auto *list = test::child<QComboBox>(&again, u"Calendars"_s);
    // Three entries now: the offer of a new calendar, the one the server began with, and the one
    // made above.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, WaitMs);
    QVERIFY(list->itemText(0).startsWith(u"Новый календарь"_s));
    QCOMPARE(list->currentData().toString(), kept.calendar);
}

// Checks in turn the refusal over plain http, a search turned down by the server, and an https
// address, all in one dialog whose calendar was already chosen.
void SyncDialogTest::failedSearch_emptiesTheList_plainHttpAsked()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    QNetworkAccessManager network;
    MemoryPasswords passwords;
    ProgramSettings::CalendarServer kept {server.root().toString(),
        QString::fromLatin1(test::RadicaleServer::User), server.calendar().toString()};
    SyncDialog dialog(question(kept), network, passwords);
    dialog.show();
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    // Over http nothing is sent until allowed.
    QVERIFY(test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->isVisible());
    // isVisible() is true only when the parents are shown too, so these checks need the
    // dialog.show() above.
    QVERIFY(test::child<QLabel>(&dialog, u"PlainHttpWarning"_s)->isVisible());
    test::click(&dialog, u"StartSync"_s);
    // Read straight after the click: the refusal is the dialog's own and comes before any request.
    QVERIFY2(status->text().contains(u"без шифрования"_s), qPrintable(status->text()));
    test::click(&dialog, u"FindCalendars"_s);
    QVERIFY2(status->text().contains(u"без шифрования"_s), qPrintable(status->text()));
    auto *calendars = test::child<QComboBox>(&dialog, u"Calendars"_s);
    // A search that was never sent leaves the list alone: its one entry is there without any
    // search having succeeded.
    QCOMPARE(calendars->count(), 1);

    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
    test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)->setText(u"wrong"_s);
    test::click(&dialog, u"FindCalendars"_s);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(u"(ответ 401)"_s), WaitMs);
    // A search the server turned down clears the list, the calendar chosen before included. The
    // next sync therefore has no target and asks for a search, although the settings named a
    // calendar at the start.
    QCOMPARE(calendars->count(), 0);
    test::click(&dialog, u"StartSync"_s);
    QVERIFY(status->text().contains(u"найдите календари"_s));

    // Nothing is sent to this address. Changing the text is enough to hide the box, so the check
    // needs no wait.
    test::child<QLineEdit>(&dialog, u"CalDavServer"_s)->setText(u"https://127.0.0.1/"_s);
    QVERIFY(!test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->isVisible());
}

// Fills the calendar, then empties the timetable under the same open dialog, so that the next sync
// would remove everything it wrote.
void SyncDialogTest::mostEventsRemoved_askedFirst()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    QNetworkAccessManager network;
    MemoryPasswords passwords;
    ProgramSettings::CalendarServer kept {server.root().toString(),
        QString::fromLatin1(test::RadicaleServer::User), server.calendar().toString()};
    // Stored under the key for this user and calendar, the password reaches the dialog through the
    // keyring and no field has to be filled.
    passwords.stored.insert(caldav::passwordKey(kept.user, server.calendar()),
        QString::fromLatin1(test::RadicaleServer::Password));
    SyncQuestion asked = question(kept);
    bool empty = false;
    const auto full = asked.events;
    // The former function is captured by value, as asked.events is overwritten here and would
    // otherwise call itself. The flag is captured by reference, so that the test can switch the
    // timetable off between two syncs.
    asked.events = [&empty, full](const ExportRequest &range) {
        ics::Request request = full(range);
        if (empty)
            request.schedule.Timetable = {};
        return request;
    };
    SyncDialog dialog(asked, network, passwords);
    dialog.show();
    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    // One pointer is kept for the whole test because the same button changes its text: it starts
    // the sync, then confirms the removal, then starts again.
    auto *start = test::child<QPushButton>(&dialog, u"StartSync"_s);
    test::click(start);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово: добавлено 6"_s), WaitMs);

    empty = true;
    test::click(start);
    // "6 из 6" says that six of the six events on the server would go. The run stops there and
    // waits for a second press.
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(u"6 из 6"_s), WaitMs);
    QVERIFY2(status->text().contains(u"нет ни одного занятия"_s), qPrintable(status->text()));
    QCOMPARE(start->text(), u"&Удалить и синхронизировать"_s);
    test::click(start);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
    // Six removed in this run also proves that the first press had removed nothing.
    QCOMPARE(status->text(), u"Готово: добавлено 0, изменено 0, удалено 6, без изменений 0."_s);
    // The button has its usual text back, so the consent held for that one run.
    QCOMPARE(start->text(), u"&Синхронизировать"_s);
}

// Events and homework go to two collections here, and the records the dialog hands to learnt are
// given back to it through written when it is opened again.
void SyncDialogTest::taskList_foundChosenAndKept_whatWasLearntHandedOn()
{
    test::RadicaleServer server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    // The calendar takes events alone; a task list beside it.
    const QString home = server.storagePath() + u"/collection-root/alice/"_s;
    // Opening with WriteOnly empties the file first, so this replaces the properties that
    // RadicaleServer's constructor wrote.
    QFile props(home + u"term/.Radicale.props"_s);
    QVERIFY(props.open(QIODevice::WriteOnly));
    props.write(u"{\"tag\": \"VCALENDAR\", \"D:displayname\": \"Учёба\", "
                u"\"C:supported-calendar-component-set\": \"VEVENT\"}"_s.toUtf8());
    // Closing writes out what QFile still buffers; the server is another process and sees only
    // what has reached the file.
    props.close();
    QDir().mkpath(home + u"tasks"_s);
    QFile tasks(home + u"tasks/.Radicale.props"_s);
    QVERIFY(tasks.open(QIODevice::WriteOnly));
    tasks.write(u"{\"tag\": \"VCALENDAR\", \"D:displayname\": \"Задачи\", "
                u"\"C:supported-calendar-component-set\": \"VTODO\"}"_s.toUtf8());
    tasks.close();
    const QUrl taskList = server.root().resolved(QUrl(u"alice/tasks/"_s));

    QNetworkAccessManager network;
    MemoryPasswords passwords;
    ProgramSettings::CalendarServer kept;
    SyncQuestion asked = question(kept);
    const auto lessons = asked.events;
    // Wraps the six lessons' function, again held by value, and adds one homework entry on the
    // first day of the range. That is the one task in the counts below.
    asked.events = [lessons](const ExportRequest &range) {
        ics::Request request = lessons(range);
        Homework homework;
        homework.date = QDate(2026, 9, 7);
        homework.row = 1;
        homework.subject = u"Физика"_s;
        homework.text = u"упр. 1"_s;
        request.schedule.Extras.homework << homework;
        return request;
    };
    // Stands for the program's memory of what was written where, keyed by collection address. The
    // callbacks below hold it and the counter by reference, so both are declared before the
    // dialogs.
    QHash<QString, caldav::SyncRecord> records;
    int learnt = 0;
    asked.written = [&records](const QString &calendar) { return records.value(calendar); };
    asked.learnt = [&](const TakenBack &back, const QHash<QString, caldav::SyncRecord> &written) {
        // QVERIFY leaves only this lambda when it fails. The records and the counter then stay as
        // they were, and the checks after the sync fail as well.
        QVERIFY(back.isEmpty());
        records.insert(written);
        ++learnt;
    };
    {
        SyncDialog dialog(asked, network, passwords);
        dialog.show();
        test::child<QLineEdit>(&dialog, u"CalDavServer"_s)->setText(server.root().toString());
        test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
        test::child<QLineEdit>(&dialog, u"CalDavUser"_s)
            ->setText(QString::fromLatin1(test::RadicaleServer::User));
        test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)
            ->setText(QString::fromLatin1(test::RadicaleServer::Password));
        auto *lists = test::child<QComboBox>(&dialog, u"TaskLists"_s);
        QCOMPARE(lists->count(), 1);
        QCOMPARE(lists->currentText(), u"В календаре, если он принимает задачи"_s);
        test::click(&dialog, u"FindCalendars"_s);
        auto *calendars = test::child<QComboBox>(&dialog, u"Calendars"_s);
        // Still two although the server has a task list beside the calendar: a collection that
        // takes only tasks is not offered for events.
        QTRY_COMPARE_WITH_TIMEOUT(calendars->count(), 2, WaitMs);
        // Looked up by address rather than by position, so the test does not depend on the order
        // of the list.
        calendars->setCurrentIndex(calendars->findData(server.calendar().toString(QUrl::FullyEncoded)));
        // The task list is among what was found; the calendar of events alone is not.
        QCOMPARE(lists->count(), 2);
        QVERIFY(lists->itemText(1).startsWith(u"Задачи"_s));
        lists->setCurrentIndex(1);

        test::click(&dialog, u"StartSync"_s);
        auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
        // The part after the semicolon counts tasks on their own. It is missing from the status in
        // the tests without homework.
        QCOMPARE(status->text(),
            u"Готово: добавлено 6, изменено 0, удалено 0, без изменений 0; задания: добавлено 1, изменено 0, "
            u"удалено 0, без изменений 0."_s);
    }
    QCOMPARE(kept.taskList, taskList.toString());
    QCOMPARE(learnt, 1);
    // One record set for each collection written to: one task in the list and six events in the
    // calendar.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.value(taskList.toString()).size(), 1);
    QCOMPARE(records.value(server.calendar().toString()).size(), 6);

    // Opened again: the task list chosen before, and nothing to write.
    asked.server = kept;
    // The question was built while kept was still empty, so the choice had to be copied into it
    // before this second dialog.
    SyncDialog dialog(asked, network, passwords);
    dialog.show();
    // The task list is already chosen before any search, from the settings alone.
    QCOMPARE(test::child<QComboBox>(&dialog, u"TaskLists"_s)->currentData().toString(), taskList.toString());
    test::child<QCheckBox>(&dialog, u"AllowPlainHttp"_s)->setChecked(true);
    test::child<QLineEdit>(&dialog, u"CalDavPassword"_s)
        ->setText(QString::fromLatin1(test::RadicaleServer::Password));
    test::click(&dialog, u"StartSync"_s);
    auto *status = test::child<QLabel>(&dialog, u"SyncStatus"_s);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"Готово"_s), WaitMs);
    QCOMPARE(status->text(),
        u"Готово: добавлено 0, изменено 0, удалено 0, без изменений 6; задания: добавлено 0, изменено 0, "
        u"удалено 0, без изменений 1."_s);
    // learnt is called once for each finished sync, even for one that had nothing to write.
    QCOMPARE(learnt, 2);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below, after
// the class.
QTEST_MAIN(SyncDialogTest)
#include "tst_syncdialog.moc"
