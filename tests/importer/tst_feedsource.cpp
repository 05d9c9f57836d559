// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/feedsource.h"
#include "storage/fileerror.h"
#include "support/feedserver.h"
#include "support/hostileserver.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using test::FeedServer;

namespace {

// Fetches calendars through the import code from local test servers and from disk, and checks
// either the exact bytes returned or the Russian message a user would see. The servers answer with
// canned HTTP responses, so each refusal is provoked by one particular response. Most failures
// reach the checks as the text of a UserError, while the endless body is watched through the
// asynchronous fetch. The TLS tests share one self-signed certificate, made once before them, and
// differ only in whether the client has been told to trust it.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

// /r5 redirects to /r4 and so on down to /r0, which is the calendar.
QByteArray redirectsThenCalendar(const QByteArray &path)
{
    // Skips "/r" and reads the rest as the number of redirects left: "/r5" gives 5 and a Location
    // of /r4. Text that is not a number reads as 0, so it gets the calendar at once.
    const int left = path.mid(2).toInt();
    if (left == 0)
        return test::httpResponse("200 OK", "Content-Type: text/calendar\r\n", kCalendar);
    return test::httpResponse("302 Found", "Location: /r" + QByteArray::number(left - 1) + "\r\n", {});
}

// Turns the exception into a value that tests can compare. A read that succeeds gives "(no
// error)", which matches none of the expected messages, so an unexpected success fails the test
// and shows up in its output.
QString fetchError(const QString &source, const import::FetchLimits &limits = {})
{
    try {
        import::readSource(source, limits);
    } catch (const UserError &error) {
        return error.message();
    }
    return u"(no error)"_s;
}

} // namespace

class FeedSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addresses_data();
    void addresses();
    void fetchesAfterUpToFiveRedirects();
    void refusedFeeds_data();
    void refusedFeeds();
    void drippingFeed_endsAtItsDeadline();
    void endlessBody_isNotReadFarPastTheLimit();
    void webcalIsReadOverTls();
    void untrustedCertificateIsAnError();
    void files();

private:
    // Holds key.pem and cert.pem for the whole run and is deleted along with the test object.
    QTemporaryDir m_dir;
    // The server's side of TLS: certificate and private key. The TLS tests pass its address to
    // FeedServer; the client's side comes from Qt's default configuration instead.
    QSslConfiguration m_tls;
    QSslCertificate m_certificate;
};

void FeedSourceTest::initTestCase()
{
    // A certificate of our own for 127.0.0.1, trusted by nobody yet.
    QProcess openssl;
    // The file names given to openssl below are relative, so they land in the temporary directory
    // only because of this.
    openssl.setWorkingDirectory(m_dir.path());
    // -nodes leaves the key without a passphrase, so QSslKey can load it as it is. The
    // subjectAltName entry is needed because the client connects to an IP address and checks the
    // certificate against that.
    openssl.start(u"openssl"_s,
        {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
            u"-nodes"_s, u"-keyout"_s, u"key.pem"_s, u"-out"_s, u"cert.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s,
            u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s});
    // This is also false when openssl cannot be started. A failure in initTestCase keeps Qt Test
    // from running the other tests, so they never work with an empty certificate.
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    QFile cert(m_dir.filePath(u"cert.pem"_s));
    QFile key(m_dir.filePath(u"key.pem"_s));
    QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    m_certificate = QSslCertificate(&cert, QSsl::Pem);
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setLocalCertificate(m_certificate);
    // The algorithm has to be named and must match the "ec" key requested from openssl above; with
    // another one the key would load as null.
    m_tls.setPrivateKey(QSslKey(&key, QSsl::Ec));
    // On the server's side this means that no certificate is asked of the client. It does not
    // loosen the client's own check of the server.
    m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
}

void FeedSourceTest::addresses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("url"); // empty: a file
    // The Cyrillic letters are expected as percent-encoded UTF-8, two bytes each: И becomes
    // %D0%98. The ASCII "-21.ics" stays as it is.
    QTest::newRow("webcal") << u"webcal://uni.example/group/ИВТ-21.ics"_s
                            << u"https://uni.example/group/%D0%98%D0%92%D0%A2-21.ics"_s;
    QTest::newRow("webcals") << u"webcals://uni.example/a.ics"_s << u"https://uni.example/a.ics"_s;
    QTest::newRow("WEBCAL, blanks around")
        << u"  WEBCAL://uni.example/a.ics "_s << u"https://uni.example/a.ics"_s;
    QTest::newRow("http") << u"http://uni.example/a.ics"_s << u"http://uni.example/a.ics"_s;
    QTest::newRow("https") << u"https://uni.example/a?group=1"_s << u"https://uni.example/a?group=1"_s;
    QTest::newRow("a path") << u"/home/student/a.ics"_s << QString();
    QTest::newRow("a bare name") << u"a.ics"_s << QString();
    // A scheme outside the web and webcal ones gives no address at all, just as a path does.
    QTest::newRow("another scheme") << u"ftp://uni.example/a.ics"_s << QString();
}

