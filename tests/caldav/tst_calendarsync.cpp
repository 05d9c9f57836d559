// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"
#include "caldav/passwordstore.h"
#include "caldav/syncnow.h"
#include "support/radicaleserver.h"
#include "support/xandikosserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

constexpr int WaitMs = 60000;

struct Outcome
{
    bool ok = false;
    QString message;
    caldav::SyncSummary summary;
    caldav::RequestCounts counts;
};

// What the calendar holds: each event's UID with its digest and ETag.
struct Stored
{
    QByteArray digest;
    QByteArray etag;
};

// Two lessons a day, named by week, day and row.
ics::Request termRequest(const QString &timetableId)
{
    ics::Request request;
    static const QString days[] = {u"пн"_s, u"вт"_s, u"ср"_s, u"чт"_s, u"пт"_s, u"сб"_s};
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= 2; ++lesson)
                request.schedule.Timetable.at(parity, day, lesson)
                    = {(parity == 1 ? u"Ч "_s : u"З "_s) + days[day - 1] + u' ' + QString::number(lesson),
                        u"лекция, поток"_s, u"101"_s};
    request.schedule.StartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    request.range = {QDate(2026, 9, 7), QDate(2026, 9, 20)}; // two weeks, 24 lessons
    request.timetableId = timetableId;
    request.reminderMinutes = 10;
    request.zone = QTimeZone("Europe/Berlin");
    return request;
}

// Answers every request on 127.0.0.1 with one fixed status and no body.
class FixedAnswerServer final
{
public:
    explicit FixedAnswerServer(QByteArray statusLine)
        : m_status(std::move(statusLine))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write("HTTP/1.1 " + m_status + "\r\nContent-Length: 0\r\n\r\n");
            });
        });
    }
    QUrl calendar() const { return QUrl(u"http://127.0.0.1:%1/cal/"_s.arg(m_server.serverPort())); }

private:
    QByteArray m_status;
    QTcpServer m_server;
};

// Asks for the password by Digest alone and answers 200 to any request that
// carries an answer to it, keeping each Authorization it was sent.
class DigestServer final
{
public:
    DigestServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray &pending = m_pending[socket];
                pending += socket->readAll();
                for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0; pending.remove(0, end + 4)) {
                    QByteArray authorization;
                    for (const QByteArray &line : pending.left(end).split('\n'))
                        if (line.toLower().startsWith("authorization:"))
                            authorization = line.mid(14).trimmed();
                    if (!authorization.isEmpty())
                        sent << authorization;
                    socket->write(authorization.startsWith("Digest ")
                            ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"
                            : "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"term\", "
                              "nonce=\"dcd98b7102dd2f0e\", qop=\"auth\"\r\nContent-Length: 0\r\n\r\n");
                }
            });
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/cal/"_s.arg(m_server.serverPort())); }

    QByteArrayList sent;

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

class CalendarSyncTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstSync_addsAll_secondSendsNothing();
    void changes_leaveExactlyTheNewPlan();
    void foreignEventsAndOtherTimetables_untouched();
    void errors_namedAndNothingWritten_data();
    void errors_namedAndNothingWritten();
    void serverStoppedMidSync_nextSyncFinishes();
    void changedOnServerAfterListing_fetchedAndRetried();
    void untrustedCertificate_shownAndRefused();
    void keptAliveConnections_passwordAskedOnce();
    void digestServer_passwordNeverSentInBasic();
    void eventsOfAnImportedFile_updatedWhereTheyAre();
    void commandLineJob_builtFromItsTimetable();
    void finder_fromServerAccountOrCalendar_data();
    void finder_fromServerAccountOrCalendar();
    void exactUidFilter_rangeListedAndStaleOnesDeleted();
    void accountOrHome_refused_calendarsNamed_data();
    void accountOrHome_refused_calendarsNamed();
    void mostEventsRemoved_heldBackUnlessAllowed();
    void commandLineJob_findsTheCalendarBehindAnAccount();
    void ownCertificateAuthority_trusted_data();
    void ownCertificateAuthority_trusted();

