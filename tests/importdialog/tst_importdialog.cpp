// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/usererror.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/feedserver.h"
#include "ui/importdialog/importdialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A group's feed: physics every Monday at 8:30 in Moscow, four weeks.
const QByteArray kFeed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//University//RU\r\n"
                         "BEGIN:VEVENT\r\nUID:p@uni\r\nDTSTAMP:20260801T000000Z\r\n"
                         "DTSTART;TZID=Europe/Moscow:20260907T083000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
                         "SUMMARY:Физика (лекция)\r\nLOCATION:418\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// An import held on its worker thread until the test lets it go.
struct Gate
{
    // Released by the worker once the import has begun. A test waits for it before it cancels or
    // closes, so that this happens during an import and not before one.
    QSemaphore entered;
    // Holds the worker inside the import. A release made before the worker arrives is kept as a
    // permit, and that run then passes without stopping.
    QSemaphore open;
    // Set on the worker's thread and read on the test's, hence atomic.
    std::atomic<bool> left {false};
    std::atomic<Qt::HANDLE> thread {nullptr};

    // The function given out points back to this gate, so the gate must outlive every import
    // started with it. The tests declare it before the fixture and wait for the thread pool before
    // they return.
    ImportDialog::Importer importer()
    {
        return [this](const import::Request &request) {
            thread = QThread::currentThreadId();
            entered.release();
            open.tryAcquire(1, 10000); // bounded, should the import run on the window's thread after all
            // Placed ahead of the import, so the flag is set after the import has finished,
            // whether it returns a result or throws.
            const auto leave = qScopeGuard([this] { left = true; });
            return import::importCalendar(request);
        };
    }
};

// Physics and chemistry on Mondays in turns through the spring term: the
// built-in week rule turns the type on 1 April, the feed does not.
const QByteArray kSpring = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//University//RU\r\n"
                           "BEGIN:VEVENT\r\nUID:p@uni\r\nDTSTART:20270208T083000\r\n"
                           "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=9\r\nSUMMARY:Физика\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:c@uni\r\nDTSTART:20270215T083000\r\n"
                           "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=9\r\nSUMMARY:Химия\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

// The dialog, with what its buttons did kept.
struct Fixture
{
    test::Sandbox box;
    QList<std::pair<QString, import::Result>> saved;
    QStringList opened;
    QList<WeekAnchor> weeks;
    QString refusal; // what a save throws, when set
    // Declared last on purpose: members are built in order and destroyed in reverse. The sandbox
    // is therefore ready when the dialog takes its fakes, and the lists the callbacks write to are
    // still there while the dialog is destroyed.
    ImportDialog dialog;

    explicit Fixture(
        ImportDialog::Importer importer = import::importCalendar, const StudyCalendar &calendar = autumn())
        : dialog(question(calendar), box.dialogs, nullptr, std::move(importer))
    {
        dialog.show();
    }
    // The week of 31 August 2026 has type 1, so the feed's four Mondays, from 7 to 28 September,
    // fall on both types in turn.
    static StudyCalendar autumn() { return StudyCalendar(WeekAnchor {QDate(2026, 8, 31), 1}); }
    ImportQuestion question(const StudyCalendar &calendar)
    {
        ImportQuestion q {calendar, {}};
        q.startTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
        q.offeredPath = box.path(u"zlv-импорт.zlv"_s);
        // Throws before anything is recorded, so a refused save leaves the list of saved results
        // as it was.
        q.save = [this](const QString &path, const import::Result &result) {
            if (!refusal.isEmpty())
                throw UserError(refusal);
            saved.append({path, result});
        };
        q.open = [this](const QString &path) { opened << path; };
        q.setWeeks = [this](const WeekAnchor &anchor) { weeks << anchor; };
        return q;
    }
    // Controls are found by object name on each call, so renaming one in the dialog breaks these
    // tests even when its behaviour is the same.
    QLineEdit *source() { return test::child<QLineEdit>(&dialog, u"SourceEdit"_s); }
    QString summary() { return test::child<QPlainTextEdit>(&dialog, u"SummaryText"_s)->toPlainText(); }
    QPushButton *save() { return test::child<QPushButton>(&dialog, u"SaveButton"_s); }
    QPushButton *open() { return test::child<QPushButton>(&dialog, u"OpenButton"_s); }
    QPushButton *weekType() { return test::child<QPushButton>(&dialog, u"WeekTypeButton"_s); }
    QPushButton *cancel()
    {
        return test::child<QDialogButtonBox>(&dialog, u"Buttons"_s)->button(QDialogButtonBox::Cancel);
    }
    QPushButton *readButton() { return test::child<QPushButton>(&dialog, u"ReadButton"_s); }
    QProgressBar *progress() { return test::child<QProgressBar>(&dialog, u"ImportProgress"_s); }
    // Does what a user does, and returns while the reading may still be going on. Callers must
    // wait, as with QTRY_VERIFY, before they look at the result.
    void read(const QString &text)
    {
        source()->setText(text);
        test::child<QPushButton>(&dialog, u"ReadButton"_s)->click();
    }
};

} // namespace

class ImportDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test of its own, except one ending in _data, which
    // supplies the rows for the slot of the same name without that ending.
    void address_readShowsTheSummary_saveWritesIt_andOpenMakesItTheProgramsOwn();
    void aSaveThatFails_saysWhy_andOffersNoOpening();
    void feedsWeeks_oneClickSetsTheWeekType_andReadsTheFeedAgainByIt();
    void file_chosenIsReadAtOnce_andAChangedSourceTakesBackSave();
    void unreadable_showsWhy_andSaveStaysOff_data();
    void unreadable_showsWhy_andSaveStaysOff();
    void cancelWhileFetching_stopsIt_andASecondCancelCloses();
    void import_runsOffTheWindowsThread_andCancelDropsIt();
    void closingWhileTheImportRuns_dropsIt();
};

void ImportDialogTest::address_readShowsTheSummary_saveWritesIt_andOpenMakesItTheProgramsOwn()
{
    test::FeedServer server([](const QByteArray &) { return test::httpResponse("200 OK", {}, kFeed); });
    Fixture f;
    QVERIFY(!f.save()->isEnabled());
    QVERIFY(!f.open()->isVisible());
    f.read(server.address(u"http"_s, u"/group.ics"_s));
    QTRY_VERIFY(f.save()->isEnabled());
    // COUNT=4 gives four lessons. They share a weekday and a time and differ only in week type, so
    // they fill two cells.
    QVERIFY2(f.summary().contains(u"Занятий перенесено в расписание: 4, заполнено клеток: 2."_s),
        qPrintable(f.summary()));
    QVERIFY(f.summary().contains(u"Вид занятия взят из названия: 4."_s));
    QVERIFY(!f.weekType()->isVisible());
    QVERIFY(!f.open()->isVisible());

    // Saved under the name offered, or the one chosen.
    const QString path = f.box.path(u"group.zlv"_s);
    // The answer has to be queued before the click, since the file dialog is asked for during it.
    f.box.dialogs.saveAnswers.enqueue(path);
    f.save()->click();
    QCOMPARE(f.box.dialogs.saveRequests.last().initialPath, f.box.path(u"zlv-импорт.zlv"_s));
    QCOMPARE(f.saved.size(), 1);
    QCOMPARE(f.saved[0].first, path);
    // In UTC, Moscow's 8:30 is 5:30, the row of 8:30 nearest; a numerator and a denominator Monday.
    const ScheduleValues &values = f.saved[0].second.values;
    // The offered 8:30 of row 1 gives way to the feed's time, while row 2, which no lesson
    // reaches, keeps its 10:10.
    QCOMPARE(values[startTimeValueIndex(1)], u"5:30"_s);
    QCOMPARE(values[startTimeValueIndex(2)], u"10:10"_s);
    for (int parity = 1; parity <= 2; ++parity) {
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Subject)], u"Физика"_s);
        // The feed has one title, "Физика (лекция)": the part in brackets becomes the kind and is
        // taken out of the subject.
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Kind)], u"лекция"_s);
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Room)], u"418"_s);
    }
    // A place the feed does not fill is saved as "-", not as an empty text.
    QCOMPARE(values[lessonValueIndex(1, 2, 1, Field::Subject)], u"-"_s);
    QVERIFY2(f.summary().endsWith(u"Сохранено в «%1»."_s.arg(path)), qPrintable(f.summary()));
    QVERIFY(f.dialog.isVisible());

    // Then it may become the program's timetable, and the dialog is done.
    QVERIFY(f.open()->isVisible());
    f.open()->click();
    // What is opened is the path just saved to, not the address the feed was read from.
    QCOMPARE(f.opened, QStringList {path});
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ImportDialogTest::aSaveThatFails_saysWhy_andOffersNoOpening()
{
    Fixture f;
    f.box.write(u"group.ics"_s, kFeed);
    f.read(f.box.path(u"group.ics"_s));
    QTRY_VERIFY(f.save()->isEnabled());
    // Cancelled: nothing saved.
    f.box.dialogs.saveAnswers.enqueue(QString());
    f.save()->click();
    QVERIFY(f.saved.isEmpty());
    f.refusal = u"Файл «zlv.zlv» — файл расписания, который сейчас открыт"_s;
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"zlv.zlv"_s));
    f.save()->click();
    // The error text carries no full stop of its own; the dialog adds it when showing the message.
    QCOMPARE(f.box.dialogs.errors, QStringList {f.refusal + u'.'});
    QVERIFY(!f.open()->isVisible());
    // A failed save keeps the imported result, so the user can try again under another name
    // without reading the feed again.
    QVERIFY(f.save()->isEnabled());
    QVERIFY(f.dialog.isVisible());
}

