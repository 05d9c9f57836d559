// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"
#include "caldav/davaddress.h"
#include "caldav/passwordstore.h"
#include "caldav/syncnow.h"
#include "document/timetabledocument.h"
#include "domain/changes.h"
#include "domain/homework.h"
#include "storage/settingslocation.h"
#include "support/radicaleserver.h"
#include "support/xandikosserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Runs the calendar sync, the calendar finder and the command line job against CalDAV servers
// started on this machine, and compares what the server ends up holding with what the timetable
// plans. A test builds a request, passes it through sync() or syncKept(), then reads the calendar
// back with a client of its own through stored() or objects(), so the sync's own report is not
// taken on trust. putRaw() and removeRaw() play the other device that edits the same calendar. The
// server is new for each test row, while the network manager is shared, so its cached passwords
// and connections have to be cleared between rows. Waits on the network give up after WaitMs.
constexpr int WaitMs = 60000;

// Filled only once the sync has finished. After a timeout it keeps these defaults, so a test sees
// a failure with an empty message.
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
    // Tells whether two versions of an event say the same; compared with the digest of the planned
    // event.
    QByteArray digest;
    // The server's version mark. An equal ETag before and after a sync shows the object was not
    // written again, which an equal digest alone would not show.
    QByteArray etag;
};

// Two lessons a day, named by week, day and row.
ics::Request termRequest(const QString &timetableId)
{
    ics::Request request;
    // Indexed by day - 1, so it needs an entry for each day up to DayCount.
    static const QString days[] = {u"пн"_s, u"вт"_s, u"ср"_s, u"чт"_s, u"пт"_s, u"сб"_s};
    // Each cell gets a subject that tells where it came from: week type 1, day 2, lesson 1 becomes
    // "Ч вт 1", and the same place in week type 2 becomes "З вт 1". Later tests look for these
    // texts. The kind has a comma in it on purpose of the category cases: a server that splits it
    // gives back a different text.
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= 2; ++lesson)
                request.schedule.Timetable.at(parity, day, lesson)
                    = {(parity == 1 ? u"Ч "_s : u"З "_s) + days[day - 1] + u' ' + QString::number(lesson),
                        u"лекция, поток"_s, u"101"_s};
    // One start for each row, though only rows 1 and 2 hold lessons. The free rows are places to
    // move lessons to: row 4, at 13:30, is used that way.
    request.schedule.StartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    // Monday to Sunday twice, so each week type comes up once: 2 weeks of 6 days with 2 lessons
    // give 24 events, and a change to one cell touches one date. The counts in the tests rest on
    // this.
    request.range = {QDate(2026, 9, 7), QDate(2026, 9, 20)}; // two weeks, 24 lessons
    request.timetableId = timetableId;
    request.reminderMinutes = 10;
    // Two hours ahead of UTC in September, so a start of 13:30 here is 11:30 in UTC.
    request.zone = QTimeZone("Europe/Berlin");
    return request;
}