private:
    Outcome sync(const ics::Request &request, caldav::SyncTarget target = {},
        const std::function<void(caldav::CalendarSync &)> &during = {});
    QMap<QString, Stored> stored(const QUrl &calendar = {});
    void putRaw(const QUrl &url, const QByteArray &object, const QByteArray &etag = {});
    caldav::SyncTarget target() const;
    static QMap<QString, QByteArray> planned(const ics::Request &request);
    static QMap<QString, QByteArray> digests(const QMap<QString, Stored> &all, const QString &timetableId);
    QUrl addCalendar(const QString &name, const QString &shown);

    std::unique_ptr<test::RadicaleServer> m_server;
    QNetworkAccessManager m_network;
};

void CalendarSyncTest::init()
{
    m_server = std::make_unique<test::RadicaleServer>();
    if (!m_server->start())
        QFAIL(qPrintable(u"Radicale did not start: "_s + m_server->log()));
    m_network.clearAccessCache();
}

void CalendarSyncTest::cleanup()
{
    m_server.reset();
}

caldav::SyncTarget CalendarSyncTest::target() const
{
    caldav::SyncTarget to {m_server->calendar(), QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password)};
    to.plainHttpAllowed = true; // the test's own server on this machine
    return to;
}

Outcome CalendarSyncTest::sync(const ics::Request &request, caldav::SyncTarget to,
    const std::function<void(caldav::CalendarSync &)> &during)
{
    if (to.calendar.isEmpty())
        to = target();
    caldav::CalendarSync sync(m_network);
    QSignalSpy finished(&sync, &caldav::CalendarSync::finished);
    if (during)
        during(sync);
    sync.start(to, std::make_shared<ics::Calendar>(request), request.timetableId, request.range);
    Outcome outcome;
    if (finished.isEmpty() && !finished.wait(WaitMs))
        return outcome;
    outcome.ok = finished.first().at(0).toBool();
    outcome.message = finished.first().at(1).toString();
    outcome.summary = sync.summary();
    outcome.counts = sync.counts();
    return outcome;
}

QMap<QString, Stored> CalendarSyncTest::stored(const QUrl &calendar)
{
    const QUrl url = calendar.isEmpty() ? m_server->calendar() : calendar;
    caldav::DavClient client(m_network);
    client.setCredentials(url, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    QMap<QString, Stored> all;
    bool answered = false;
    // Every event of the years the tests use, whatever the server's UID filter does.
    const QByteArray query = caldav::rangeQueryBody(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC));
    client.report(url, query, [&](const caldav::DavReply &reply) {
        answered = true;
        for (const caldav::DavResponse &response : caldav::parseMultistatus(reply.body)) {
            const auto event
                = ics::readStoredEvent(response.prop(caldav::CalDavNs, u"calendar-data")->text.toUtf8());
            all.insert(event->uid, {event->digest, response.prop(caldav::DavNs, u"getetag")->text.toUtf8()});
        }
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, WaitMs); }();
    return all;
}

void CalendarSyncTest::putRaw(const QUrl &url, const QByteArray &object, const QByteArray &etag)
{
    caldav::DavClient client(m_network);
    client.setCredentials(url, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    int status = 0;
    client.put(url, object, etag, [&](const caldav::DavReply &reply) { status = reply.status; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(status != 0, WaitMs); }();
    QVERIFY2(status == 201 || status == 204, qPrintable(QString::number(status)));
}

QMap<QString, QByteArray> CalendarSyncTest::planned(const ics::Request &request)
{
    QMap<QString, QByteArray> events;
    const ics::Calendar calendar(request);
    for (const ics::LessonEvent &event : calendar.events())
        events.insert(event.uid, event.digest);
    return events;
}

QMap<QString, QByteArray> CalendarSyncTest::digests(
    const QMap<QString, Stored> &all, const QString &timetableId)
{
    QMap<QString, QByteArray> events;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (ics::dateOfUid(it.key(), timetableId).isValid())
            events.insert(it.key(), it->digest);
    return events;
}

void CalendarSyncTest::firstSync_addsAll_secondSendsNothing()
{
    const ics::Request request = termRequest(u"00000000000000aa"_s);
    const Outcome first = sync(request);
    QVERIFY2(first.ok, qPrintable(first.message));
    QCOMPARE(first.message, u"добавлено 24, изменено 0, удалено 0, без изменений 0"_s);
    // The UID filter found nothing: the range listed without it, and the
    // address shown a calendar before the first write.
    QCOMPARE(first.counts.report, 2);
    QCOMPARE(first.counts.propfind, 1);
    QCOMPARE(first.counts.put, 24);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));

    const Outcome second = sync(request);
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(second.message, u"добавлено 0, изменено 0, удалено 0, без изменений 24"_s);
    QCOMPARE(second.counts.total(), 1); // the listing alone
}

