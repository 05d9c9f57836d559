// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/feedsource.h"

#include "importer/calendarimport.h"
#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QTimer>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {
namespace {

// Also the unit in which the body piles up outside m_body: the size checks of FeedFetch count only
// what has been read from the reply, so up to this much can wait there uncounted.
constexpr qint64 ReadAheadBytes = qint64(1024) * 1024;
constexpr qsizetype MaxQuoted = 80; // characters of an address the server gave

// Three significant digits, so fractions survive: 30000 gives "30" and 1500 gives "1.5". From 1000
// seconds on the format turns to an exponent ("1e+03").
QString seconds(int ms)
{
    return QString::number(ms / 1000.0, 'g', 3);
}

// Whole units only, rounded down by the integer division: 10485760 bytes give "10", and a limit
// below 1048576 bytes would read "0".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (qint64(1024) * 1024));
}

// A text of exactly 80 characters stays whole; one of 81 keeps its first 79 plus "…", so the
// quoted part never exceeds MaxQuoted.
QString quoted(const QString &text)
{
    return u"«"_s + (text.size() > MaxQuoted ? text.left(MaxQuoted - 1) + u'…' : text) + u"»"_s;
}

// Why a reply that ended with an error brought no calendar, in the user's
// words. The status line is the reason only for a status that is an error
// itself: a body cut short or a refused redirect also come with one.
QString failureOf(const QNetworkReply &reply, const FetchLimits &limits)
{
    // 0 when no status line arrived, which RemoteHostClosedError below uses to tell a broken
    // transfer from a server that never answered.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString statusLine = u"%1 %2"_s.arg(
        QString::number(status), reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (status >= 400)
        return u"сервер ответил "_s + statusLine;
    // A redirect that was not followed ends here. A relative Location such as "/new.ics" has an
    // empty scheme and passes the check, as do http and https; the reason is then taken from the
    // error below, such as too many redirects.
    if (status >= 300) {
        const QString location = QString::fromLatin1(reply.rawHeader("Location")).trimmed();
        if (location.isEmpty())
            return u"сервер ответил %1, но не сказал, куда перейти"_s.arg(statusLine);
        const QString scheme = QUrl(location).scheme().toLower();
        if (!scheme.isEmpty() && scheme != u"http"_s && scheme != u"https"_s)
            return u"сервер перенаправил на %1, а это не адрес в сети"_s.arg(quoted(location));
    }
    switch (reply.error()) {
    case QNetworkReply::RemoteHostClosedError:
        return status != 0 ? u"сервер оборвал передачу, календарь пришёл не целиком"_s
                           : u"сервер закрыл соединение, не ответив"_s;
    case QNetworkReply::ConnectionRefusedError:
        return u"сервер не принимает соединения"_s;
    case QNetworkReply::HostNotFoundError:
        return u"сервер %1 не найден"_s.arg(quoted(reply.url().host()));
    case QNetworkReply::TooManyRedirectsError:
        return u"больше %1 перенаправлений"_s.arg(limits.redirects);
    case QNetworkReply::InsecureRedirectError:
        return u"сервер перенаправил с защищённого адреса на незащищённый"_s;
    case QNetworkReply::UnknownContentError:
        // Qt's own check stops a body that unpacks to many times its size
        // once it passes the limit, and says no more than a damaged one.
        if (!reply.rawHeader("Content-Encoding").isEmpty())
            return u"сжатый календарь не распаковывается: он повреждён или после распаковки больше %1 МБ"_s
                .arg(megabytes(limits.bytes));
        break;
    case QNetworkReply::ProtocolFailure:
        return u"сервер ответил не по протоколу HTTP"_s;
    default:
        break;
    }
    return u"ошибка сети (%1)"_s.arg(reply.errorString());
}

} // namespace

// The timers are connected once, here, but their lambdas read m_limits when they fire, so the
// message names the limits of the latest start().
FeedFetch::FeedFetch(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
    , m_deadline(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this,
        [this] { fail(u"сервер не ответил за %1 с"_s.arg(seconds(m_limits.timeoutMs))); });
    // A server that sends a byte now and then never lets the other timer
    // run out.
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
        [this] { fail(u"календарь не загрузился за %1 с"_s.arg(seconds(m_limits.deadlineMs))); });
}