// Answers every request on 127.0.0.1 with one fixed status and no body.
class FixedAnswerServer final
{
public:
    // The status line is the text after the HTTP version, such as "503 Service Unavailable".
    explicit FixedAnswerServer(QByteArray statusLine)
        : m_status(std::move(statusLine))
    {
        // Port 0 lets the system pick a free port; calendar() reads it back, so listening has to
        // come first.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // The socket belongs to the server object and is its own context here, so the handler
            // goes when either of them does.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // The zero length tells the client that the answer is complete, so it need not
                // wait for the connection to close.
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
                // Bytes are gathered per connection, because a request may arrive in pieces and
                // several may arrive at once. The reference lets the loop below cut finished
                // requests out of the stored buffer.
                QByteArray &pending = m_pending[socket];
                pending += socket->readAll();
                // A blank line ends a request's headers. Each pass handles one such block and
                // drops it with the four bytes of its separator; an unfinished rest waits for the
                // next readyRead. Bodies are not parsed, so this suits requests without one, such
                // as the GETs sent here.
                for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0; pending.remove(0, end + 4)) {
                    QByteArray authorization;
                    // Header names ignore case, hence the lowered copy for the comparison, while
                    // the value is cut from the line as it came. 14 is the length of
                    // "authorization:", and trimming also takes off the carriage return left by
                    // splitting at the line feed.
                    for (const QByteArray &line : pending.left(end).split('\n'))
                        if (line.toLower().startsWith("authorization:"))
                            authorization = line.mid(14).trimmed();
                    // A first request without a password leaves no entry, so the list holds only
                    // what the client sent as an answer to a challenge or ahead of one. An attempt
                    // by Basic would be recorded here too.
                    if (!authorization.isEmpty())
                        sent << authorization;
                    // Only the scheme is looked at; the digest itself is not checked. Anything
                    // else, Basic included, gets the challenge again.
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

// The settings file's place in a folder of the test's own.
class FolderLocation final : public SettingsLocation
{
public:
    explicit FolderLocation(QString folder)
        : m_folder(std::move(folder))
    { }
    QString settingsFilePath() const override { return m_folder + u"/zlv1.ini"_s; }

private:
    QString m_folder;
};

// The timetable in use as the program holds it: termRequest's lessons in a
// schedule file with its database, in a folder of the test's own.
struct TimetableInUse
{
    // The order of these three members matters: the location is made from the folder's path and
    // the document from the location. They are destroyed in reverse, so the folder is removed
    // after the document has gone.
    QTemporaryDir folder;
    FolderLocation location {folder.path()};
    TimetableDocument document {location};

    TimetableInUse()
    {
        // The file has to be on the disk before open(). Only the schedule of termRequest is used,
        // so the empty timetable id given to it does not matter; the id used later is the
        // document's own.
        const QString path = folder.filePath(u"term.zlv"_s);
        TimetableDocument::write(path, termRequest({}).schedule.values(), {});
        document.open(path);
        // Called before request() and uid() ask for the identity, since the UIDs of the events are
        // made from it and have to stay the same from one sync to the next.
        document.keepIdentity();
    }

    ics::Request request() const
    {
        // Built anew from the document at each call, so moves, changes and homework set since the
        // last sync, or taken back by it, are in the next one. The lessons of termRequest are
        // replaced by the document's; its range, reminder and zone stay.
        ics::Request request = termRequest(document.identity());
        request.schedule = document.schedule();
        request.calendar.anchor = {QDate(2026, 9, 7), 1}; // a numerator week, then a denominator one
        return request;
    }
    DayPlan plan(const QDate &date) const
    {
        // Takes the week type from the same calendar as the events, so a row looked up here is the
        // lesson that the event of that date and row stands for.
        return planFor(date, document.schedule(), LessonCount, request().calendar);
    }
    // Names a lesson by the place it was planned for. An event moved to another date keeps the UID
    // of its old place, so look it up by that one.
    QString uid(const QDate &date, int row) const { return ics::eventUid(document.identity(), date, row); }
};

// An object as the server keeps it.
struct ServerObject
{
    // Absolute address, ready for putRaw() and removeRaw().
    QUrl url;
    // Handed back with an edit, so that it applies to the version that was read.
    QByteArray etag;
    QByteArray data;
};

// The object with the line of that property in its event or task put in
// place of the one there (or added); an empty line takes it out.
QByteArray withLine(const QByteArray &object, const QByteArray &name, const QByteArray &line)
{
    // Lines are split at the line feed and keep their carriage return; a line put in gets one as
    // well, so joining them again restores the CRLF endings.
    QByteArrayList lines;
    // Limits the edit to the event or task. A time zone block in the same object has DTSTART lines
    // of its own, which have to stay.
    bool inside = false;
    // Set while the lines being read belong to a property taken out: long properties are folded,
    // and their further lines start with a space.
    bool dropping = false;
    // Starting as placed is what makes an empty line a plain removal: neither of the two places
    // that add the line will do so.
    bool placed = line.isEmpty();
    for (const QByteArray &each : object.split('\n')) {
        if (dropping && each.startsWith(' '))
            continue; // the rest of a folded line taken out
        // Reset before the checks below, so that a matching property right after the one taken out
        // sets it again for itself.
        dropping = false;
        if (each.startsWith("BEGIN:VEVENT") || each.startsWith("BEGIN:VTODO"))
            inside = true;
        // The name has to be followed by a colon or a semicolon, so "DTSTART" finds both
        // "DTSTART:2026…" and "DTSTART;TZID=…:2026…", but not a longer name that starts the same
        // way.
        if (inside && (each.startsWith(QByteArray(name + ':')) || each.startsWith(QByteArray(name + ';')))) {
            dropping = true;
            if (!placed)
                lines << line + '\r';
            // Stays set for the rest of the object: further lines of the same property are dropped
            // without a second copy being written.
            placed = true;
            continue;
        }
        // The property was not there, so it goes in as the last line of the event or task. This is
        // how an open task without COMPLETED gets one when it is ticked off.
        if (inside && (each.startsWith("END:VEVENT") || each.startsWith("END:VTODO"))) {
            if (!placed)
                lines << line + '\r';
            placed = true;
            inside = false;
        }
        lines << each;
    }
    return lines.join('\n');
}

} // namespace

// Qt Test runs the private slots, taking the rows of a test from the slot of the same name with
// _data; the helpers are kept out of the slots so that they are not run as tests. A failed check
// inside a helper marks the test as failed but returns only from that helper.
class CalendarSyncTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well as each plain test, so a row finds one empty calendar and
    // can count requests and events exactly.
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
    void anotherDevice_changesTakenBack_data();
    void anotherDevice_changesTakenBack();
    void calendarEmptiedElsewhere_writtenAgainNotCancelled();
    void homework_asTasks_takenBackFromAnotherDevice_data();
    void homework_asTasks_takenBackFromAnotherDevice();
    void calendarWithoutTasks_eventsSyncedTasksToTheirList();

private:
    // An empty target stands for the calendar of m_server. The callback gets the sync before it
    // starts, so a test can connect to its signals.
    Outcome sync(const ics::Request &request, caldav::SyncTarget target = {},
        const std::function<void(caldav::CalendarSync &)> &during = {});
    QMap<QString, Stored> stored(const QUrl &calendar = {});
    void putRaw(const QUrl &url, const QByteArray &object, const QByteArray &etag = {});
    caldav::SyncTarget target() const;
    // Radicale's calendar, or Xandikos's once second has started.
    caldav::SyncTarget targetOn(bool xandikos, test::XandikosServer &second) const;
    static void onBothServers();
    // The two sides of the main comparison: what a request should produce, and what of it the
    // server holds, both as UID to digest.
    static QMap<QString, QByteArray> planned(const ics::Request &request);
    static QMap<QString, QByteArray> digests(const QMap<QString, Stored> &all, const QString &timetableId);
    QUrl addCalendar(const QString &name, const QString &shown, const QString &components = {});
    Outcome syncKept(TimetableInUse &timetable, caldav::SyncTarget target = {});
    QMap<QString, ServerObject> objects(const QUrl &calendar, bool tasks = false);
    void removeRaw(const QUrl &url, const QByteArray &etag);

    std::unique_ptr<test::RadicaleServer> m_server;
    // Shared by the syncs and the helpers' clients, as connections and passwords are kept per
    // manager. That is what lets a second sync go over a connection left open by the first.
    QNetworkAccessManager m_network;
};

void CalendarSyncTest::init()
{
    m_server = std::make_unique<test::RadicaleServer>();
    if (!m_server->start())
        QFAIL(qPrintable(u"Radicale did not start: "_s + m_server->log()));
    // Drops cached passwords and open connections. Without it a row with a wrong password could be
    // answered with the right one left over from an earlier row.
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
    // The password goes to this server over http, which has to be allowed explicitly.
    to.plainHttpAllowed = true; // the test's own server on this machine
    return to;
}

caldav::SyncTarget CalendarSyncTest::targetOn(bool xandikos, test::XandikosServer &second) const
{
    // Keeps the user and password of target() and changes only the address. The second server is
    // started here and only when asked for; if it does not come up the address is left empty,
    // which callers have to check before they sync, since an empty address would fall back to the
    // first server.
    caldav::SyncTarget to = target();
    if (xandikos)
        to.calendar = second.start() ? second.calendar() : QUrl();
    return to;
}

void CalendarSyncTest::onBothServers()
{
    QTest::addColumn<bool>("xandikos");
    QTest::newRow("Radicale") << false;
    // Its UID filter finds nothing, and it writes a category with a comma
    // back as two categories: a rewrite that is no one's change.
    QTest::newRow("Xandikos") << true;
}

Outcome CalendarSyncTest::sync(const ics::Request &request, caldav::SyncTarget to,
    const std::function<void(caldav::CalendarSync &)> &during)
{
    if (to.calendar.isEmpty())
        to = target();
    // The spy and the caller's connections are in place before start(), so a signal sent from
    // within start() is not lost.
    caldav::CalendarSync sync(m_network);
    QSignalSpy finished(&sync, &caldav::CalendarSync::finished);
    if (during)
        during(sync);
    sync.start(to, std::make_shared<ics::Calendar>(request), request.timetableId, request.range);
    Outcome outcome;
    // If the sync has already finished inside start(), wait() would wait for a second signal that
    // does not come, so the spy is looked at first.
    if (finished.isEmpty() && !finished.wait(WaitMs))
        return outcome;
    // The signal carries success first and the message second.
    outcome.ok = finished.first().at(0).toBool();
    outcome.message = finished.first().at(1).toString();
    // Summary and counts are copied out here because the sync object ends with this function.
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
    // Set from the reply, which arrives in the event loop; an empty calendar and an answer not yet
    // received would otherwise look the same.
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
    // The macro leaves its function with a plain return when time runs out, which does not compile
    // in one that returns a map. The lambda gives it a void function to leave; the test is then
    // marked failed and the map comes back empty.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, WaitMs); }();
    return all;
}