void CalendarSyncTest::changes_leaveExactlyTheNewPlan()
{
    ics::Request request = termRequest(u"00000000000000aa"_s);
    QVERIFY(sync(request).ok);
    const QMap<QString, Stored> before = stored();

    // One lesson removed, one moved to another row, one room changed.
    request.schedule.Timetable.at(1, 1, 1) = {u"-"_s, u"-"_s, u"-"_s};
    request.schedule.Timetable.at(2, 2, 3) = request.schedule.Timetable.at(2, 2, 2);
    request.schedule.Timetable.at(2, 2, 2) = {};
    request.schedule.Timetable.at(1, 3, 1).Room = u"205"_s;
    const Outcome changed = sync(request);
    QVERIFY2(changed.ok, qPrintable(changed.message));
    // The two weeks are of different types: each change falls on one date.
    QCOMPARE(changed.summary.added + changed.summary.changed + changed.summary.removed, 4);
    QCOMPARE(changed.counts.put, changed.summary.added + changed.summary.changed);
    QCOMPARE(changed.counts.remove, changed.summary.removed);
    const QMap<QString, Stored> after = stored();
    QCOMPARE(digests(after, request.timetableId), planned(request));
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && before[it.key()].digest == it->digest)
            QCOMPARE(it->etag, before[it.key()].etag); // unchanged ones were not sent

    // The week type set by hand swaps every week.
    request.calendar.anchor = {QDate(2026, 9, 7), 2};
    const Outcome swapped = sync(request);
    QVERIFY2(swapped.ok, qPrintable(swapped.message));
    QVERIFY(swapped.summary.changed > 0);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
    QCOMPARE(sync(request).counts.total(), 1);
}

void CalendarSyncTest::foreignEventsAndOtherTimetables_untouched()
{
    const QByteArray foreign
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
          "UID:birthday-00000000000000aa@zelovarika.example\r\nDTSTAMP:20260901T000000Z\r\n"
          "DTSTART:20260908T120000Z\r\nDTEND:20260908T130000Z\r\nSUMMARY:Свой\r\n"
          "END:VEVENT\r\nEND:VCALENDAR\r\n";
    putRaw(m_server->calendar().resolved(QUrl(u"mine.ics"_s)), foreign);
    const Stored mine = stored().value(u"birthday-00000000000000aa@zelovarika.example"_s);
    QVERIFY(!mine.etag.isEmpty());

    ics::Request a = termRequest(u"00000000000000aa"_s);
    ics::Request b = termRequest(u"00000000000000bb"_s);
    b.schedule.Timetable.at(1, 1, 1).Subject = u"Другая группа"_s;
    QVERIFY(sync(a).ok);
    QVERIFY(sync(b).ok);
    a.range = {QDate(2026, 9, 14), QDate(2026, 9, 20)}; // the first week is outside now
    a.schedule.Timetable.at(1, 1, 1) = {};
    a.schedule.Timetable.at(2, 1, 1) = {};
    QVERIFY(sync(a).ok);

    const QMap<QString, Stored> all = stored();
    QCOMPARE(all.value(u"birthday-00000000000000aa@zelovarika.example"_s).etag, mine.etag);
    QCOMPARE(digests(all, b.timetableId), planned(b));
    QMap<QString, QByteArray> expectedA = planned(a);
    for (const auto &[uid, digest] : planned(termRequest(a.timetableId)).asKeyValueRange())
        if (ics::dateOfUid(uid, a.timetableId) < a.range.from)
            expectedA.insert(uid, digest); // outside the range: left as it was
    QCOMPARE(digests(all, a.timetableId), expectedA);
    QCOMPARE(all.size(), 1 + 24 + 24 - 1);
}

