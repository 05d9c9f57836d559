// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/feedsource.h"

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

// Downloads one calendar over HTTP without blocking and reports the body or an error text through
// the finished signal. A failure noticed on the way (silence, excess size, a caller's abort) is
// recorded first and then aborts the reply, whose own finished signal leads to done(), where the
// outcome is reported. fetchFeed wraps this in a local event loop for callers that want to wait.
FeedFetch::FeedFetch(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this,
        [this] { fail(u"сервер не ответил за %1 с"_s.arg(m_limits.timeoutMs / 1000.0, 0, 'g', 3)); });
}

FeedFetch::~FeedFetch()
{
    // Disconnected first, because abort() makes the reply emit finished, which would run done() on
    // an object being destroyed.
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
        // Deferred to the event loop so that finished comes after start() has returned. Emitted at
        // once, it would call quit() before fetchFeed's loop runs, and exec() would then wait
        // forever.
        QTimer::singleShot(0, this, [this] { fail(u"это не адрес"_s); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.redirects);
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    m_reply = m_network->get(request);
    m_timer->start(limits.timeoutMs);
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Never ignored: the reply fails with them.
        for (const QSslError &error : errors)
            m_certificateErrors << error.errorString();
    });
    // Redirects and arriving data restart the timer, so it limits silence and not the whole
    // download.
    connect(m_reply, &QNetworkReply::redirected, this, [this] { m_timer->start(m_limits.timeoutMs); });
    // A declared length over the limit ends the download early; the count in readyRead covers
    // replies that declare none.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.bytes)
            fail(u"календарь больше %1 МБ"_s.arg(m_limits.bytes / (qint64(1024) * 1024)));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_timer->start(m_limits.timeoutMs);
        m_body += m_reply->readAll();
        if (m_body.size() > m_limits.bytes)
            fail(u"календарь больше %1 МБ"_s.arg(m_limits.bytes / (qint64(1024) * 1024)));
    });
    connect(m_reply, &QNetworkReply::finished, this, &FeedFetch::done);
}

void FeedFetch::abort()
{
    fail(u"загрузка прервана"_s);
}

void FeedFetch::fail(const QString &why)
{
    // The first reason wins: a later call cannot replace it.
    if (m_failure.isEmpty())
        m_failure = why;
    if (m_reply && m_reply->isRunning()) {
        m_reply->abort(); // finished follows, and with it done()
        return;
    }
    // Without a reply no finished signal will follow to run done(), so the result is emitted here,
    // as for an unusable address.
    if (!m_reply)
        emit finished(
            {}, u"Не удалось загрузить календарь «%1»: %2."_s.arg(m_url.toDisplayString(), m_failure));
}

void FeedFetch::done()
{
    m_timer->stop();
    QNetworkReply *reply = m_reply;
    // Cleared before anything is emitted, so a fail() from here on finds no reply to abort.
    // Deletion is deferred because this runs inside the reply's own signal.
    m_reply.clear();
    reply->deleteLater();
    // A recorded reason skips the switch, which would otherwise report the cancellation that
    // abort() caused.
    if (m_failure.isEmpty()) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        switch (reply->error()) {
        case QNetworkReply::NoError:
            // Takes what is still buffered, hence the second size check.
            m_body += reply->readAll();
            if (m_body.size() > m_limits.bytes) {
                m_failure = u"календарь больше %1 МБ"_s.arg(m_limits.bytes / (qint64(1024) * 1024));
                break;
            }
            emit finished(m_body, QString());
            return;
        case QNetworkReply::TooManyRedirectsError:
            m_failure = u"больше %1 перенаправлений"_s.arg(m_limits.redirects);
            break;
        case QNetworkReply::InsecureRedirectError:
            m_failure = u"сервер перенаправил с защищённого адреса на незащищённый"_s;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            m_failure = m_certificateErrors.isEmpty()
                ? u"не удалось установить защищённое соединение (%1)"_s.arg(reply->errorString())
                : u"сертификат сервера не заслуживает доверия (%1)"_s.arg(m_certificateErrors.join(u"; "_s));
            break;
        default:
            // Status 0 means that no HTTP response came, for example when the host was not found;
            // the library's own text is used then.
            m_failure = status != 0 ? u"сервер ответил %1 %2"_s.arg(QString::number(status),
                            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                                    : reply->errorString();
        }
    }
    m_body.clear();
    emit finished({}, u"Не удалось загрузить календарь «%1»: %2."_s.arg(m_url.toDisplayString(), m_failure));
}

QByteArray fetchFeed(const QUrl &url, const FetchLimits &limits)
{
    FeedFetch fetch;
    QEventLoop loop;
    QByteArray body;
    QString error;
    // Connected before start(), and the captured locals outlive the loop that fills them.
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

QByteArray readSource(const QString &source, const FetchLimits &limits)
{
    return readSource(source, fetchFeed, limits);
}

} // namespace zlv::import