void CalendarSyncTest::putRaw(const QUrl &url, const QByteArray &object, const QByteArray &etag)
{
    caldav::DavClient client(m_network);
    client.setCredentials(url, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    // Zero means no answer yet, as no HTTP status is zero.
    int status = 0;
    client.put(url, object, etag, [&](const caldav::DavReply &reply) { status = reply.status; });
    // Inside a lambda a timeout leaves only the lambda, so the check below still runs and reports
    // the status as 0.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(status != 0, WaitMs); }();
    // 201 is the answer to a new object, 204 to one replaced.
    QVERIFY2(status == 201 || status == 204, qPrintable(QString::number(status)));
}

QMap<QString, QByteArray> CalendarSyncTest::planned(const ics::Request &request)
{
    // Built by the same ics::Calendar that the sync is given, so a match shows that the server
    // holds the plan, not that the plan itself is right.
    QMap<QString, QByteArray> events;
    const ics::Calendar calendar(request);
    for (const ics::LessonEvent &event : calendar.events())
        events.insert(event.uid, event.digest);
    return events;
}

QMap<QString, QByteArray> CalendarSyncTest::digests(
    const QMap<QString, Stored> &all, const QString &timetableId)
{
    // A UID that does not read as a lesson of this timetable has no valid date and is left out,
    // which keeps events of other timetables and of the user apart.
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
    // 2 weeks of 12 lessons each. The message is compared whole, as it is what the user reads.
    QCOMPARE(first.message, u"добавлено 24, изменено 0, удалено 0, без изменений 0"_s);
    // The UID filter found nothing: the range listed without it, and the
    // address shown a calendar before the first write.
    QCOMPARE(first.counts.report, 2);
    // Asked only because the calendar showed no events of this timetable. With the two reports and
    // 24 uploads the first sync makes 27 requests, against a single one for the second.
    QCOMPARE(first.counts.propfind, 1);
    QCOMPARE(first.counts.put, 24);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));

    const Outcome second = sync(request);
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(second.message, u"добавлено 0, изменено 0, удалено 0, без изменений 24"_s);
    // Now the UID filter finds the events, so there is no need to list the range again or to ask
    // what the address is.
    QCOMPARE(second.counts.total(), 1); // the listing alone
}

void CalendarSyncTest::changes_leaveExactlyTheNewPlan()
{
    ics::Request request = termRequest(u"00000000000000aa"_s);
    QVERIFY(sync(request).ok);
    const QMap<QString, Stored> before = stored();

    // One lesson removed, one moved to another row, one room changed.
    request.schedule.Timetable.at(1, 1, 1) = {u"-"_s, u"-"_s, u"-"_s};
    // Copied before the old row is cleared on the next line. The row is part of the UID, so this
    // is one event removed and one added. With the removed lesson and the changed room that makes
    // the 4 counted below: 1 added, 1 changed, 2 removed.
    request.schedule.Timetable.at(2, 2, 3) = request.schedule.Timetable.at(2, 2, 2);
    request.schedule.Timetable.at(2, 2, 2) = {};
    request.schedule.Timetable.at(1, 3, 1).Room = u"205"_s;
    const Outcome changed = sync(request);
    QVERIFY2(changed.ok, qPrintable(changed.message));
    // The two weeks are of different types: each change falls on one date.
    QCOMPARE(changed.summary.added + changed.summary.changed + changed.summary.removed, 4);
    // One request for each event that differs and none beside them.
    QCOMPARE(changed.counts.put, changed.summary.added + changed.summary.changed);
    QCOMPARE(changed.counts.remove, changed.summary.removed);
    const QMap<QString, Stored> after = stored();
    QCOMPARE(digests(after, request.timetableId), planned(request));
    // Unchanged events have to keep their ETag too; sending them again would leave the digests
    // equal and go unnoticed above.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && before[it.key()].digest == it->digest)
            QCOMPARE(it->etag, before[it.key()].etag); // unchanged ones were not sent

    // The week type set by hand swaps every week.
    request.calendar.anchor = {QDate(2026, 9, 7), 2};
    // The texts begin with the week type, so with the types swapped the lessons on the same dates
    // and rows get other texts and count as changed.
    const Outcome swapped = sync(request);
    QVERIFY2(swapped.ok, qPrintable(swapped.message));
    QVERIFY(swapped.summary.changed > 0);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
    QCOMPARE(sync(request).counts.total(), 1);
}

void CalendarSyncTest::foreignEventsAndOtherTimetables_untouched()
{
    // Made to be mistaken for a lesson: its UID has the timetable's id and the program's domain in
    // it, and its date lies in the synced range. Only the form of the UID tells it apart.
    const QByteArray foreign
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
          "UID:birthday-00000000000000aa@zelovarika.example\r\nDTSTAMP:20260901T000000Z\r\n"
          "DTSTART:20260908T120000Z\r\nDTEND:20260908T130000Z\r\nSUMMARY:Свой\r\n"
          "END:VEVENT\r\nEND:VCALENDAR\r\n";
    putRaw(m_server->calendar().resolved(QUrl(u"mine.ics"_s)), foreign);
    const Stored mine = stored().value(u"birthday-00000000000000aa@zelovarika.example"_s);
    QVERIFY(!mine.etag.isEmpty());

    ics::Request a = termRequest(u"00000000000000aa"_s);
    // The same dates and rows as the first timetable, so only the id in the UIDs keeps the two
    // apart.
    ics::Request b = termRequest(u"00000000000000bb"_s);
    b.schedule.Timetable.at(1, 1, 1).Subject = u"Другая группа"_s;
    QVERIFY(sync(a).ok);
    QVERIFY(sync(b).ok);
    // The Monday lesson is taken out of both week types, but only the one on 14 September is in
    // the range now; the one on 7 September has to stay on the server.
    a.range = {QDate(2026, 9, 14), QDate(2026, 9, 20)}; // the first week is outside now
    a.schedule.Timetable.at(1, 1, 1) = {};
    a.schedule.Timetable.at(2, 1, 1) = {};
    QVERIFY(sync(a).ok);

    const QMap<QString, Stored> all = stored();
    QCOMPARE(all.value(u"birthday-00000000000000aa@zelovarika.example"_s).etag, mine.etag);
    QCOMPARE(digests(all, b.timetableId), planned(b));
    // The plan for the narrowed range holds the second week alone, so the first week is added from
    // the full plan as it was first written.
    QMap<QString, QByteArray> expectedA = planned(a);
    for (const auto &[uid, digest] : planned(termRequest(a.timetableId)).asKeyValueRange())
        if (ics::dateOfUid(uid, a.timetableId) < a.range.from)
            expectedA.insert(uid, digest); // outside the range: left as it was
    QCOMPARE(digests(all, a.timetableId), expectedA);
    // The user's own event, 24 of the second timetable, and 24 of the first less the one removed.
    QCOMPARE(all.size(), 1 + 24 + 24 - 1);
}