void CalendarSyncTest::errors_namedAndNothingWritten_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong password") << u"wrong"_s << u"alice/term/"_s << true << u"(ответ 401)"_s;
    QTest::newRow("no such calendar") << QString::fromLatin1(test::RadicaleServer::Password)
                                      << u"alice/none/"_s << true << u"(ответ 404)"_s;
    QTest::newRow("server down") << QString::fromLatin1(test::RadicaleServer::Password) << u"alice/term/"_s
                                 << false << u"Не удалось связаться с сервером"_s;
    QTest::newRow("server error") << QString() << u"503 Service Unavailable"_s << true
                                  << u"Ошибка на сервере (ответ 503)"_s;
    QTest::newRow("not a calendar server")
        << QString() << u"405 Method Not Allowed"_s << true << u"нет календаря CalDAV (ответ 405)"_s;
}

void CalendarSyncTest::errors_namedAndNothingWritten()
{
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(bool, serverUp);
    QFETCH(QString, message);
    if (!serverUp)
        m_server->stop();
    caldav::SyncTarget to = target();
    to.password = password;
    to.calendar = m_server->root().resolved(QUrl(path));
    // A row without a password is answered by a server that gives that status.
    std::optional<FixedAnswerServer> fixed;
    if (password.isEmpty()) {
        fixed.emplace(path.toLatin1());
        to.calendar = fixed->calendar();
    }
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    QCOMPARE(outcome.counts.total(), 1);
    if (!serverUp)
        QVERIFY(m_server->start());
    QCOMPARE(stored().size(), 0);
}

void CalendarSyncTest::serverStoppedMidSync_nextSyncFinishes()
{
    const ics::Request request = termRequest(u"00000000000000aa"_s);
    const Outcome broken = sync(request, {}, [this](caldav::CalendarSync &sync) {
        QObject::connect(&sync, &caldav::CalendarSync::progress, &sync, [this](int done) {
            if (done == 5)
                m_server->stop();
        });
    });
    QVERIFY(!broken.ok);
    QVERIFY2(broken.message.contains(u"Уже сделано: добавлено"_s), qPrintable(broken.message));
    QVERIFY(broken.summary.added >= 5 && broken.summary.added < 24);

    QVERIFY(m_server->start());
    const QMap<QString, Stored> half = stored();
    QCOMPARE(half.size(), broken.summary.added); // each event whole or not there
    const Outcome resumed = sync(request);
    QVERIFY2(resumed.ok, qPrintable(resumed.message));
    QCOMPARE(resumed.summary.added, 24 - broken.summary.added);
    QCOMPARE(resumed.summary.unchanged, broken.summary.added);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
}

void CalendarSyncTest::changedOnServerAfterListing_fetchedAndRetried()
{
    ics::Request request = termRequest(u"00000000000000aa"_s);
    QVERIFY(sync(request).ok);
    const QDate monday(2026, 9, 7);
    const QString uid = ics::eventUid(request.timetableId, monday, 1);
    const QUrl url = m_server->calendar().resolved(QUrl(uid.section(u'@', 0, 0) + u".zelovarika.ics"_s));

    request.schedule.Timetable.at(1, 1, 1).Room = u"999"_s;
    request.schedule.Timetable.at(2, 1, 1).Room = u"999"_s;
    const Outcome outcome = sync(request, {}, [&](caldav::CalendarSync &sync) {
        QObject::connect(&sync, &caldav::CalendarSync::listed, &sync, [&] {
            // Someone else edits the event between the listing and the write.
            ics::Request other = termRequest(request.timetableId);
            other.schedule.Timetable.at(1, 1, 1).Subject = u"Изменено на телефоне"_s;
            other.schedule.Timetable.at(2, 1, 1).Subject = u"Изменено на телефоне"_s;
            const ics::Calendar calendar(other);
            const auto index = std::find_if(calendar.events().cbegin(), calendar.events().cend(),
                                   [&](const ics::LessonEvent &e) { return e.uid == uid; })
                - calendar.events().cbegin();
            putRaw(url, calendar.object(int(index), 5), stored().value(uid).etag);
        });
    });
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.changed, 2);
    QCOMPARE(outcome.counts.get, 1);
    QCOMPARE(outcome.counts.put, 3);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
}

