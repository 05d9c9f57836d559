// SPDX-License-Identifier: GPL-3.0-or-later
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
    QSemaphore entered;
    QSemaphore open;
    std::atomic<bool> left {false};
    std::atomic<Qt::HANDLE> thread {nullptr};

    ImportDialog::Importer importer()
    {
        return [this](const import::Request &request) {
            thread = QThread::currentThreadId();
            entered.release();
            open.tryAcquire(1, 10000); // bounded, should the import run on the window's thread after all
            const auto leave = qScopeGuard([this] { left = true; });
            return import::importCalendar(request);
        };
    }
};

struct Fixture
{
    test::Sandbox box;
    ImportDialog dialog;

    explicit Fixture(ImportDialog::Importer importer = import::importCalendar)
        : dialog(question(), box.dialogs, nullptr, std::move(importer))
    {
        dialog.show();
    }
    static ImportQuestion question()
    {
        ImportQuestion q {StudyCalendar(WeekAnchor {QDate(2026, 8, 31), 1}), {}};
        q.startTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
        return q;
    }
    QLineEdit *source() { return test::child<QLineEdit>(&dialog, u"SourceEdit"_s); }
    QString summary() { return test::child<QPlainTextEdit>(&dialog, u"SummaryText"_s)->toPlainText(); }
    QPushButton *ok()
    {
        return test::child<QDialogButtonBox>(&dialog, u"Buttons"_s)->button(QDialogButtonBox::Ok);
    }
    QPushButton *cancel()
    {
        return test::child<QDialogButtonBox>(&dialog, u"Buttons"_s)->button(QDialogButtonBox::Cancel);
    }
    QPushButton *readButton() { return test::child<QPushButton>(&dialog, u"ReadButton"_s); }
    QProgressBar *progress() { return test::child<QProgressBar>(&dialog, u"ImportProgress"_s); }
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
    void address_readShowsTheSummary_okGivesTheTimetable();
    void file_chosenIsReadAtOnce_andAChangedSourceTakesBackOk();
    void unreadable_showsWhy_andOkStaysOff_data();
    void unreadable_showsWhy_andOkStaysOff();
    void cancelWhileFetching_stopsIt_andASecondCancelCloses();
    void import_runsOffTheWindowsThread_andCancelDropsIt();
    void closingWhileTheImportRuns_dropsIt();
};

void ImportDialogTest::address_readShowsTheSummary_okGivesTheTimetable()
{
    test::FeedServer server([](const QByteArray &) { return test::httpResponse("200 OK", {}, kFeed); });
    Fixture f;
    QVERIFY(!f.ok()->isEnabled());
    f.read(server.address(u"http"_s, u"/group.ics"_s));
    QTRY_VERIFY(f.ok()->isEnabled());
    QVERIFY2(f.summary().contains(u"Занятий перенесено в расписание: 4, заполнено клеток: 2."_s),
        qPrintable(f.summary()));
    QVERIFY(f.summary().contains(u"Вид занятия взят из названия: 4."_s));
    f.ok()->click();
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(f.dialog.imported());
    // In UTC, Moscow's 8:30 is 5:30, the row of 8:30 nearest; a numerator and a denominator Monday.
    const ScheduleValues &values = f.dialog.imported()->values;
    QCOMPARE(values[startTimeValueIndex(1)], u"5:30"_s);
    QCOMPARE(values[startTimeValueIndex(2)], u"10:10"_s);
    for (int parity = 1; parity <= 2; ++parity) {
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Subject)], u"Физика"_s);
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Kind)], u"лекция"_s);
        QCOMPARE(values[lessonValueIndex(parity, 1, 1, Field::Room)], u"418"_s);
    }
    QCOMPARE(values[lessonValueIndex(1, 2, 1, Field::Subject)], u"-"_s);
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ImportDialogTest::file_chosenIsReadAtOnce_andAChangedSourceTakesBackOk()
{
    Fixture f;
    f.box.write(u"group.ics"_s, kFeed);
    f.box.dialogs.openAnswers.enqueue(f.box.path(u"group.ics"_s));
    test::child<QPushButton>(&f.dialog, u"BrowseButton"_s)->click();
    QCOMPARE(f.box.dialogs.openRequests.size(), 1);
    QCOMPARE(f.source()->text(), f.box.path(u"group.ics"_s));
    QTRY_VERIFY(f.ok()->isEnabled());
    QTest::keyClick(f.source(), Qt::Key_X);
    QVERIFY(!f.ok()->isEnabled());
    QVERIFY(!f.dialog.imported());
}

