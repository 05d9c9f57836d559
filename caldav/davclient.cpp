// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/davclient.h"

#include "caldav/davaddress.h"
#include "caldav/trust.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

// Sends CalDAV requests and hands each outcome to a callback as a DavReply, which problemText()
// puts into words for the user. The verb methods count a request, choose its headers and call
// send(), which applies the limits, gathers the body and builds the answer. Credentials have to be
// set first, and mayAnswer() ties them to one server. A request starts without the password and is
// repeated with it after a 401; a server that asks for Basic alone is remembered on the network
// manager, so later requests there carry it from the start.
Q_LOGGING_CATEGORY(syncLog, "zelovarika.sync", QtWarningMsg)
namespace {

// Dynamic properties on the reply, so that this state belongs to one request and ends with it.
constexpr const char *AuthTried = "zlvAuthTried";
constexpr const char *AnswerChallenge = "zlvAnswerChallenge";
constexpr const char *OverDeadline = "zlvOverDeadline";
constexpr const char *TooLarge = "zlvTooLarge";
// What Qt keeps of an answer before the program reads it.
constexpr qint64 ReadBuffer = qint64(1024) * 1024;
// On the network manager: the servers that asked for the password by Basic.
constexpr const char *BasicServers = "zlvBasicServers";

// A challenge for Basic alone: with any other scheme beside it, the manager
// picks the stronger one.
bool asksForBasicOnly(const QByteArray &challenge)
{
    // The whole header is searched, so Basic realm="x", Digest realm="x" is refused. A realm that
    // merely contains the word digest is refused too, which only leaves the answer to the manager.
    const QByteArray scheme = challenge.trimmed().toLower();
    return (scheme == "basic" || scheme.startsWith("basic ")) && !scheme.contains("digest")
        && !scheme.contains("ntlm") && !scheme.contains("negotiate");
}

QString certificateText(const QList<QSslError> &errors)
{
    QStringList reasons;
    QSslCertificate certificate;
    for (const QSslError &error : errors) {
        reasons << error.errorString();
        // Only the first certificate that an error carries is described, while the reasons of all
        // the errors are joined.
        if (certificate.isNull())
            certificate = error.certificate();
    }
    QString text = reasons.join(u"; "_s);
    // One arg() call with all four texts: a %1 inside a certificate's name is then not taken for a
    // placeholder.
    if (!certificate.isNull())
        text += u". Сертификат: «%1», выдан «%2», действует до %3, отпечаток SHA-256 %4"_s.arg(
            certificate.subjectInfo(QSslCertificate::CommonName).join(u", "_s),
            certificate.issuerInfo(QSslCertificate::CommonName).join(u", "_s),
            certificate.expiryDate().toString(u"dd.MM.yyyy"_s),
            QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':')));
    return text;
}

} // namespace

