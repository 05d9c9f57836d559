// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The longest any test waits for its result, in milliseconds. It has to exceed the client's own
// limits, so that a client that gives up by itself is reported with its message and not as a
// timeout here.
constexpr int WaitMs = 60000;
// The exact header value that opens "/dav/". It must stay in step with the user and password given
// to the client in the tests below, or each request there ends in a 401.
const QByteArray Authorization = "Basic " + QByteArray("alice:secret").toBase64();

// One request as the server read it.
struct Seen
{
    QByteArray method;
    QByteArray path;
    // Empty when the request carried no such header, which is what
    // foreignChallenge_getsNoPassword() checks for.
    QByteArray authorization;
};

// A server on 127.0.0.1 (or another loopback address) that lies as a
// compromised one or a man in the middle would, its answer chosen by the
// path's first part. Under "/dav/cal/" it asks for the password and lists
// events at addresses outside the calendar; "/endless/" answers without end,
// "/drip/" a byte now and then, "/deep/" with an event nested 400,000 deep,
// "/redirect/" sends the finder to another server. Everywhere else, PROPFIND
// says a calendar and PUT and DELETE succeed. "foreign" answers everything
// with a request for the password. Each answer is bounded: the endless one
// stops at 64 MB, the dripping one after 200 bytes.
class HostileServer final : public QObject
{
public:
    enum class Kind { Lying, Foreign };