void CalendarSyncTest::errors_namedAndNothingWritten_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("message");

    // Each message is a part of the full one. The answer's status is in it where a server
    // answered, so a refused password and a missing calendar can be told apart.
    QTest::newRow("wrong password") << u"wrong"_s << u"alice/term/"_s << true << u"(ответ 401)"_s;
    QTest::newRow("no such calendar") << QString::fromLatin1(test::RadicaleServer::Password)
                                      << u"alice/none/"_s << true << u"(ответ 404)"_s;
    QTest::newRow("server down") << QString::fromLatin1(test::RadicaleServer::Password) << u"alice/term/"_s
                                 << false << u"Не удалось связаться с сервером"_s;
    // An empty password marks a row for FixedAnswerServer, and the path column then holds the
    // status line to answer with.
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
    // The server lives in an optional outside this block because it has to go on answering until
    // the sync below is over.
    if (password.isEmpty()) {
        fixed.emplace(path.toLatin1());
        to.calendar = fixed->calendar();
    }
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    // The sync gives up at the first answer it cannot use: no second listing, no upload.
    QCOMPARE(outcome.counts.total(), 1);
    // Reading the calendar back needs the server up. It comes back with the same address and
    // storage, so an event written by mistake would still be found.
    if (!serverUp)
        QVERIFY(m_server->start());
    QCOMPARE(stored().size(), 0);
}

void CalendarSyncTest::serverStoppedMidSync_nextSyncFinishes()
{
    const ics::Request request = termRequest(u"00000000000000aa"_s);
    const Outcome broken = sync(request, {}, [this](caldav::CalendarSync &sync) {
        // Stops the server from inside the sync's own signal, after the fifth event. Several
        // uploads are under way at once, so how many more got through is not fixed; the checks
        // therefore ask for at least 5 and fewer than 24.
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
    // The sync's own count of what it added has to agree with the server even after a broken
    // connection, as the resumed sync is measured against it.
    QCOMPARE(half.size(), broken.summary.added); // each event whole or not there
    const Outcome resumed = sync(request);
    QVERIFY2(resumed.ok, qPrintable(resumed.message));
    // With 7 events written before the stop, for example, this sync adds 17 and finds 7 unchanged.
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
    // The object's name is the UID up to the @ with ".zelovarika.ics" after it, so the address can
    // be worked out without asking the server.
    const QUrl url = m_server->calendar().resolved(QUrl(uid.section(u'@', 0, 0) + u".zelovarika.ics"_s));

    request.schedule.Timetable.at(1, 1, 1).Room = u"999"_s;
    request.schedule.Timetable.at(2, 1, 1).Room = u"999"_s;
    const Outcome outcome = sync(request, {}, [&](caldav::CalendarSync &sync) {
        // The signal comes after the ETags are listed and before the writes. putRaw() runs the
        // event loop until it is answered, so the edit is on the server before this handler
        // returns and the ETag the sync holds is out of date.
        QObject::connect(&sync, &caldav::CalendarSync::listed, &sync, [&] {
            // Someone else edits the event between the listing and the write.
            ics::Request other = termRequest(request.timetableId);
            other.schedule.Timetable.at(1, 1, 1).Subject = u"Изменено на телефоне"_s;
            other.schedule.Timetable.at(2, 1, 1).Subject = u"Изменено на телефоне"_s;
            const ics::Calendar calendar(other);
            // object() takes a position in the calendar, not a UID, so the event is looked up to
            // get its index.
            const auto index = std::find_if(calendar.events().cbegin(), calendar.events().cend(),
                                   [&](const ics::LessonEvent &e) { return e.uid == uid; })
                - calendar.events().cbegin();
            // Sent with the ETag the event has at this moment, so this write is accepted and the
            // sync's is the one refused.
            putRaw(url, calendar.object(int(index), 5), stored().value(uid).etag);
        });
    });
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.changed, 2);
    QCOMPARE(outcome.counts.get, 1);
    // Two events change, on 7 and 14 September. One upload is accepted, the other refused; after
    // the event is fetched once, its retry makes the third.
    QCOMPARE(outcome.counts.put, 3);
    QCOMPARE(digests(stored(), request.timetableId), planned(request));
}

void CalendarSyncTest::eventsOfAnImportedFile_updatedWhereTheyAre()
{
    // The .ics export imported on the phone: the same UIDs under names of its own.
    ics::Request request = termRequest(u"00000000000000aa"_s);
    const ics::Calendar exported(request);
    // Three events under names the program would not give them. The sync has to find them by UID
    // and write to the address they have, or the calendar would hold them twice.
    for (int i = 0; i < 3; ++i)
        putRaw(m_server->calendar().resolved(QUrl(u"phone-%1.ics"_s.arg(i))), exported.object(i, 0));
    request.schedule.Timetable.at(1, 1, 1).Room = u"999"_s;
    request.schedule.Timetable.at(2, 1, 1).Room = u"999"_s;
    const Outcome outcome = sync(request);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.added, 24 - 3);
    // Which of the three are among those with the new room depends on the order of the events, so
    // only the sum is fixed.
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
    // The list counts from 0, so this is row 2. A start that is not a time gives its lessons no
    // place in the calendar: half of the 24 are left out, and the notice names the row.
    request.schedule.StartTimes[1] = u"утро"_s;
    // The job has no field for the password and takes it from the environment. It is removed right
    // after the run, before the checks, since a failed check leaves the test at once.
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
    // A server over HTTPS whose certificate no authority known to the system has signed.
    test::RadicaleServer tls(test::RadicaleServer::Serving::Tls);
    QVERIFY2(tls.start(), qPrintable(tls.log()));
    caldav::SyncTarget to = target();
    to.calendar = tls.calendar();
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.startsWith(u"Система не доверяет сертификату сервера «127.0.0.1»"_s),
        qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(u"отпечаток SHA-256"_s), qPrintable(outcome.message));
    // The connection is refused before anything can be sent over it, so there is one attempt and
    // no upload.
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
    // Traffic since the last call. Taking it here leaves the second reading with the next sync
    // alone.
    const test::RadicaleServer::Traffic uploads = server.takeTraffic();
    QCOMPARE(uploads.challenged, 1);
    // The sync counts a request once, while the server also sees the first one that it answered by
    // asking for the password.
    QCOMPARE(uploads.requests, first.counts.total() + 1);
    QVERIFY2(uploads.connectionsOpened <= 1 + caldav::CalendarSync::Parallel,
        qPrintable(QString::number(uploads.connectionsOpened)));

    // The next sync finds one still open.
    const Outcome second = sync(request, to);
    QVERIFY2(second.ok, qPrintable(second.message));
    const test::RadicaleServer::Traffic listing = server.takeTraffic();
    // One listing, over a connection already open and with the password already known: no new
    // connection and no second challenge.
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
    // Sent together, so that requests made before the challenge is known are covered as well as
    // those after it.
    for (int i = 0; i < 3; ++i)
        client.get(server.url(), [&](const caldav::DavReply &reply) { statuses << reply.status; });
    QTRY_COMPARE_WITH_TIMEOUT(statuses, QList<int>({200, 200, 200}), WaitMs);
    // Without this the loop below would pass on an empty list.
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
    // Each of the three paths has to lead to the same calendar, from the server's root down to the
    // address of the calendar itself.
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
    // A failed search has no calendars to look at, so a row that expects a problem ends here.
    if (!problem.isEmpty()) {
        QVERIFY2(finished.first().at(1).toString().contains(problem),
            qPrintable(finished.first().at(1).toString()));
        return;
    }
    QCOMPARE(finder.calendars().size(), 1);
    QCOMPARE(finder.calendars().first().url, m_server->calendar());
    QCOMPARE(finder.calendars().first().name, u"Учёба"_s);
}