void CalendarSyncTest::eventsOfAnImportedFile_updatedWhereTheyAre()
{
    // The .ics export imported on the phone: the same UIDs under names of its own.
    ics::Request request = termRequest(u"00000000000000aa"_s);
    const ics::Calendar exported(request);
    for (int i = 0; i < 3; ++i)
        putRaw(m_server->calendar().resolved(QUrl(u"phone-%1.ics"_s.arg(i))), exported.object(i, 0));
    request.schedule.Timetable.at(1, 1, 1).Room = u"999"_s;
    request.schedule.Timetable.at(2, 1, 1).Room = u"999"_s;
    const Outcome outcome = sync(request);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.added, 24 - 3);
    QCOMPARE(outcome.summary.changed + outcome.summary.unchanged, 3);
    const QMap<QString, Stored> all = stored();
    QCOMPARE(all.size(), 24); // nothing doubled
    QCOMPARE(digests(all, request.timetableId), planned(request));
}

void CalendarSyncTest::commandLineJob_builtFromItsTimetable()
{
    // The command line hands over the timetable; its events and the rows
    // left out of them are the sync's to work out.
    ics::Request request = termRequest(u"00000000000000cc"_s);
    request.schedule.StartTimes[1] = u"утро"_s;
    qputenv(caldav::PasswordVariable, test::RadicaleServer::Password);
    caldav::SyncJob job {m_server->calendar(), QString::fromLatin1(test::RadicaleServer::User), request};
    job.plainHttpAllowed = true;
    const caldav::SyncOutcome outcome = caldav::syncNow(job);
    qunsetenv(caldav::PasswordVariable);
    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QCOMPARE(outcome.message, u"добавлено 12, изменено 0, удалено 0, без изменений 0"_s);
    QVERIFY2(outcome.notice.contains(u"пара 2 «утро»"_s), qPrintable(outcome.notice));
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
}

void CalendarSyncTest::untrustedCertificate_shownAndRefused()
{
    test::RadicaleServer tls(test::RadicaleServer::Serving::Tls);
    QVERIFY2(tls.start(), qPrintable(tls.log()));
    caldav::SyncTarget to = target();
    to.calendar = tls.calendar();
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.startsWith(u"Система не доверяет сертификату сервера «127.0.0.1»"_s),
        qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(u"отпечаток SHA-256"_s), qPrintable(outcome.message));
    QCOMPARE(outcome.counts.total(), 1);
    QCOMPARE(outcome.counts.put, 0);
}

void CalendarSyncTest::keptAliveConnections_passwordAskedOnce()
{
    test::RadicaleServer server(test::RadicaleServer::Serving::KeepAlive);
    QVERIFY2(server.start(), qPrintable(server.log()));
    caldav::SyncTarget to = target();
    to.calendar = server.calendar();
    const ics::Request request = termRequest(u"00000000000000aa"_s);

    // 25 requests and the one answer asking for the password, which ends the
    // connection it came over; the rest over no more connections than the
    // manager keeps to one server, each carrying the password from its first request.
    const Outcome first = sync(request, to);
    QVERIFY2(first.ok, qPrintable(first.message));
    const test::RadicaleServer::Traffic uploads = server.takeTraffic();
    QCOMPARE(uploads.challenged, 1);
    QCOMPARE(uploads.requests, first.counts.total() + 1);
    QVERIFY2(uploads.connectionsOpened <= 1 + caldav::CalendarSync::Parallel,
        qPrintable(QString::number(uploads.connectionsOpened)));

    // The next sync finds one still open.
    const Outcome second = sync(request, to);
    QVERIFY2(second.ok, qPrintable(second.message));
    const test::RadicaleServer::Traffic listing = server.takeTraffic();
    QCOMPARE(listing.requests, 1);
    QCOMPARE(listing.connectionsOpened, 0);
    QCOMPARE(listing.connectionsUsed, 1);
}