    HostileServer(Kind kind, const QHostAddress &address = QHostAddress::LocalHost)
        : m_kind(kind)
    {
        // Port 0 lets the system pick a free port, so several servers can run side by side. The
        // port is known only after this call, and url() and port() read it back from the socket.
        m_server.listen(address, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Counted before a byte is read, so a count of 0 in a test shows that the client
                // did not even connect, not just that it sent no request.
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url(const QString &path) const
    {
        // The path is put in last, so a percent sign in it, as in "%2e", is not taken for a
        // placeholder.
        return QUrl(u"http://%1:%2%3"_s.arg(m_server.serverAddress().toString())
                        .arg(m_server.serverPort())
                        .arg(path));
    }
    quint16 port() const { return m_server.serverPort(); }

    // What /dav/cal/ lists: each event's calendar object at an href.
    QList<std::pair<QString, QByteArray>> listing;
    QList<Seen> seen;
    int connections = 0;

private:
    void read(QTcpSocket *socket)
    {
        // TCP may deliver a request in pieces or several at once, so bytes gather here for each
        // socket until a whole request is present.
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = pending.left(end).split('\n');
            qsizetype length = 0;
            Seen request;
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (const QByteArray &line : lines) {
                // Header names match in any case, but the value is cut from the original line,
                // because Base64 is case-sensitive. The offsets 15 and 14 are the lengths of the
                // two names with their colons.
                const QByteArray lower = line.toLower();
                if (lower.startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
                else if (lower.startsWith("authorization:"))
                    request.authorization = line.mid(14).trimmed();
            }
            // The body has not fully arrived. Nothing is removed, so the next readyRead parses the
            // same headers again with more data behind them. The 4 is the blank line that ends the
            // headers.
            if (pending.size() < end + 4 + length)
                return;
            pending.remove(0, end + 4 + length);
            // Recorded before the answer is chosen, so refused requests appear in the list too.
            seen << request;
            answer(socket, request);
        }
    }

    // Content-Length is sent even for an empty body, so the client can tell the answer is over
    // while the connection stays open. Each line in headers must bring its own line ending.
    static void send(QTcpSocket *socket, const QByteArray &status, const QByteArray &body = {},
        const QByteArray &headers = {})
    {
        socket->write("HTTP/1.1 " + status + "\r\n" + headers
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    static QByteArray response(const QString &href, const QByteArray &data)
    {
        QByteArray escaped = data;
        // The ampersand goes first. The other way round, "<" would become "&lt;" and then
        // "&amp;lt;", and the client would read back the wrong text. The href is not escaped, so
        // it must hold neither character.
        escaped.replace('&', "&amp;").replace('<', "&lt;");
        return "<d:response><d:href>" + href.toUtf8()
            + "</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>" + "<c:calendar-data>" + escaped
            + "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
            + "</d:propstat></d:response>";
    }

    static QByteArray multistatus(const QByteArray &responses)
    {
        // Declares the prefixes d and c that the fragments from response() and answer() use;
        // without them the XML would not parse.
        return R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)"
            + responses + "</d:multistatus>";
    }

    void answer(QTcpSocket *socket, const Seen &request)
    {
        const QByteArray challenge = "WWW-Authenticate: Basic realm=\"cal\"\r\n";
        if (m_kind == Kind::Foreign)
            return send(socket, "401 Unauthorized", {}, challenge);
        // A path starts with a slash, so the split gives an empty first item: "/dav/cal/" yields
        // "", "dav", "cal", "", and item 1 is the part wanted.
        const QByteArray part = request.path.split('/').value(1);
        if (part == "dav" && request.authorization != Authorization)
            return send(socket, "401 Unauthorized", {}, challenge);
        // Stands before the checks on the method, so that a PROPFIND here is redirected and not
        // told that it found a calendar.
        if (part == "redirect")
            return send(socket, "301 Moved Permanently", {}, "Location: " + redirectTo.toEncoded() + "\r\n");
        if (request.method == "PROPFIND")
            return send(socket, "207 Multi-Status",
                multistatus("<d:response><d:href>" + request.path
                    + "</d:href><d:propstat><d:prop><d:resourcetype>"
                      "<d:collection/><c:calendar/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK"
                      "</d:status></d:propstat></d:response>"));
        if (request.method == "PUT")
            return send(socket, "201 Created", {}, "ETag: \"2\"\r\n");
        if (request.method == "DELETE")
            return send(socket, "204 No Content");
        // A GET with the right password ends here. The 404 therefore also shows that the password
        // was accepted, since a refused request gets 401 earlier.
        if (request.method != "REPORT")
            return send(socket, "404 Not Found");
        if (part == "endless")
            return endless(socket);
        if (part == "drip")
            return drip(socket);
        QByteArray responses;
        if (part == "deep") {
            constexpr int Levels = 400000;
            QByteArray nested = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n";
            // An opening line takes 11 bytes and a closing one 9, so 20 a level, or 8,000,000
            // bytes in all.
            nested.reserve(Levels * 20);
            for (int i = 0; i < Levels; ++i)
                nested += "BEGIN:X-A\r\n";
            for (int i = 0; i < Levels; ++i)
                nested += "END:X-A\r\n";
            responses = response(u"deep.ics"_s, nested + "END:VEVENT\r\nEND:VCALENDAR\r\n");
        } else {
            for (const auto &[href, data] : std::as_const(listing))
                responses += response(href, data);
        }
        send(socket, "207 Multi-Status", multistatus(responses));
    }

    void endless(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\n");
        const QByteArray piece = QByteArray(64 * 1024, 'x');
        // Chunked encoding gives the size in hexadecimal: 65536 bytes are announced as "10000". No
        // closing empty chunk is ever sent, so the answer stays unfinished even after the last
        // piece.
        const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        // Shared because the lambda is copied into the connection and also called directly; both
        // copies must add to the same total.
        auto sent = std::make_shared<qint64>(0);
        const auto more = [socket, chunk, sent] {
            // Keeps about four chunks queued and waits for bytesWritten to top them up, so that
            // the whole 64 MB is not held in memory when the client reads slowly.
            while (socket->bytesToWrite() < 4 * chunk.size() && *sent < 64 * 1024 * 1024) {
                socket->write(chunk);
                *sent += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    void drip(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 207 Multi-Status\r\nContent-Length: 200\r\n\r\n");
        // A child of the socket, so it goes when the socket is deleted after the client hangs up,
        // and cannot write to a dead one.
        auto *timer = new QTimer(socket);
        auto left = std::make_shared<int>(200);
        connect(timer, &QTimer::timeout, socket, [socket, timer, left] {
            socket->write(" ");
            if (--*left == 0)
                timer->stop();
        });
        timer->start(100);
    }

public:
    // Must be set before a request under "/redirect/" arrives.
    QUrl redirectTo;

private:
    Kind m_kind;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Two lessons a day for two weeks.
ics::Request termRequest()
{
    // Two parities, six days and two lessons make 24 events, the total that the counts in the
    // tests add up to. Only the first two start times are used.
    ics::Request request;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= 2; ++lesson)
                request.schedule.Timetable.at(parity, day, lesson) = {u"Предмет"_s, u"лекция"_s, u"101"_s};
    request.schedule.StartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    request.range = {QDate(2026, 9, 7), QDate(2026, 9, 20)};
    request.timetableId = u"00000000000000aa"_s;
    request.zone = QTimeZone("Europe/Berlin");
    return request;
}

struct Outcome
{
    // Stays false with an empty message when sync() runs out of time, so a timeout reads as a
    // failure.
    bool ok = false;
    QString message;
    caldav::SyncSummary summary;
};

} // namespace

class HostileServerTest : public QObject
{
    Q_OBJECT

private slots:
    void lyingHrefs_nothingRequestedOutsideTheCalendar();
    void foreignChallenge_getsNoPassword();
    void finderRedirectedElsewhere_stops();
    void boundlessAnswers_cutOff_data();
    void boundlessAnswers_cutOff();
    void deepNesting_leftUnread();

private:
    Outcome sync(const QUrl &calendar, const caldav::DavLimits &limits = {});
    QNetworkAccessManager m_network;
};

// Runs one whole sync against the calendar and returns how it ended. The summary is copied out
// before the local CalendarSync goes away.
Outcome HostileServerTest::sync(const QUrl &calendar, const caldav::DavLimits &limits)
{
    caldav::CalendarSync sync(m_network);
    sync.setLimits(limits);
    QSignalSpy finished(&sync, &caldav::CalendarSync::finished);
    caldav::SyncTarget target {calendar, u"alice"_s, u"secret"_s};
    target.plainHttpAllowed = true;
    const ics::Request request = termRequest();
    sync.start(target, std::make_shared<ics::Calendar>(request), request.timetableId, request.range);
    Outcome outcome;
    // The spy is set up before start(), and isEmpty() is asked first, because wait() sees only
    // signals that come after it is called.
    if (finished.isEmpty() && !finished.wait(WaitMs))
        return outcome;
    return {finished.first().at(0).toBool(), finished.first().at(1).toString(), sync.summary()};
}

void HostileServerTest::lyingHrefs_nothingRequestedOutsideTheCalendar()
{
    HostileServer server(HostileServer::Kind::Lying);
    HostileServer elsewhere(HostileServer::Kind::Foreign);
    HostileServer otherHost(HostileServer::Kind::Foreign, QHostAddress(u"127.0.0.2"_s));
    // This timetable's events, changed since, each listed where it must not be looked for.
    ics::Request before = termRequest();
    // One room differs, so this event would count as changed if its listing were believed. The
    // unchanged count of 1 below needs object 8, the one listed inside, to be a different event.
    before.schedule.Timetable.at(1, 1, 1).Room = u"999"_s;
    const ics::Calendar listed(before);
    // Ways to leave the calendar: dots plain and percent-encoded, another path, another port,
    // another host without a scheme, a local file. "/dav/cal/sub/../../victim8.ics", for one,
    // resolves to "/dav/victim8.ics". Position matters: each href gets the object of the same
    // index, and the last, 8, is the only one inside.
    const QStringList hrefs {u"../other/victim1.ics"_s, u"/dav/other/victim2.ics"_s,
        u"%2e%2e/%2e%2e/victim3.ics"_s, u"/dav/cal/%2e%2e/victim4.ics"_s,
        elsewhere.url(u"/dav/cal/victim5.ics"_s).toString(),
        u"//127.0.0.2:%1/dav/cal/victim6.ics"_s.arg(otherHost.port()), u"file:///etc/passwd"_s,
        u"/dav/cal/sub/../../victim8.ics"_s, u"/dav/cal/inside.ics"_s};
    for (int i = 0; i < hrefs.size(); ++i)
        server.listing.append({hrefs[i], listed.object(i, 0)});
    // The inside one's UID again, at a foreign address: no "second copy" to delete there.
    server.listing.append({elsewhere.url(u"/dav/cal/copy.ics"_s).toString(), listed.object(8, 0)});

    const Outcome outcome = sync(server.url(u"/dav/cal/"_s));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Eight of the nine hrefs above, plus the foreign copy.
    QCOMPARE(outcome.summary.outside, 9);
    QCOMPARE(outcome.summary.removed, 0);
    QVERIFY2(outcome.message.endsWith(u"вне календаря: 9"_s), qPrintable(outcome.message));
    QCOMPARE(elsewhere.connections, 0);
    QCOMPARE(otherHost.connections, 0);
    for (const Seen &seen : std::as_const(server.seen))
        QVERIFY2(seen.path.startsWith("/dav/cal/") && !seen.path.contains(".."), seen.path.constData());
    // The events listed outside are made again at the calendar's own names.
    QCOMPARE(outcome.summary.added, 23);
    // Together with the 23 added this accounts for all 24 events: only the one listed inside was
    // recognised as already there.
    QCOMPARE(outcome.summary.unchanged, 1);
}

void HostileServerTest::foreignChallenge_getsNoPassword()
{
    HostileServer server(HostileServer::Kind::Lying);
    HostileServer elsewhere(HostileServer::Kind::Foreign);
    caldav::DavClient client(m_network);
    client.setCredentials(server.url(u"/dav/cal/"_s), u"alice"_s, u"secret"_s);
    QList<int> statuses;
    client.get(
        server.url(u"/dav/cal/x.ics"_s), [&](const caldav::DavReply &reply) { statuses << reply.status; });
    // Waits so that the password has been asked for and used at its own server before the other
    // one is tried.
    QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 1, WaitMs);
    // The server it was given for asked, and then takes it with every request;
    // another origin that asks gets nothing.
    for (int i = 0; i < 2; ++i)
        client.get(elsewhere.url(u"/dav/cal/x.ics"_s),
            [&](const caldav::DavReply &reply) { statuses << reply.status; });
    QTRY_COMPARE_WITH_TIMEOUT(statuses, QList<int>({404, 401, 401}), WaitMs);
    // One request for each get: the client did not try again after the 401.
    QCOMPARE(elsewhere.seen.size(), 2);
    for (const Seen &seen : std::as_const(elsewhere.seen))
        QVERIFY2(seen.authorization.isEmpty(), seen.authorization.constData());
}

void HostileServerTest::finderRedirectedElsewhere_stops()
{
    HostileServer server(HostileServer::Kind::Lying);
    HostileServer elsewhere(HostileServer::Kind::Foreign);
    server.redirectTo = elsewhere.url(u"/dav/"_s);
    caldav::CalendarFinder finder(m_network);
    QSignalSpy finished(&finder, &caldav::CalendarFinder::finished);
    caldav::SyncTarget where {server.url(u"/redirect/"_s), u"alice"_s, u"secret"_s};
    where.plainHttpAllowed = true;
    finder.find(where);
    // Unlike sync(), this relies on finished coming from the event loop after find() has returned.
    QVERIFY(finished.wait(WaitMs));
    QVERIFY(!finished.first().at(0).toBool());
    const QString problem = finished.first().at(1).toString();
    // The message must tell the user both that the redirect led to another server and that the
    // password was not sent there.
    QVERIFY2(problem.contains(u"к другому серверу"_s) && problem.contains(u"пароль туда не отправлен"_s),
        qPrintable(problem));
    QCOMPARE(elsewhere.connections, 0);
}

void HostileServerTest::boundlessAnswers_cutOff_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");

    // The expected texts name the limits set in boundlessAnswers_cutOff(), 1 MB and 1 s, so the
    // two must change together.
    QTest::newRow("endless") << u"/endless/"_s << u"длиннее 1 МБ"_s;
    QTest::newRow("dripping") << u"/drip/"_s << u"не передал ответ целиком за 1 с"_s;
}

void HostileServerTest::boundlessAnswers_cutOff()
{
    QFETCH(QString, path);
    QFETCH(QString, problem);
    HostileServer server(HostileServer::Kind::Lying);
    caldav::DavLimits limits;
    // The endless answer has to pass this size within the one second allowed below, or it would
    // fail with the other row's message.
    limits.replyBytes = 1024 * 1024;
    limits.wholeMs = 1000; // the drip goes on for 20 s, a byte each 0.1 s
    const Outcome outcome = sync(server.url(path), limits);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(problem), qPrintable(outcome.message));
    // Only the listing was requested. A listing cut short must not be taken for an empty calendar,
    // which would lead to a PUT for each event.
    QCOMPARE(server.seen.size(), 1);
}

void HostileServerTest::deepNesting_leftUnread()
{
    HostileServer server(HostileServer::Kind::Lying);
    // Runs with the default limits, which must let this answer of about 8 MB through for the
    // nesting itself to be tested.
    const Outcome outcome = sync(server.url(u"/deep/"_s));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.unreadable, 1);
    // The unreadable event does not stop the sync: all 24 events are still added.
    QCOMPARE(outcome.summary.added, 24);
}

// Client and servers share one thread, so answers move only while a test waits in the event loop.
// No test may block in any other way.
QTEST_GUILESS_MAIN(HostileServerTest)
#include "tst_hostileserver.moc"