QUrl CalendarSyncTest::addCalendar(const QString &name, const QString &shown, const QString &components)
{
    // Radicale finds a calendar made on its disk at the next request.
    const QString folder = m_server->storagePath() + u"/collection-root/alice/"_s + name;
    // The folder's place under the storage is also its address: "personal" is served as
    // alice/personal/. The properties file in it is what marks the folder as a calendar.
    QDir().mkpath(folder);
    QFile props(folder + u"/.Radicale.props"_s);
    // Left out when no kinds are given, so that the calendar does not limit what it takes;
    // "VEVENT" or "VTODO" makes it one of events or of tasks alone.
    const QString taken = components.isEmpty()
        ? QString()
        : u", \"C:supported-calendar-component-set\": \"%1\""_s.arg(components);
    if (props.open(QIODevice::WriteOnly))
        props.write(u"{\"tag\": \"VCALENDAR\", \"D:displayname\": \"%1\"%2}"_s.arg(shown, taken).toUtf8());
    return m_server->root().resolved(QUrl(u"alice/"_s + name + u'/'));
}

Outcome CalendarSyncTest::syncKept(TimetableInUse &timetable, caldav::SyncTarget to)
{
    if (to.calendar.isEmpty())
        to = target();
    // Taken before the sync starts. What this sync takes back from the server goes into the
    // document afterwards and is sent in the program's own words only by the next sync.
    const ics::Request request = timetable.request();
    caldav::CalendarSync sync(m_network);
    QSignalSpy finished(&sync, &caldav::CalendarSync::finished);
    // Unlike sync(), this gives the sync the document's record of what was last written to that
    // calendar. It is what lets an edit made elsewhere be told from one made in the program.
    sync.start(to, std::make_shared<ics::Calendar>(request), request.timetableId, request.range,
        [&timetable](const QString &calendar) { return timetable.document.written(calendar); });
    Outcome outcome;
    // On a timeout nothing is taken back, and the document stays as it was.
    if (finished.isEmpty() && !finished.wait(WaitMs))
        return outcome;
    outcome.ok = finished.first().at(0).toBool();
    outcome.message = finished.first().at(1).toString();
    outcome.summary = sync.summary();
    outcome.counts = sync.counts();
    // As the window and the command line keep what it learnt.
    timetable.document.takeBack(sync.takenBack(), sync.written());
    return outcome;
}

QMap<QString, ServerObject> CalendarSyncTest::objects(const QUrl &calendar, bool tasks)
{
    caldav::DavClient client(m_network);
    client.setCredentials(calendar, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    QMap<QString, ServerObject> all;
    bool answered = false;
    // Events and tasks need separate queries: the events are asked for by a range of dates, the
    // tasks without one.
    const QByteArray query = tasks
        ? caldav::taskQueryBody(QString())
        : caldav::rangeQueryBody(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC));
    client.report(calendar, query, [&](const caldav::DavReply &reply) {
        answered = true;
        for (const caldav::DavResponse &response : caldav::parseMultistatus(reply.body)) {
            const QByteArray data = response.prop(caldav::CalDavNs, u"calendar-data")->text.toUtf8();
            // Servers may give the address as a path alone, so it is resolved against the
            // calendar's. The same reader serves events and tasks, so both are keyed by UID.
            all.insert(ics::readStoredEvent(data)->uid,
                {calendar.resolved(QUrl(response.href)),
                    response.prop(caldav::DavNs, u"getetag")->text.toUtf8(), data});
        }
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, WaitMs); }();
    return all;
}

void CalendarSyncTest::removeRaw(const QUrl &url, const QByteArray &etag)
{
    caldav::DavClient client(m_network);
    client.setCredentials(url, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password));
    int status = 0;
    client.remove(url, etag, [&](const caldav::DavReply &reply) { status = reply.status; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(status != 0, WaitMs); }();
    // Servers differ in how they answer a deletion; both of these mean it is done.
    QVERIFY2(status == 200 || status == 204, qPrintable(QString::number(status)));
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
    // The same cell in both week types, so one lesson goes on 7 September and one on 14 September.
    a.schedule.Timetable.at(1, 1, 1) = {};
    a.schedule.Timetable.at(2, 1, 1) = {};
    const Outcome removed = sync(a, to);
    QVERIFY2(removed.ok, qPrintable(removed.message));
    QCOMPARE(removed.summary.removed, 2);
    const QMap<QString, Stored> all = stored(xandikos.calendar());
    // The removed events are found through the listing of the range. That listing also has the
    // other timetable's events in it, so the next check shows they were not taken for stale ones.
    QCOMPARE(digests(all, a.timetableId), planned(a));
    QCOMPARE(digests(all, b.timetableId), planned(b));
}