QString problemText(const DavReply &reply)
{
    const QString address = shownAddress(reply.url);
    // The flags come before the status, because send() sets the status to 0 for a request cut
    // short, and that would read as a failed connection.
    if (reply.cancelled)
        return u"Синхронизация отменена."_s;
    if (!reply.sslErrors.isEmpty())
        return u"Система не доверяет сертификату сервера «%1»: %2. Соединение не установлено; если "
               u"сертификат ваш, укажите файл его центра сертификации в окне «Синхронизация с "
               u"календарём…» (или в переменной SSL_CERT_FILE) либо добавьте его в доверенные "
               u"сертификаты системы."_s.arg(reply.url.host(), certificateText(reply.sslErrors));
    // Three significant digits: a limit of 1572864 bytes is shown as 1.5.
    if (reply.tooLarge)
        return u"Ответ сервера «%1» длиннее %2 МБ; он прерван, синхронизация не выполнена. Проверьте адрес "
               u"календаря."_s.arg(reply.url.host())
                   .arg(double(reply.limitBytes) / (1024 * 1024), 0, 'g', 3);
    if (reply.overDeadline)
        return u"Сервер «%1» не передал ответ целиком за %2 с; запрос прерван. Попробуйте позже."_s
            .arg(reply.url.host())
            .arg(double(reply.limitMs) / 1000, 0, 'g', 3);
    if (reply.timedOut)
        return u"Сервер «%1» не ответил за %2 с. Проверьте подключение к сети и попробуйте ещё раз."_s
            .arg(reply.url.host())
            .arg(double(reply.limitMs) / 1000, 0, 'g', 3);
    switch (reply.status) {
    case 0:
        return u"Не удалось связаться с сервером по адресу «%1»: %2. Проверьте адрес и подключение к сети."_s
            .arg(address, reply.errorText);
    case 401:
        return u"Сервер не принял имя пользователя или пароль (ответ 401). Проверьте их в окне "
               u"«Синхронизация с календарём…»."_s;
    case 403:
        return u"Сервер отказал в доступе к «%1» (ответ 403). Проверьте имя пользователя, пароль и "
               u"права на этот календарь."_s.arg(address);
    case 404:
        return u"По адресу «%1» ничего нет (ответ 404). Проверьте адрес календаря."_s.arg(address);
    case 405:
    case 501:
        return u"По адресу «%1» нет календаря CalDAV (ответ %2). Укажите адрес календаря или сервера."_s
            .arg(address)
            .arg(reply.status);
    case 409:
        return u"Сервер не принял событие «%1» (ответ 409, конфликт): календарь не принимает такие "
               u"события или на сервере уже есть событие с тем же идентификатором. Выберите другой "
               u"календарь."_s.arg(address);
    case 412:
        return u"Событие «%1» изменилось на сервере во время синхронизации, и повторить запись не "
               u"удалось (ответ 412). Запустите синхронизацию ещё раз."_s.arg(address);
    default:
        break;
    }
    // 501 never gets here, as it is answered above together with 405.
    if (reply.status >= 500)
        return u"Ошибка на сервере (ответ %1). Попробуйте позже; если не пройдёт, сообщите "
               u"администратору сервера."_s.arg(reply.status);
    return u"Сервер ответил %1 на запрос к «%2». Проверьте адрес календаря."_s.arg(reply.status).arg(address);
}

DavClient::DavClient(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
    // The manager emits this for the requests of whoever uses it, so authenticate() has to pick
    // out its own.
    connect(&m_network, &QNetworkAccessManager::authenticationRequired, this, &DavClient::authenticate);
}

DavClient::~DavClient()
{
    abortAll();
}

void DavClient::setCredentials(const QUrl &server, const QString &user, const QString &password)
{
    // Only the origin is kept, so the password serves any path on that server but no other host,
    // scheme or port.
    m_origin = originOf(server);
    m_user = user;
    m_password = password;
}

QString DavClient::useTarget(const SyncTarget &target)
{
    setCredentials(target.calendar, target.user, target.password);
    // Refused before the certificates are looked at, so m_trust stays as it was. A caller must not
    // send anything after getting this text.
    if (target.calendar.scheme() == u"http"_s && !target.plainHttpAllowed)
        return u"Адрес «%1» не защищён (http://): пароль и расписание пошли бы по сети открытым текстом. "
               u"Укажите адрес https:// или явно разрешите незащищённое соединение."_s.arg(
                   shownAddress(target.calendar));
    const Trust trust = trustedServers(target.caFile);
    m_trust = trust.configuration;
    return trust.problem;
}

bool DavClient::mayAnswer(const QUrl &url) const
{
    // An empty user name means no credentials: a 401 then goes to the caller without a second
    // attempt.
    return !m_user.isEmpty() && originOf(url) == m_origin;
}

void DavClient::authenticate(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // Once per request: a second question means the name or password is wrong.
    if (!m_replies.contains(reply) || !reply->property(AnswerChallenge).toBool()
        || reply->property(AuthTried).toBool() || !mayAnswer(reply->url()))
        return;
    reply->setProperty(AuthTried, true);
    authenticator->setUser(m_user);
    authenticator->setPassword(m_password);
}

void DavClient::propfind(const QUrl &url, int depth, const QList<PropName> &props, Done done)
{
    ++m_counts.propfind;
    send("PROPFIND", url, propfindBody(props), {{"Depth", QByteArray::number(depth)}}, std::move(done));
}