void CalendarSyncTest::digestServer_passwordNeverSentInBasic()
{
    DigestServer server;
    caldav::DavClient client(m_network);
    client.setCredentials(server.url(), QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    QList<int> statuses;
    for (int i = 0; i < 3; ++i)
        client.get(server.url(), [&](const caldav::DavReply &reply) { statuses << reply.status; });
    QTRY_COMPARE_WITH_TIMEOUT(statuses, QList<int>({200, 200, 200}), WaitMs);
    QVERIFY(!server.sent.isEmpty());
    for (const QByteArray &authorization : std::as_const(server.sent))
        QVERIFY2(authorization.startsWith("Digest "), authorization.constData());
}

void CalendarSyncTest::finder_fromServerAccountOrCalendar_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("problem"); // empty: the calendar is found

    const QString password = QString::fromLatin1(test::RadicaleServer::Password);
    QTest::newRow("the server") << u""_s << password << QString();
    QTest::newRow("the account") << u"alice/"_s << password << QString();
    QTest::newRow("the calendar itself") << u"alice/term/"_s << password << QString();
    QTest::newRow("wrong password") << u""_s << u"wrong"_s << u"(ответ 401)"_s;
}

void CalendarSyncTest::finder_fromServerAccountOrCalendar()
{
    QFETCH(QString, path);
    QFETCH(QString, password);
    QFETCH(QString, problem);
    caldav::CalendarFinder finder(m_network);
    QSignalSpy finished(&finder, &caldav::CalendarFinder::finished);
    caldav::SyncTarget where = target();
    where.calendar = m_server->root().resolved(QUrl(path));
    where.password = password;
    finder.find(where);
    QVERIFY(finished.wait(WaitMs));
    QCOMPARE(finished.first().at(0).toBool(), problem.isEmpty());
    if (!problem.isEmpty()) {
        QVERIFY2(finished.first().at(1).toString().contains(problem),
            qPrintable(finished.first().at(1).toString()));
        return;
    }
    QCOMPARE(finder.calendars().size(), 1);
    QCOMPARE(finder.calendars().first().url, m_server->calendar());
    QCOMPARE(finder.calendars().first().name, u"Учёба"_s);
}

QUrl CalendarSyncTest::addCalendar(const QString &name, const QString &shown)
{
    // Radicale finds a calendar made on its disk at the next request.
    const QString folder = m_server->storagePath() + u"/collection-root/alice/"_s + name;
    QDir().mkpath(folder);
    QFile props(folder + u"/.Radicale.props"_s);
    if (props.open(QIODevice::WriteOnly))
        props.write(u"{\"tag\": \"VCALENDAR\", \"D:displayname\": \"%1\"}"_s.arg(shown).toUtf8());
    return m_server->root().resolved(QUrl(u"alice/"_s + name + u'/'));
}

void CalendarSyncTest::exactUidFilter_rangeListedAndStaleOnesDeleted()
{
    // Xandikos matches the UID filter's text as the whole UID: it finds
    // nothing, and the range listed without it finds every event.
    test::XandikosServer xandikos;
    QVERIFY2(xandikos.start(), qPrintable(xandikos.log()));
    caldav::SyncTarget to = target();
    to.calendar = xandikos.calendar();
    ics::Request a = termRequest(u"00000000000000aa"_s);
    ics::Request b = termRequest(u"00000000000000bb"_s);
    b.schedule.Timetable.at(1, 1, 1).Subject = u"Другая группа"_s;
    // Xandikos writes a category with a comma back as two categories, which
    // reads as a changed event; a kind without one here.
    for (ics::Request *request : {&a, &b})
        for (int parity = 1; parity <= ParityCount; ++parity)
            for (int day = 1; day <= DayCount; ++day)
                for (int lesson = 1; lesson <= 2; ++lesson)
                    request->schedule.Timetable.at(parity, day, lesson).Kind = u"лекция"_s;
    QVERIFY(sync(a, to).ok);
    const Outcome second = sync(a, to);
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(second.message, u"добавлено 0, изменено 0, удалено 0, без изменений 24"_s);
    QCOMPARE(second.counts.total(), 2); // the two listings, nothing sent

    // Another timetable in the same calendar stays apart.
    QVERIFY(sync(b, to).ok);
    a.schedule.Timetable.at(1, 1, 1) = {};
    a.schedule.Timetable.at(2, 1, 1) = {};
    const Outcome removed = sync(a, to);
    QVERIFY2(removed.ok, qPrintable(removed.message));
    QCOMPARE(removed.summary.removed, 2);
    const QMap<QString, Stored> all = stored(xandikos.calendar());
    QCOMPARE(digests(all, a.timetableId), planned(a));
    QCOMPARE(digests(all, b.timetableId), planned(b));
}