void CalendarSyncTest::accountOrHome_refused_calendarsNamed_data()
{
    QTest::addColumn<bool>("xandikos");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("named");

    // The addresses a user may well paste in place of the calendar's own. The names are those the
    // message has to offer instead.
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
        // A second calendar, so that the message has to name them all and not just the first one
        // found.
        addCalendar(u"personal"_s, u"Личное"_s);
        to.calendar = m_server->root().resolved(QUrl(path));
    }
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(u"не календарь для событий"_s), qPrintable(outcome.message));
    for (const QString &name : std::as_const(named))
        QVERIFY2(outcome.message.contains(name), qPrintable(outcome.message));
    QCOMPARE(outcome.counts.put, 0);
    // The sync may not answer a wrong address by making a calendar there. The folders on the disk
    // are compared as well, as the counts only tell what the sync says of itself.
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
    // An empty timetable is more likely a wrong file than a wish to clear the calendar, so the
    // sync stops before the first deletion.
    empty.schedule.Timetable = {};
    Outcome held = sync(empty);
    QVERIFY(!held.ok);
    QCOMPARE(held.counts.remove, 0);
    QVERIFY2(held.message.contains(u"07.09.2026–20.09.2026: 24 из 24"_s), qPrintable(held.message));
    QVERIFY2(held.message.contains(u"нет ни одного занятия"_s), qPrintable(held.message));
    ics::Request most = empty;
    // Leaves one lesson in each of the two weeks, so 22 of the 24 events would go.
    most.schedule.Timetable.at(1, 1, 1) = request.schedule.Timetable.at(1, 1, 1);
    most.schedule.Timetable.at(2, 1, 1) = request.schedule.Timetable.at(2, 1, 1);
    held = sync(most);
    QVERIFY(!held.ok);
    QVERIFY2(held.message.contains(u"22 из 24"_s), qPrintable(held.message));
    QCOMPARE(stored().keys(), before.keys());

    // Half of them goes through; all of them when allowed.
    ics::Request half = request;
    // 3 days with 2 lessons in 2 weeks make 12 of 24, which is not held back.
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
    // The other 12; half went with the sync before.
    QCOMPARE(emptied.summary.removed, 12);
    QCOMPARE(stored().size(), 0);
}

void CalendarSyncTest::commandLineJob_findsTheCalendarBehindAnAccount()
{
    const ics::Request request = termRequest(u"00000000000000cc"_s);
    qputenv(caldav::PasswordVariable, test::RadicaleServer::Password);
    // The address is the account's, not a calendar's. Where sync() refuses this, the job looks for
    // the calendars behind it first.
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
    // With two calendars the job does not choose: it writes nothing and tells which names
    // --calendar can take.
    outcome = caldav::syncNow(job);
    QVERIFY(!outcome.done);
    QVERIFY2(outcome.message.contains(u"«Личное»"_s) && outcome.message.contains(u"--calendar"_s),
        qPrintable(outcome.message));
    // Written in lower case on purpose: the name is matched without regard to case.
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
    // The guard against many removals holds on the command line too, and force lifts it.
    job.timetable.schedule.Timetable = {};
    outcome = caldav::syncNow(job);
    QVERIFY2(
        !outcome.done && outcome.message.endsWith(u"повторите с --force."_s), qPrintable(outcome.message));
    job.force = true;
    outcome = caldav::syncNow(job);
    qunsetenv(caldav::PasswordVariable);
    QVERIFY2(outcome.done, qPrintable(outcome.message));
    // Only the calendar named by the job was emptied; the copy in the other one is not looked at
    // here.
    QVERIFY(digests(stored(), request.timetableId).isEmpty());
}

void CalendarSyncTest::ownCertificateAuthority_trusted_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("problem"); // empty: the sync goes through

    // The control row: with no authority named the same server has to be refused, or the rows
    // after it would prove nothing.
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
    // Over HTTPS the password may be sent without the permission that the http tests need.
    to.plainHttpAllowed = false;
    // Each row names the certificate by one way alone. The folder variable holds a list, here with
    // a missing folder first, which has to be passed over. The last row gives a folder where a
    // file is expected, so no certificate can be read from it.
    if (how == u"file"_s)
        qputenv("SSL_CERT_FILE", tls.certificatePath().toLocal8Bit());
    else if (how == u"dir"_s)
        qputenv("SSL_CERT_DIR", (u"/nonexistent:"_s + QFileInfo(tls.certificatePath()).path()).toLocal8Bit());
    else if (how == u"settings"_s)
        to.caFile = tls.certificatePath();
    else if (how == u"bad"_s)
        to.caFile = tls.storagePath(); // a folder
    const Outcome outcome = sync(termRequest(u"00000000000000aa"_s), to);
    // Removed before the checks, as the variables belong to the whole process and a failed check
    // would leave them set for later rows.
    qunsetenv("SSL_CERT_FILE");
    qunsetenv("SSL_CERT_DIR");
    QCOMPARE(outcome.ok, problem.isEmpty());
    if (!problem.isEmpty())
        QVERIFY2(outcome.message.contains(problem), qPrintable(outcome.message));
    else
        QCOMPARE(outcome.summary.added, 24);
}

void CalendarSyncTest::anotherDevice_changesTakenBack_data()
{
    onBothServers();
}