FeedFetch::~FeedFetch()
{
    // Disconnecting must come first: abort() emits finished at once, which would run done() and
    // emit signals from an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void FeedFetch::start(const QUrl &url, const FetchLimits &limits)
{
    m_url = url;
    m_limits = limits;
    m_body.clear();
    m_failure.clear();
    m_certificateErrors.clear();
    if (!url.isValid() || url.host().isEmpty()) {
        // Put off until the event loop runs: fetchFeed() enters its loop only after start()
        // returns, so a finished emitted here directly would call quit() too early and the loop
        // would then wait forever.
        QTimer::singleShot(0, this, [this] { fail(u"это не адрес"_s); });
        return;
    }
    QNetworkRequest request(url);
    // Allows http to https but not https to http; the latter ends as InsecureRedirectError, which
    // failureOf() puts into words.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.redirects);
    // Qt refuses a body that unpacks to many times its size only past this.
    request.setDecompressedSafetyCheckThreshold(limits.bytes);
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    m_reply = m_network->get(request);
    // Qt's network thread reads no further ahead than this, so a body that
    // never ends cannot fill the memory before the size limit stops it.
    m_reply->setReadBufferSize(ReadAheadBytes);
    m_timer->start(limits.timeoutMs);
    m_deadline->start(limits.deadlineMs);
    // These texts are only collected here; done() joins them into the message when the handshake
    // fails.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Never ignored: the reply fails with them.
        for (const QSslError &error : errors)
            m_certificateErrors << error.errorString();
    });
    // Each redirect gives the next server the full timeout again, while m_deadline keeps running
    // across all of them.
    connect(m_reply, &QNetworkReply::redirected, this, [this] { m_timer->start(m_limits.timeoutMs); });
    // Refuses a body by its declared length before it is downloaded. Without a Content-Length the
    // value is invalid, and the running count in readyRead decides.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.bytes)
            fail(u"календарь больше %1 МБ"_s.arg(megabytes(m_limits.bytes)));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_timer->start(m_limits.timeoutMs);
        // Reading also empties the reply's bounded buffer, without which the transfer would stall.
        // A body of exactly the limit is accepted; one byte more fails.
        m_body += m_reply->readAll();
        if (m_body.size() > m_limits.bytes)
            fail(u"календарь больше %1 МБ"_s.arg(megabytes(m_limits.bytes)));
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FeedFetch::progress);
    connect(m_reply, &QNetworkReply::finished, this, &FeedFetch::done);
}

void FeedFetch::abort()
{
    fail(u"загрузка прервана"_s);
}

// The first reason wins, because aborting brings an error of its own. With a reply present, done()
// reports the failure; only without one does this method emit finished itself, so a failure is not
// reported twice.
void FeedFetch::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    if (m_reply && m_reply->isRunning()) {
        m_reply->abort(); // finished follows, and with it done()
        return;
    }
    if (!m_reply)
        emit finished(
            {}, u"Не удалось загрузить календарь «%1»: %2."_s.arg(m_url.toDisplayString(), m_failure));
}

void FeedFetch::done()
{
    // Both timers stop before m_reply is cleared: one firing later would find no reply in fail()
    // and emit finished a second time.
    m_timer->stop();
    m_deadline->stop();
    QNetworkReply *reply = m_reply;
    m_reply.clear();
    // Deleted later because this slot runs inside the reply's own finished signal.
    reply->deleteLater();
    // A reason set by fail() skips the reply's error, which after an abort would only say that the
    // operation was cancelled.
    if (m_failure.isEmpty()) {
        switch (reply->error()) {
        case QNetworkReply::NoError:
            // Takes bytes that no readyRead has delivered yet, hence the second size check.
            m_body += reply->readAll();
            if (m_body.size() > m_limits.bytes) {
                m_failure = u"календарь больше %1 МБ"_s.arg(megabytes(m_limits.bytes));
                break;
            }
            qCDebug(importLog) << "fetched" << m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                               << m_body.size() << "bytes";
            emit finished(m_body, QString());
            return;
        case QNetworkReply::SslHandshakeFailedError:
            m_failure = m_certificateErrors.isEmpty()
                ? u"не удалось установить защищённое соединение (%1)"_s.arg(reply->errorString())
                : u"сертификат сервера не заслуживает доверия (%1)"_s.arg(m_certificateErrors.join(u"; "_s));
            break;
        default:
            m_failure = failureOf(*reply, m_limits);
        }
    }
    // A partial body is dropped, so finished carries either a body or an error text, not both.
    m_body.clear();
    qCDebug(importLog) << "fetch failed" << m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                       << m_failure;
    emit finished({}, u"Не удалось загрузить календарь «%1»: %2."_s.arg(m_url.toDisplayString(), m_failure));
}

// Turns the signals of FeedFetch into a plain call: a nested event loop runs until finished, so
// other events of this thread are handled meanwhile. An empty error text means success, even when
// the body is empty.
QByteArray fetchFeed(const QUrl &url, const FetchLimits &limits)
{
    FeedFetch fetch;
    QEventLoop loop;
    QByteArray body;
    QString error;
    QObject::connect(&fetch, &FeedFetch::finished, &loop, [&](const QByteArray &b, const QString &e) {
        body = b;
        error = e;
        loop.quit();
    });
    fetch.start(url, limits);
    loop.exec();
    if (!error.isEmpty())
        throw UserError(error);
    return body;
}

// Supplies fetchFeed as the reader for the overload that takes one.
QByteArray readSource(const QString &source, const FetchLimits &limits)
{
    return readSource(source, fetchFeed, limits);
}

} // namespace zlv::import