void CalendarSyncTest::accountOrHome_refused_calendarsNamed_data()
{
    QTest::addColumn<bool>("xandikos");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("Radicale's account") << false << u"alice/"_s << QStringList {u"«Учёба»"_s, u"«Личное»"_s};
    QTest::newRow("Radicale's root") << false << u""_s << QStringList {u"«Учёба»"_s, u"«Личное»"_s};
    QTest::newRow("Xandikos's principal") << true << u"user/"_s << QStringList {u"«calendar»"_s};
    QTest::newRow("Xandikos's calendar home")
        << true << u"user/calendars/"_s << QStringList {u"«calendar»"_s};
}

void CalendarSyncTest::accountOrHome_refused_calendarsNamed()
{
    QFETCH(bool, xandikos);
    QFETCH(QString, path);
    QFETCH(QStringList, named);
    test::XandikosServer second;
    caldav::SyncTarget to = target();
    if (xandikos) {
        QVERIFY2(second.start(), qPrintable(second.log()));
        to.calendar = second.root().resolved(QUrl(path));
    } else {
        addCalendar(u"personal"_s, u"Личное"_s);
        to.calendar = m_server->root().resolved(QUrl(path));
    }
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(u"не календарь для событий"_s), qPrintable(outcome.message));
    for (const QString &name : std::as_const(named))
        QVERIFY2(outcome.message.contains(name), qPrintable(outcome.message));
    QCOMPARE(outcome.counts.put, 0);
    QCOMPARE(outcome.counts.mkcalendar, 0);
    if (!xandikos) {
        QCOMPARE(QDir(m_server->storagePath() + u"/collection-root/alice"_s)
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList({u"personal"_s, u"term"_s}));
        QCOMPARE(stored().size(), 0);
    } else {
        QCOMPARE(stored(second.calendar()).size(), 0);
    }
}

void CalendarSyncTest::mostEventsRemoved_heldBackUnlessAllowed()
{
    ics::Request request = termRequest(u"00000000000000aa"_s);
    QVERIFY(sync(request).ok);
    const QMap<QString, Stored> before = stored();

    // An empty timetable, and one that keeps a lesson a week: both held back.
    ics::Request empty = request;
    empty.schedule.Timetable = {};
    Outcome held = sync(empty);
    QVERIFY(!held.ok);
    QCOMPARE(held.counts.remove, 0);
    QVERIFY2(held.message.contains(u"07.09.2026–20.09.2026: 24 из 24"_s), qPrintable(held.message));
    QVERIFY2(held.message.contains(u"нет ни одного занятия"_s), qPrintable(held.message));
    ics::Request most = empty;
    most.schedule.Timetable.at(1, 1, 1) = request.schedule.Timetable.at(1, 1, 1);
    most.schedule.Timetable.at(2, 1, 1) = request.schedule.Timetable.at(2, 1, 1);
    held = sync(most);
    QVERIFY(!held.ok);
    QVERIFY2(held.message.contains(u"22 из 24"_s), qPrintable(held.message));
    QCOMPARE(stored().keys(), before.keys());

    // Half of them goes through; all of them when allowed.
    ics::Request half = request;
    for (int day = 1; day <= 3; ++day)
        for (int parity = 1; parity <= ParityCount; ++parity)
            half.schedule.Timetable.at(parity, day, 1) = half.schedule.Timetable.at(parity, day, 2) = {};
    const Outcome halved = sync(half);
    QVERIFY2(halved.ok, qPrintable(halved.message));
    QCOMPARE(halved.summary.removed, 12);
    caldav::SyncTarget allowed = target();
    allowed.manyRemovalsAllowed = true;
    const Outcome emptied = sync(empty, allowed);
    QVERIFY2(emptied.ok, qPrintable(emptied.message));
    QCOMPARE(emptied.summary.removed, 12);
    QCOMPARE(stored().size(), 0);
}