void ImportDialogTest::feedsWeeks_oneClickSetsTheWeekType_andReadsTheFeedAgainByIt()
{
    // A calendar without an anchor goes by the built-in week rule, which is what this feed has to
    // disagree with.
    Fixture f(import::importCalendar, StudyCalendar());
    f.box.write(u"spring.ics"_s, kSpring);
    f.read(f.box.path(u"spring.ics"_s));
    QTRY_VERIFY(f.save()->isEnabled());
    // Physics falls on 8 and 22 February, 8 and 22 March, then 5 April and on, still every second
    // week. The built-in rule turns the type on 1 April, so the later lessons land on the type
    // that chemistry had before.
    QVERIFY2(f.summary().contains(u"Чётность недель в программе не совпадает"_s), qPrintable(f.summary()));
    QVERIFY(f.weekType()->isVisible());

    f.weekType()->click();
    QCOMPARE(f.weeks.size(), 1);
    // The anchor offered is the Monday of the feed's first lesson.
    QCOMPARE(f.weeks[0].monday, QDate(2027, 2, 8));
    // The click on the week type starts another import by itself; nobody presses the read button
    // again.
    QTRY_VERIFY(f.save()->isEnabled());
    // Read again by the week type set: every lesson has its cell, and that is what is saved.
    QVERIFY2(f.summary().startsWith(u"Чётность недель установлена по календарю: неделя с 08.02.2027 — "_s),
        qPrintable(f.summary()));
    QVERIFY(!f.summary().contains(u"Конфликты"_s));
    QVERIFY(!f.weekType()->isVisible());
    f.box.dialogs.saveAnswers.enqueue(f.box.path(u"spring.zlv"_s));
    f.save()->click();
    QCOMPARE(f.saved.size(), 1);
    // After a save there is nothing left to cancel, so the button reads as closing. It is looked
    // up by its standard role, which the new text does not change.
    QCOMPARE(
        f.dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text(), u"Закрыть"_s);
    const ScheduleValues &values = f.saved[0].second.values;
    // The test does not fix which type the first week gets, it only takes it from the anchor.
    // Types are 1 and 2, so 3 minus one gives the other: chemistry is in the weeks between.
    QCOMPARE(values[lessonValueIndex(f.weeks[0].parity, 1, 1, Field::Subject)], u"Физика"_s);
    QCOMPARE(values[lessonValueIndex(3 - f.weeks[0].parity, 1, 1, Field::Subject)], u"Химия"_s);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ImportDialogTest::file_chosenIsReadAtOnce_andAChangedSourceTakesBackSave()
{
    Fixture f;
    f.box.write(u"group.ics"_s, kFeed);
    f.box.dialogs.openAnswers.enqueue(f.box.path(u"group.ics"_s));
    // Choosing a file is enough to start the reading; the read button is not clicked here.
    test::child<QPushButton>(&f.dialog, u"BrowseButton"_s)->click();
    QCOMPARE(f.box.dialogs.openRequests.size(), 1);
    QCOMPARE(f.source()->text(), f.box.path(u"group.ics"_s));
    QTRY_VERIFY(f.save()->isEnabled());
    // One typed character makes the source differ from what was read. The result is dropped at
    // once, so a timetable can't be saved under a source it did not come from.
    QTest::keyClick(f.source(), Qt::Key_X);
    QVERIFY(!f.save()->isEnabled());
    QVERIFY(!f.dialog.imported());
    QVERIFY(!f.open()->isVisible());
}

void ImportDialogTest::unreadable_showsWhy_andSaveStaysOff_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    // The two rows fail at different stages: this one by its HTTP status, the next with a
    // successful status but a body that is no calendar.
    QTest::newRow("not found") << test::httpResponse("404 Not Found", "Content-Length: 0\r\n", {})
                               << u"сервер ответил 404 Not Found"_s;
    QTest::newRow("a login page") << test::httpResponse("200 OK", {}, "<html><body>Вход</body></html>")
                                  << u"Это не календарь iCalendar"_s;
}