void FeedSourceTest::addresses()
{
    QFETCH(QString, source);
    QFETCH(QString, url);
    const std::optional<QUrl> address = import::feedAddress(source);
    // Compared before the URL itself, so that a path wrongly taken for an address fails here, and
    // so does an address wrongly taken for a path.
    QCOMPARE(address.has_value(), !url.isEmpty());
    if (address)
        QCOMPARE(QString::fromLatin1(address->toEncoded()), url);
}

void FeedSourceTest::fetchesAfterUpToFiveRedirects()
{
    FeedServer server(redirectsThenCalendar);
    // Six requests in all: /r5 to /r1 each redirect and /r0 delivers. Five redirects are the most
    // allowed, so this is the last passing case; the "six redirects" row below is the first
    // failing one.
    QCOMPARE(import::readSource(server.address(u"http"_s, u"/r5"_s)), kCalendar);
}

void FeedSourceTest::refusedFeeds_data()
{
    QTest::addColumn<FeedServer::Answer>("answer");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("message");

    // The default timeout, so that only the silent row, with its 300 ms, depends on how soon the
    // time runs out.
    const int usual = import::FetchLimits().timeoutMs;
    // The test asks for /r6, which needs six redirects to reach /r0. The answers in the other rows
    // ignore the path.
    QTest::newRow("six redirects") << FeedServer::Answer(redirectsThenCalendar) << usual
                                   << u"больше 5 перенаправлений"_s;
    QTest::newRow("not found") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("404 Not Found", "Content-Length: 0\r\n", {});
    }) << usual << u"сервер ответил 404 Not Found"_s;
    // 10485761 is 10 * 1024 * 1024 + 1, one byte over the limit. The body is only the short
    // calendar, so the refusal has to come from the announced length.
    QTest::newRow("announced as over 10 MB") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("200 OK", "Content-Length: 10485761\r\n", kCalendar);
    }) << usual << u"календарь больше 10 МБ"_s;
    // No length is passed here, so the excess can be noticed only by counting what arrives: the
    // calendar's 45 bytes on top of a full 10 MB.
    QTest::newRow("over 10 MB without a length") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("200 OK", {}, kCalendar + QByteArray(10 * 1024 * 1024, 'x'));
    }) << usual << u"календарь больше 10 МБ"_s;
    QTest::newRow("silent") << FeedServer::Answer([](const QByteArray &) { return QByteArray(); }) << 300
                            << u"сервер не ответил за 0.3 с"_s;

    // What comes with a status of 200 or 302 is not said to be that status.
    QTest::newRow("a body cut short") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("200 OK", "Content-Length: 1000\r\n", kCalendar);
    }) << usual << u"сервер оборвал передачу, календарь пришёл не целиком"_s;
    // A chunked body cut short is not told every time by Qt's HTTP, which may
    // take the connection's end for the body's: the calendar read then says
    // that it ends early.
    // 64 MB of zeros packed into 64 KB: unpacking stops once past the limit.
    QTest::newRow("a packed body that unpacks beyond the limit") << FeedServer::Answer(
        [](const QByteArray &) {
            // qCompress puts a four-byte length before the zlib stream. HTTP's "deflate" is the
            // bare zlib stream, so those four bytes are cut off.
            const QByteArray packed
                = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4); // zlib, as "deflate"
            return test::httpResponse("200 OK", "Content-Encoding: deflate\r\n", packed);
        }) << usual << u"больше 10 МБ"_s;
    QTest::newRow("a damaged packed body") << FeedServer::Answer([](const QByteArray &) {
        // The two leading bytes are gzip's signature; plain calendar text follows where the rest
        // of the gzip header belongs, so unpacking fails.
        return test::httpResponse("200 OK", "Content-Encoding: gzip\r\n", "\x1f\x8b" + kCalendar);
    }) << usual << u"сжатый календарь не распаковывается"_s;
    QTest::newRow("redirected to a file") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("302 Found", "Location: file:///etc/passwd\r\n", {});
    }) << usual << u"сервер перенаправил на «file:///etc/passwd», а это не адрес в сети"_s;
    // The message may quote 79 characters of the target, the 19 of "data:text/calendar," and 60 of
    // the letters, and then an ellipsis, instead of all 100019.
    QTest::newRow("redirected to a long data: address, quoted short")
        << FeedServer::Answer([](const QByteArray &) {
               return test::httpResponse(
                   "302 Found", "Location: data:text/calendar," + QByteArray(100000, 'A') + "\r\n", {});
           })
        << usual
        << u"сервер перенаправил на «data:text/calendar,"_s + QString(60, u'A')
            + u"…», а это не адрес в сети"_s;
    QTest::newRow("redirected nowhere") << FeedServer::Answer([](const QByteArray &) {
        return test::httpResponse("302 Found", "Content-Length: 0\r\n", {});
    }) << usual << u"сервер ответил 302 Found, но не сказал, куда перейти"_s;
}