void ImportDialogTest::unreadable_showsWhy_andOkStaysOff_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("not found") << test::httpResponse("404 Not Found", "Content-Length: 0\r\n", {})
                               << u"сервер ответил 404 Not Found"_s;
    QTest::newRow("a login page") << test::httpResponse("200 OK", {}, "<html><body>Вход</body></html>")
                                  << u"Это не календарь iCalendar"_s;
}

void ImportDialogTest::unreadable_showsWhy_andOkStaysOff()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    test::FeedServer server([reply](const QByteArray &) { return reply; });
    Fixture f;
    f.read(server.address(u"http"_s, u"/group.ics"_s));
    QTRY_VERIFY(f.summary().contains(message));
    QVERIFY(!f.ok()->isEnabled());
    QTRY_VERIFY(test::child<QPushButton>(&f.dialog, u"ReadButton"_s)->isEnabled());
    f.ok()->click();
    QVERIFY(f.dialog.isVisible());
}

void ImportDialogTest::cancelWhileFetching_stopsIt_andASecondCancelCloses()
{
    test::FeedServer silent([](const QByteArray &) { return QByteArray(); });
    Fixture f;
    f.read(silent.address(u"http"_s, u"/group.ics"_s));
    QVERIFY(f.summary().contains(u"Загрузка календаря…"_s));
    QVERIFY(f.progress()->isVisible());
    QVERIFY(!f.readButton()->isEnabled());
    f.cancel()->click();
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    QVERIFY(!f.progress()->isVisible());
    QVERIFY(f.readButton()->isEnabled());
    QVERIFY(!f.ok()->isEnabled());
    QVERIFY(!f.dialog.imported());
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
    QTimer::singleShot(0, &f.dialog, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QVERIFY(f.dialog.isReading());
    QVERIFY(f.progress()->isVisible());
    QCOMPARE(f.progress()->maximum(), 0);
    QCOMPARE(f.summary(), u"Чтение календаря…"_s);

    f.cancel()->click();
    QVERIFY(!f.dialog.isReading());
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    gate.open.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents(); // whatever the worker's end posted
    QVERIFY(gate.left);
    QCOMPARE(f.summary(), u"Чтение календаря отменено."_s);
    QVERIFY(!f.ok()->isEnabled());
    QVERIFY(!f.dialog.imported());

    // Read again, it comes in.
    gate.open.release();
    f.readButton()->click();
    QTRY_VERIFY(f.ok()->isEnabled());
    QVERIFY2(f.summary().contains(u"Занятий перенесено в расписание: 4"_s), qPrintable(f.summary()));
    QCOMPARE(f.box.dialogs.unexpected, 0);
}

void ImportDialogTest::closingWhileTheImportRuns_dropsIt()
{
    Gate gate;
    auto f = std::make_unique<Fixture>(gate.importer());
    f->box.write(u"group.ics"_s, kFeed);
    f->read(f->box.path(u"group.ics"_s));
    QVERIFY(gate.entered.tryAcquire(1, 10000));
    f.reset(); // the window goes while its worker runs, and does not wait for it
    gate.open.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
    QVERIFY(gate.left);
}

QTEST_MAIN(ImportDialogTest)
#include "tst_importdialog.moc"