void CalendarSyncTest::anotherDevice_changesTakenBack()
{
    QFETCH(bool, xandikos);
    test::XandikosServer second;
    const caldav::SyncTarget to = targetOn(xandikos, second);
    QVERIFY2(!to.calendar.isEmpty(), qPrintable(second.log()));
    // What a sync with nothing to do costs: one listing, or two where the UID filter finds nothing
    // and the range is listed as well.
    const int listing = xandikos ? 2 : 1;
    TimetableInUse timetable;
    QVERIFY2(syncKept(timetable, to).ok, "first sync");
    const Outcome again = syncKept(timetable, to);
    QCOMPARE(again.message, u"добавлено 0, изменено 0, удалено 0, без изменений 24"_s);
    QCOMPARE(again.counts.total(), listing);

    // Moved in the program: the event of its old place moves with it.
    const QDate monday14(2026, 9, 14), saturday19(2026, 9, 19);
    // A move has two halves, the lesson cancelled in its old place and the one given in the new,
    // and the document needs both. Row 4 starts at 13:30, which is the time looked for in the
    // event below.
    const Move move = moveOf(timetable.plan(monday14), 2, timetable.plan(saturday19), 4);
    timetable.document.setMove(move.cancelled, move.given);
    const Outcome moved = syncKept(timetable, to);
    // One change and no removal: the event keeps the UID of 14 September, row 2, though it now
    // stands on 19 September.
    QCOMPARE(moved.message, u"добавлено 0, изменено 1, удалено 0, без изменений 23"_s);
    QCOMPARE(moved.counts.remove, 0);
    QMap<QString, ServerObject> onServer = objects(to.calendar);
    QVERIFY(onServer[timetable.uid(monday14, 2)].data.contains("DTSTART;TZID=Europe/Berlin:20260919T133000"));

    // On the phone: one moved to another day (written in UTC), one deleted,
    // one given another room and start; one renamed there while the program
    // gave it another room.
    const QString shifted = timetable.uid(QDate(2026, 9, 8), 1);
    const QString deleted = timetable.uid(QDate(2026, 9, 10), 2);
    const QString rehoused = timetable.uid(QDate(2026, 9, 11), 1);
    const QString both = timetable.uid(QDate(2026, 9, 15), 1);
    // 11:30 in UTC is 13:30 in Berlin, the start of row 4. Taking the hour as written would find
    // no such row.
    QByteArray data = withLine(onServer[shifted].data, "DTSTART", "DTSTART:20260909T113000Z");
    putRaw(onServer[shifted].url, withLine(data, "DTEND", "DTEND:20260909T130000Z"), onServer[shifted].etag);
    removeRaw(onServer[deleted].url, onServer[deleted].etag);
    data = withLine(onServer[rehoused].data, "LOCATION", "LOCATION:305");
    // Ten minutes later than row 1 starts, too little to be another row: the lesson has to stay in
    // its row with a start of its own.
    data = withLine(data, "DTSTART", "DTSTART;TZID=Europe/Berlin:20260911T084000");
    data = withLine(data, "DTEND", "DTEND;TZID=Europe/Berlin:20260911T101000");
    putRaw(onServer[rehoused].url, data, onServer[rehoused].etag);
    putRaw(onServer[both].url, withLine(onServer[both].data, "SUMMARY", "SUMMARY:Физика (телефон)"),
        onServer[both].etag);
    LessonFields room;
    room.room = u"410"_s;
    timetable.document.setChange(changeOf(timetable.plan(QDate(2026, 9, 15)), 1, room));
    // Read after the phone's edits, so that equal ETags later show that the sync left those
    // versions alone.
    const QMap<QString, ServerObject> leftThere = objects(to.calendar);

    const Outcome taken = syncKept(timetable, to);
    QVERIFY2(taken.ok, qPrintable(taken.message));
    // The two moved are the one put on another day and the one with another start; the deleted one
    // is cancelled. The conflict is the event renamed on the phone while its room changed in the
    // program.
    QVERIFY2(
        taken.message.endsWith(u"; с другого устройства: перенесено 2, отменено 1; конфликтов 1 (оставлено "
                               u"как в программе: 15.09.2026, пара 1 «З вт 1»)"_s),
        qPrintable(taken.message));
    QCOMPARE(taken.counts.put, 1); // the conflict alone
    QCOMPARE(taken.counts.remove, 0);
    // In the timetable as the phone left them.
    const PlannedRow wentTo = timetable.plan(QDate(2026, 9, 9)).rows[3];
    QCOMPARE(wentTo.lesson.Subject, u"Ч вт 1"_s);
    QCOMPARE(wentTo.movedFrom, std::optional(LessonPlace {QDate(2026, 9, 8), 1}));
    QCOMPARE(wentTo.startText, u"13:30"_s); // the row's own
    // The old place stays in the plan as cancelled, so the lesson is not shown twice.
    QVERIFY(timetable.plan(QDate(2026, 9, 8)).rows[0].cancelled);
    QCOMPARE(timetable.plan(QDate(2026, 9, 10)).rows[1].changeNote, u"Отменено на эту дату"_s);
    const PlannedRow other = timetable.plan(QDate(2026, 9, 11)).rows[0];
    QCOMPARE(other.lesson.Room, u"305"_s);
    QCOMPARE(other.startText, u"8:40"_s);
    // On the server as the phone left them, but the conflict.
    onServer = objects(to.calendar);
    QCOMPARE(onServer[shifted].etag, leftThere[shifted].etag);
    QCOMPARE(onServer[rehoused].etag, leftThere[rehoused].etag);
    QVERIFY(!onServer.contains(deleted));
    const std::optional<ics::StoredEvent> kept = ics::readStoredEvent(onServer[both].data);
    // The program wins a conflict for the whole event: the phone's name is gone, not merged with
    // the new room.
    QCOMPARE(kept->summary, u"З вт 1"_s);
    QCOMPARE(kept->location, u"410"_s);

    // The program's own text of the lessons taken back, at the phone's times.
    const Outcome written = syncKept(timetable, to);
    QVERIFY2(written.ok, qPrintable(written.message));
    // The two lessons taken back are now written as the program words them. With the deleted one
    // gone, 23 events are left: 2 changed and 21 not.
    QCOMPARE(written.message, u"добавлено 0, изменено 2, удалено 0, без изменений 21"_s);
    const ics::Calendar calendar(timetable.request());
    const std::optional<ics::StoredEvent> there = calendar.read(objects(to.calendar)[shifted].data);
    QCOMPARE(there->start, QDateTime(QDate(2026, 9, 9), QTime(13, 30), Qt::UTC));
    // Both sides agree again, so the exchange comes to rest instead of writing back and forth.
    QCOMPARE(syncKept(timetable, to).counts.total(), listing);
}

void CalendarSyncTest::calendarEmptiedElsewhere_writtenAgainNotCancelled()
{
    TimetableInUse timetable;
    QVERIFY(syncKept(timetable).ok);
    const QMap<QString, ServerObject> onServer = objects(m_server->calendar());
    int left = 0;
    // Deletes 13 of the 24, in the order of their UIDs.
    for (const ServerObject &object : onServer)
        if (left++ < 13)
            removeRaw(object.url, object.etag);
    const Outcome outcome = syncKept(timetable);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // A single event missing is taken as a lesson cancelled on the phone, but so many at once are
    // taken as a calendar that was emptied, and they are written again.
    QCOMPARE(outcome.summary.added, 13);
    QCOMPARE(outcome.summary.cancelledThere, 0);
    QVERIFY2(outcome.message.contains(u"не нашлось сразу 13 событий"_s), qPrintable(outcome.message));
    // Nothing may be left in the timetable either, or these lessons would be cancelled at the next
    // sync.
    QVERIFY(timetable.document.schedule().Extras.changes.isEmpty());
    QCOMPARE(objects(m_server->calendar()).size(), 24);
}

void CalendarSyncTest::homework_asTasks_takenBackFromAnotherDevice_data()
{
    onBothServers();
}