void FeedSourceTest::refusedFeeds()
{
    QFETCH(FeedServer::Answer, answer);
    QFETCH(int, timeoutMs);
    QFETCH(QString, message);
    FeedServer server(answer);
    import::FetchLimits limits;
    limits.timeoutMs = timeoutMs;
    const QString address = server.address(u"http"_s, u"/r6"_s);
    const QString error = fetchError(address, limits);
    // Each failure has to name the address as the user gave it, here the one ending in /r6, even
    // when the trouble arose after a redirect.
    QVERIFY2(error.startsWith(u"Не удалось загрузить календарь «%1»: "_s.arg(address)), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void FeedSourceTest::drippingFeed_endsAtItsDeadline()
{
    // A byte every 20 ms: never silent long enough for the other limit.
    test::HostileServer server(
        {test::calendarHead(), [](qint64) { return QByteArray("x"); }, 1000, 20, 20000});
    import::FetchLimits limits;
    // Only the deadline for the whole fetch is shortened. At a byte every 20 ms some 15 bytes
    // arrive before it passes, far too few for the size limit to end the fetch first.
    limits.deadlineMs = 300;
    const QString error = fetchError(server.address(u"/feed.ics"_s), limits);
    QVERIFY2(error.endsWith(u"календарь не загрузился за 0.3 с."_s), qPrintable(error));
}

void FeedSourceTest::endlessBody_isNotReadFarPastTheLimit()
{
    // Chunks of 64 KB without end, sent as fast as they are taken, and the
    // thread that takes them busy for a while once they come: Qt's network
    // thread must not read on for it, neither meanwhile nor after the fetch
    // let go past 10 MB.
    const QByteArray chunks = QByteArray("10000\r\n" + QByteArray(65536, 'x') + "\r\n").repeated(64);
    test::HostileServer server({test::calendarHead("Transfer-Encoding: chunked\r\n"),
        [chunks](qint64) { return chunks; }, 1024, 0, 20000});
    import::FeedFetch fetch;
    QString error;
    bool ended = false;
    // The flag is set after the message, and the wait below is on the flag, so the message is
    // complete when it is checked.
    connect(&fetch, &import::FeedFetch::finished, this, [&](const QByteArray &, const QString &e) {
        error = e;
        ended = true;
    });
    // Started asynchronously, unlike readSource in the other tests, so that this thread can stop
    // handling events halfway through.
    fetch.start(QUrl(server.address(u"/feed.ics"_s)));
    // Waits with the event loop running, which the connection needs to get going. The sleep must
    // come after data has begun to flow, or it would hold up nothing.
    QTRY_VERIFY(server.bytesSent() > 0);
    // Blocks this thread without running its event loop, so whatever arrives meanwhile stays
    // untaken.
    QThread::msleep(300);
    QTRY_VERIFY(ended);
    QVERIFY2(error.endsWith(u"календарь больше 10 МБ."_s), qPrintable(error));
    // What the client took: the limit, what Qt reads ahead and the system's socket buffers.
    QVERIFY2(server.bytesSent() < qint64(48) * 1024 * 1024, qPrintable(QString::number(server.bytesSent())));
}

void FeedSourceTest::webcalIsReadOverTls()
{
    FeedServer server([](const QByteArray &) { return test::httpResponse("200 OK", {}, kCalendar); }, &m_tls);
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration before = trusting;
    trusting.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The default configuration belongs to the whole process. The guard puts it back even when the
    // comparison below fails and returns early; otherwise the next test would find the certificate
    // trusted.
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
    QCOMPARE(import::readSource(server.address(u"webcal"_s, u"/feed.ics"_s)), kCalendar);
}

void FeedSourceTest::untrustedCertificateIsAnError()
{
    // The same certificate as in the test above, but not added to the client's authorities, so the
    // handshake has to fail.
    FeedServer server([](const QByteArray &) { return test::httpResponse("200 OK", {}, kCalendar); }, &m_tls);
    const QString error = fetchError(server.address(u"https"_s, u"/feed.ics"_s));
    QVERIFY2(error.contains(u"сертификат сервера не заслуживает доверия"_s), qPrintable(error));
}

void FeedSourceTest::files()
{
    QTemporaryDir dir;
    const QString ics = dir.filePath(u"group.ics"_s);
    QFile file(ics);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kCalendar);
    file.close();
    // The file is written without text mode, so its CRLF line ends must come back byte for byte.
    QCOMPARE(import::readSource(ics), kCalendar);

    QVERIFY(fetchError(dir.filePath(u"none.ics"_s)).startsWith(u"Не удалось прочитать календарь «"_s));
    // A directory exists but cannot be read as a calendar; it has to give the same kind of message
    // as a missing file.
    QVERIFY(fetchError(dir.path()).startsWith(u"Не удалось прочитать календарь «"_s));
    // Grows the calendar to one byte over 10 MB, the smallest size that is refused.
    QVERIFY(file.resize(10 * 1024 * 1024 + 1));
    QVERIFY2(fetchError(ics).endsWith(u"файл больше 10 МБ"_s), qPrintable(fetchError(ics)));
}

// No windows are needed, but sockets and QTRY_VERIFY need an event loop, which the core
// application provides.
QTEST_GUILESS_MAIN(FeedSourceTest)
#include "tst_feedsource.moc"