void CalendarSyncTest::commandLineJob_findsTheCalendarBehindAnAccount()
{
    const ics::Request request = termRequest(u"00000000000000cc"_s);
    qputenv(caldav::PasswordVariable, test::RadicaleServer::Password);
    caldav::SyncJob job {m_server->root().resolved(QUrl(u"alice/"_s)),
        QString::fromLatin1(test::RadicaleServer::User), request};
    job.plainHttpAllowed = true;
    // The account's one calendar, as the window finds it.
    caldav::SyncOutcome outcome = caldav::syncNow(job);
    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QVERIFY2(outcome.calendar.startsWith(u"«Учёба»"_s), qPrintable(outcome.calendar));
    QCOMPARE(digests(stored(), request.timetableId), planned(request));

    // Of two, the one named.
    const QUrl personal = addCalendar(u"personal"_s, u"Личное"_s);
    outcome = caldav::syncNow(job);
    QVERIFY(!outcome.done);
    QVERIFY2(outcome.message.contains(u"«Личное»"_s) && outcome.message.contains(u"--calendar"_s),
        qPrintable(outcome.message));
    job.calendarName = u"личное"_s;
    outcome = caldav::syncNow(job);
    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QCOMPARE(digests(stored(personal), request.timetableId), planned(request));
    job.calendarName = u"Работа"_s;
    outcome = caldav::syncNow(job);
    QVERIFY2(
        !outcome.done && outcome.message.startsWith(u"Календаря «Работа»"_s), qPrintable(outcome.message));

    // An empty timetable empties it only with --force.
    job.calendarName = u"Учёба"_s;
    job.timetable.schedule.Timetable = {};
    outcome = caldav::syncNow(job);
    QVERIFY2(
        !outcome.done && outcome.message.endsWith(u"повторите с --force."_s), qPrintable(outcome.message));
    job.force = true;
    outcome = caldav::syncNow(job);
    qunsetenv(caldav::PasswordVariable);
    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QVERIFY(digests(stored(), request.timetableId).isEmpty());
}

void CalendarSyncTest::ownCertificateAuthority_trusted_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("problem"); // empty: the sync goes through

    QTest::newRow("none") << QString() << u"Система не доверяет сертификату"_s;
    QTest::newRow("SSL_CERT_FILE") << u"file"_s << QString();
    QTest::newRow("SSL_CERT_DIR") << u"dir"_s << QString();
    QTest::newRow("the settings' file") << u"settings"_s << QString();
    QTest::newRow("a settings' file without one") << u"bad"_s << u"нет сертификата в формате PEM"_s;
}

void CalendarSyncTest::ownCertificateAuthority_trusted()
{
    QFETCH(QString, how);
    QFETCH(QString, problem);
    test::RadicaleServer tls(test::RadicaleServer::Serving::Tls);
    QVERIFY2(tls.start(), qPrintable(tls.log()));
    caldav::SyncTarget to = target();
    to.calendar = tls.calendar();
    to.plainHttpAllowed = false;
    if (how == u"file"_s)
        qputenv("SSL_CERT_FILE", tls.certificatePath().toLocal8Bit());
    else if (how == u"dir"_s)
        qputenv("SSL_CERT_DIR", (u"/nonexistent:"_s + QFileInfo(tls.certificatePath()).path()).toLocal8Bit());
    else if (how == u"settings"_s)
        to.caFile = tls.certificatePath();
    else if (how == u"bad"_s)
        to.caFile = tls.storagePath(); // a folder
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    qunsetenv("SSL_CERT_FILE");
    qunsetenv("SSL_CERT_DIR");
    QCOMPARE(outcome.ok, problem.isEmpty());
    if (!problem.isEmpty())
        QVERIFY2(outcome.message.contains(problem), qPrintable(outcome.message));
    else
        QCOMPARE(outcome.summary.added, 24);
}

QTEST_GUILESS_MAIN(CalendarSyncTest)
#include "tst_calendarsync.moc"