void CalendarSyncTest::homework_asTasks_takenBackFromAnotherDevice()
{
    QFETCH(bool, xandikos);
    test::XandikosServer second;
    const caldav::SyncTarget to = targetOn(xandikos, second);
    QVERIFY2(!to.calendar.isEmpty(), qPrintable(second.log()));
    TimetableInUse timetable;
    const auto setHomework = [&timetable](const QDate &date, int row, const QString &text) {
        timetable.document.setHomework(homeworkFor(timetable.plan(date), row, text, false));
    };
    const QDate tuesday(2026, 9, 8), wednesday(2026, 9, 9), thursday(2026, 9, 10), friday(2026, 9, 11);
    setHomework(tuesday, 2, u"упр. 5–9\nзадача 3"_s);
    setHomework(wednesday, 1, u"доклад"_s);
    setHomework(thursday, 1, u"читать"_s);
    setHomework(friday, 1, u"конспект"_s);
    const Outcome first = syncKept(timetable, to);
    QVERIFY2(first.ok, qPrintable(first.message));
    QCOMPARE(first.message,
        u"добавлено 24, изменено 0, удалено 0, без изменений 0; задания: добавлено 4, изменено 0, удалено 0, "
        u"без "
        u"изменений 0"_s);
    QMap<QString, ServerObject> tasks = objects(to.calendar, true);
    QCOMPARE(tasks.size(), 4);
    // A task's UID is made from that of the lesson's event, so the task can be found again without
    // a record of its own.
    const QString ticked = ics::taskUid(timetable.uid(tuesday, 2));
    const ics::StoredEvent written = *ics::readStoredEvent(tasks[ticked].data);
    // The title is the subject and the first line of the text; the description has the text whole,
    // so the second line is not lost.
    QCOMPARE(written.summary, u"Ч вт 2: упр. 5–9"_s);
    QCOMPARE(written.description, u"упр. 5–9\nзадача 3"_s);
    QVERIFY(tasks[ticked].data.contains(QByteArray("RELATED-TO:" + timetable.uid(tuesday, 2).toUtf8())));
    QCOMPARE(syncKept(timetable, to).counts.put, 0);

    // On the phone: one ticked off, one rewritten, one deleted; one renamed
    // there while the program rewrote it.
    const QString rewritten = ics::taskUid(timetable.uid(wednesday, 1));
    const QString deleted = ics::taskUid(timetable.uid(thursday, 1));
    const QString both = ics::taskUid(timetable.uid(friday, 1));
    tasks = objects(to.calendar, true);
    // Ticking off sets both the status and the time of it. An open task has no COMPLETED line, so
    // withLine() adds one.
    const QByteArray done = withLine(tasks[ticked].data, "STATUS", "STATUS:COMPLETED");
    putRaw(tasks[ticked].url, withLine(done, "COMPLETED", "COMPLETED:20260908T180000Z"), tasks[ticked].etag);
    putRaw(tasks[rewritten].url,
        withLine(tasks[rewritten].data, "DESCRIPTION", "DESCRIPTION:доклад и презентация"),
        tasks[rewritten].etag);
    removeRaw(tasks[deleted].url, tasks[deleted].etag);
    putRaw(tasks[both].url, withLine(tasks[both].data, "SUMMARY", "SUMMARY:Ч пт 1: конспект главы 2"),
        tasks[both].etag);
    // Set after the phone's edit and before the sync, so the two sides have changed the same task
    // since they last agreed.
    setHomework(friday, 1, u"конспект и тест"_s);

    const Outcome taken = syncKept(timetable, to);
    QVERIFY2(taken.ok, qPrintable(taken.message));
    QVERIFY2(taken.message.contains(u"задания с другого устройства: выполнено 1, изменено 1, удалено 1"_s),
        qPrintable(taken.message));
    QVERIFY2(taken.message.contains(u"конфликтов 1 (оставлено как в программе: задание к 11.09.2026, пара 1 "
                                    u"«Ч пт 1»)"_s),
        qPrintable(taken.message));
    const TimetableExtras &extras = timetable.document.schedule().Extras;
    QVERIFY(extras.homeworkOf(tuesday, 2) && extras.homeworkOf(tuesday, 2)->done);
    // Ticking off may not touch the text, whose second line is not in the title.
    QCOMPARE(extras.homeworkOf(tuesday, 2)->text, u"упр. 5–9\nзадача 3"_s);
    QCOMPARE(extras.homeworkOf(wednesday, 1)->text, u"доклад и презентация"_s);
    // A deleted task removes the homework alone, while a deleted event cancels its lesson.
    QVERIFY(!extras.homeworkOf(thursday, 1));
    QCOMPARE(extras.homeworkOf(friday, 1)->text, u"конспект и тест"_s);
    tasks = objects(to.calendar, true);
    // Four less the one deleted, which may not be written again.
    QCOMPARE(tasks.size(), 3);
    QCOMPARE(ics::readStoredEvent(tasks[both].data)->summary, u"Ч пт 1: конспект и тест"_s);

    // Nothing is taken twice.
    const Outcome after = syncKept(timetable, to);
    QVERIFY2(after.ok, qPrintable(after.message));
    QVERIFY2(!after.message.contains(u"другого устройства"_s), qPrintable(after.message));
    // The sync after has to leave the task done, and not send it as still open.
    QVERIFY(ics::readStoredEvent(objects(to.calendar, true)[ticked].data)->done);
}

void CalendarSyncTest::calendarWithoutTasks_eventsSyncedTasksToTheirList()
{
    // Some servers keep events and tasks in separate collections; these two take one kind each.
    const QUrl events = addCalendar(u"events"_s, u"Занятия"_s, u"VEVENT"_s);
    const QUrl taskList = addCalendar(u"tasks"_s, u"Задачи"_s, u"VTODO"_s);
    TimetableInUse timetable;
    timetable.document.setHomework(homeworkFor(timetable.plan(QDate(2026, 9, 8)), 1, u"упр. 1"_s, false));
    caldav::SyncTarget to = target();
    to.calendar = events;

    // Nowhere for the tasks: the events all the same.
    Outcome outcome = syncKept(timetable, to);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Tasks with nowhere to go do not make the sync fail: the events are written, and the message
    // gives the reason.
    QCOMPARE(outcome.message,
        u"добавлено 24, изменено 0, удалено 0, без изменений 0; задания не синхронизированы: календарь не "
        u"принимает задачи, а список задач для них не выбран"_s);
    QVERIFY(objects(events, true).isEmpty());

    // A calendar of events alone is no task list.
    to.taskList = events;
    // The address chosen for the tasks is checked for taking them before anything is written
    // there.
    outcome = syncKept(timetable, to);
    QVERIFY2(outcome.message.endsWith(
                 u"задания не синхронизированы: «%1» — не список задач"_s.arg(caldav::shownAddress(events))),
        qPrintable(outcome.message));

    to.taskList = taskList;
    outcome = syncKept(timetable, to);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Naming the task list does not disturb the events, which were written by the first sync.
    QCOMPARE(outcome.message,
        u"добавлено 0, изменено 0, удалено 0, без изменений 24; задания: добавлено 1, изменено 0, удалено 0, "
        u"без "
        u"изменений 0"_s);
    QCOMPARE(
        objects(taskList, true).keys(), QStringList({ics::taskUid(timetable.uid(QDate(2026, 9, 8), 1))}));
    QVERIFY(objects(events, true).isEmpty());

    // Ticked off there, done here.
    const ServerObject task = objects(taskList, true).first();
    // The status alone is enough here, without the time of completion.
    putRaw(task.url, withLine(task.data, "STATUS", "STATUS:COMPLETED"), task.etag);
    outcome = syncKept(timetable, to);
    QVERIFY2(outcome.message.contains(u"задания с другого устройства: выполнено 1"_s),
        qPrintable(outcome.message));
    QVERIFY(timetable.document.schedule().Extras.homeworkOf(QDate(2026, 9, 8), 1)->done);
}

// Gives the tests an event loop without the GUI, so they run on a machine with no display.
QTEST_GUILESS_MAIN(CalendarSyncTest)
#include "tst_calendarsync.moc"