void DavClient::report(const QUrl &url, const QByteArray &body, Done done)
{
    ++m_counts.report;
    send("REPORT", url, body, {{"Depth", "1"}}, std::move(done));
}

void DavClient::get(const QUrl &url, Done done)
{
    ++m_counts.get;
    send("GET", url, {}, {}, std::move(done));
}

void DavClient::put(const QUrl &url, const QByteArray &calendarObject, const QByteArray &etag, Done done)
{
    ++m_counts.put;
    // An empty ETag means the event must be new: the server is to refuse the write if anything
    // exists at the address. Otherwise only the version with that ETag is replaced, and a mismatch
    // is answered with 412.
    const std::pair<QByteArray, QByteArray> condition = etag.isEmpty()
        ? std::pair<QByteArray, QByteArray> {"If-None-Match", "*"}
        : std::pair<QByteArray, QByteArray> {"If-Match", etag};
    send("PUT", url, calendarObject, {condition}, std::move(done));
}

void DavClient::remove(const QUrl &url, const QByteArray &etag, Done done)
{
    ++m_counts.remove;
    // Deletes only the version with this ETag. Unlike in put(), an empty one is not turned into
    // another condition, so the caller has to pass the ETag it was given.
    send("DELETE", url, {}, {{"If-Match", etag}}, std::move(done));
}

void DavClient::mkcalendar(const QUrl &url, const QByteArray &body, Done done)
{
    ++m_counts.mkcalendar;
    send("MKCALENDAR", url, body, {}, std::move(done));
}

void DavClient::abortAll()
{
    // Tells the finished handler that these aborts were asked for: they are reported as cancelled,
    // not as timed out, and a 401 is not tried again.
    m_aborting = true;
    // A copy, since abort() emits finished at once and its handler takes the reply out of
    // m_replies during the loop.
    const QList<QPointer<QNetworkReply>> replies = m_replies;
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
    m_aborting = false;
}

bool DavClient::takesBasic(const QUrl &url) const
{
    // Kept on the manager and not in this object, so another client on the same manager knows the
    // server too.
    return m_network.property(BasicServers).toStringList().contains(originOf(url));
}

void DavClient::rememberBasic(const QUrl &url)
{
    QStringList servers = m_network.property(BasicServers).toStringList();
    servers.append(originOf(url));
    m_network.setProperty(BasicServers, servers);
}

void DavClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const Headers &headers,
    Done done, Attempt attempt)
{
    QNetworkRequest request(url);
    // Limits the time without any data moving; the deadline timer below limits the request as a
    // whole.
    request.setTransferTimeout(m_limits.idleMs);
    if (m_trust)
        request.setSslConfiguration(*m_trust);
    // A redirect is not followed but handed back with its target in location, so neither a write
    // nor the password goes to an address the caller has not chosen.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // ETags and bodies must be the server's present ones, since writes are made conditional on
    // them.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (verb == "PUT")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/calendar; charset=utf-8"));
    else if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/xml; charset=utf-8"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    const bool withPassword = mayAnswer(url) && takesBasic(url);
    if (withPassword)
        request.setRawHeader("Authorization", "Basic " + (m_user + u':' + m_password).toUtf8().toBase64());

    QNetworkReply *reply = body.isEmpty() && verb == "GET" ? m_network.get(request)
                                                           : m_network.sendCustomRequest(request, verb, body);
    m_replies.append(reply);
    reply->setReadBufferSize(ReadBuffer);
    // False on a first attempt, so its 401 reaches the finished handler, which decides how to
    // repeat it. With the header already set there is nothing more to offer, and authenticate()
    // stays silent.
    reply->setProperty(AnswerChallenge, attempt == Attempt::Again && !withPassword);
    auto sslErrors = std::make_shared<QList<QSslError>>();
    connect(reply, &QNetworkReply::sslErrors, this, [sslErrors](const QList<QSslError> &errors) {
        // Never ignored: the request fails with them.
        *sslErrors << errors;
    });
    // The answer read as it comes, and cut off past its limit, so that an
    // endless one takes no more memory than the limit.
    auto received = std::make_shared<QByteArray>();
    const qint64 limit = m_limits.replyBytes;
    const auto cutOff = [reply] {
        reply->setProperty(TooLarge, true);
        reply->abort();
    };
    // A declared length past the limit ends the request before the body is read. Without the
    // header the value is 0, and the count in readyRead decides.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, limit, cutOff] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit)
            cutOff();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, received, limit, cutOff] {
        // One byte past the limit is enough to tell: with a limit of 10, at most 11 bytes are
        // gathered, and the eleventh cuts the answer off.
        received->append(reply->read(limit + 1 - received->size()));
        if (received->size() > limit)
            cutOff();
    });
    // A child of the reply, so it goes with it. A repeated request gets a new timer and the full
    // time again.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty(OverDeadline, true);
        reply->abort();
    });
    deadline->start(m_limits.wholeMs);
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, sslErrors, received, verb, body, headers, withPassword, attempt,
            done = std::move(done)] {
            // Taken off the list before done runs, so that an abortAll() from the callback does
            // not touch a finished reply.
            m_replies.removeAll(reply);
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool tooLarge = reply->property(TooLarge).toBool();
            const bool overDeadline = reply->property(OverDeadline).toBool();
            // Only a first attempt without the password is repeated, so a wrong password ends as a
            // 401 and not in a loop.
            if (status == 401 && attempt == Attempt::First && !withPassword && mayAnswer(reply->url())
                && !m_aborting && !tooLarge && !overDeadline) {
                if (asksForBasicOnly(reply->rawHeader("WWW-Authenticate")))
                    rememberBasic(reply->url());
                // The caller sees one request: the repeat is not counted, and neither
                // requestFinished nor done is called for the first answer.
                return send(verb, reply->url(), body, headers, done, Attempt::Again);
            }
            DavReply answer;
            answer.url = reply->url();
            answer.status = status;
            // Fetches what arrived after the last readyRead, under the same limit. An aborted
            // reply may be closed already and is not read.
            if (!tooLarge && reply->isOpen())
                received->append(reply->read(m_limits.replyBytes + 1 - received->size()));
            answer.tooLarge = tooLarge || received->size() > m_limits.replyBytes;
            if (!answer.tooLarge)
                answer.body = std::move(*received);
            answer.etag = reply->rawHeader("ETag");
            // May be relative, as the server sent it, and then has to be resolved against url.
            answer.location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            answer.error = reply->error();
            answer.errorText = reply->errorString();
            // Never the password: the address without its user part, the status and the size.
            qCDebug(syncLog) << verb.constData() << reply->url().toDisplayString(QUrl::RemoveUserInfo)
                             << status << answer.body.size() << "bytes"
                             << (answer.error ? answer.errorText : QString());
            answer.sslErrors = *sslErrors;
            const bool aborted = reply->error() == QNetworkReply::OperationCanceledError;
            answer.overDeadline = overDeadline && !answer.tooLarge;
            // An abort has several sources, told apart here: the size limit comes first, then the
            // deadline, then abortAll(). One that none of them began is the idle limit, reported
            // as timedOut.
            answer.cancelled = aborted && m_aborting && !answer.tooLarge && !answer.overDeadline;
            answer.timedOut = !answer.tooLarge && !answer.overDeadline
                && (reply->error() == QNetworkReply::TimeoutError || (aborted && !m_aborting));
            answer.limitMs = answer.overDeadline ? m_limits.wholeMs : m_limits.idleMs;
            answer.limitBytes = m_limits.replyBytes;
            // The server may have sent 200 before the answer was cut short; with 0 no caller takes
            // a partial answer for a success.
            if (answer.cancelled || answer.timedOut || answer.overDeadline || answer.tooLarge)
                answer.status = 0;
            emit requestFinished();
            // Comes last, when the reply is off the list and the answer complete, so the callback
            // can send the next request from here.
            done(answer);
        });
}

} // namespace zlv::caldav