void ImportDialogTest::unreadable_showsWhy_andSaveStaysOff()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    test::FeedServer server([reply](const QByteArray &) { return reply; });
    Fixture f;
    f.read(server.address(u"http"_s, u"/group.ics"_s));
    QTRY_VERIFY(f.summary().contains(message));
    QVERIFY(!f.save()->isEnabled());
    QTRY_VERIFY(test::child<QPushButton>(&f.dialog, u"ReadButton"_s)->isEnabled());
    // A click on a disabled button does nothing in Qt, so no file dialog is asked for and none has
    // an answer queued.
    f.save()->click();
    QVERIFY(f.dialog.isVisible());
}

void ImportDialogTest::cancelWhileFetching_stopsIt_andASecondCancelCloses()
{
    // An empty reply keeps the fetch waiting, so that it is still going on when it is cancelled.
    test::FeedServer silent([](const QByteArray &) { return QByteArray(); });
    Fixture f;
    f.read(silent.address(u"http"_s, u"/group.ics"_s));
    // Checked without waiting: the dialog must show that it is busy before the click on the read
    // button returns.
    QVERIFY(f.summary().contains(u"Загрузка календаря…"_s));
    QVERIFY(f.progress()->isVisible());
    QVERIFY(!f.readButton()->isEnabled());
    f.cancel()->click();
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    QVERIFY(!f.progress()->isVisible());
    QVERIFY(f.readButton()->isEnabled());
    QVERIFY(!f.save()->isEnabled());
    QVERIFY(!f.dialog.imported());
    // With no reading left to stop, the same button now rejects the dialog.
    f.cancel()->click();
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
}

void ImportDialogTest::import_runsOffTheWindowsThread_andCancelDropsIt()
{
    Gate gate;
    Fixture f(gate.importer());
    f.box.write(u"group.ics"_s, kFeed);
    f.read(f.box.path(u"group.ics"_s));
    QVERIFY(gate.entered.tryAcquire(1, 10000));
    QVERIFY(gate.thread != QThread::currentThreadId());
    // The window's thread goes on: its timers fire, the bar runs.
    bool ticked = false;
    // A timer of zero fires only when this thread's event loop runs, so the tick shows that the
    // held import does not block the window.
    QTimer::singleShot(0, &f.dialog, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QVERIFY(f.dialog.isReading());
    QVERIFY(f.progress()->isVisible());
    // A progress bar with minimum and maximum both 0 shows a busy indicator, as the length of the
    // import is not known.
    QCOMPARE(f.progress()->maximum(), 0);
    QCOMPARE(f.summary(), u"Чтение календаря…"_s);

    // The worker is still held at the gate here, so the dialog has to leave the reading state
    // without waiting for it.
    f.cancel()->click();
    QVERIFY(!f.dialog.isReading());
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    gate.open.release();
    // Waiting for the pool does not run this thread's events. Both steps are needed, the wait and
    // then the event processing, before the checks below can show that the late result was
    // ignored.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents(); // whatever the worker's end posted
    QVERIFY(gate.left);
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    QVERIFY(!f.save()->isEnabled());
    QVERIFY(!f.dialog.imported());

    // Read again, it comes in.
    gate.open.release();
    f.readButton()->click();
    QTRY_VERIFY(f.save()->isEnabled());
    QVERIFY2(f.summary().contains(u"Занятий перенесено в расписание: 4"_s), qPrintable(f.summary()));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ImportDialogTest::closingWhileTheImportRuns_dropsIt()
{
    Gate gate;
    // Held by pointer so that the dialog can be destroyed in the middle of the test, while the
    // gate its worker uses stays alive.
    auto f = std::make_unique<Fixture>(gate.importer());
    f->box.write(u"group.ics"_s, kFeed);
    f->read(f->box.path(u"group.ics"_s));
    QVERIFY(gate.entered.tryAcquire(1, 10000));
    f.reset(); // the window goes while its worker runs, and does not wait for it
    gate.open.release();
    // The worker still refers to the gate on this stack, so the test must not return before it is
    // done.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    // Delivers whatever the worker posted at its end; a result still aimed at the destroyed dialog
    // would show up here.
    QCoreApplication::processEvents();
    QVERIFY(gate.left);
}

QTEST_MAIN(ImportDialogTest)
#include "tst_importdialog.moc"
