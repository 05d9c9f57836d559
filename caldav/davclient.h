// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davxml.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QAuthenticator;

namespace zlv::caldav {

// The calendar server's requests and answers, and what the sync made of them.
Q_DECLARE_LOGGING_CATEGORY(syncLog)

// What came back from one request.
struct DavReply
{
    QUrl url;
    int status = 0; // HTTP status; 0 when none arrived
    QByteArray body;
    QByteArray etag;
    QUrl location; // of a redirect
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QList<QSslError> sslErrors;
    bool timedOut = false; // no byte for DavLimits::idleMs
    bool overDeadline = false; // not done in DavLimits::wholeMs
    bool tooLarge = false; // longer than DavLimits::replyBytes
    int limitMs = 0; // of the wait that ran out
    qint64 limitBytes = 0; // of the answer cut short
    bool cancelled = false;

    bool succeeded() const { return status >= 200 && status < 300; }
};

// An address on a calendar server and who asks there.
struct SyncTarget
{
    QUrl calendar;
    QString user;
    QString password;
    QString caFile = {}; // a certificate authority trusted besides the system's (trustedServers())
    bool plainHttpAllowed = false; // http:// sends the password and the lessons unencrypted
    bool manyRemovalsAllowed = false; // deleting most of a timetable's events (CalendarSync)
    QUrl taskList = {}; // where the homework goes as tasks when the calendar takes none
};

// Why a request failed, in Russian, with what to do about it.
QString problemText(const DavReply &reply);

// How many requests of each kind a client has sent.
struct RequestCounts
{
    int propfind = 0;
    int report = 0;
    int get = 0;
    int put = 0;
    int remove = 0;
    int mkcalendar = 0;

    int total() const { return propfind + report + get + put + remove + mkcalendar; }
};

// What one answer may take: a server that sends without end, or a byte now
// and then, is cut off.
struct DavLimits
{
    qint64 replyBytes = qint64(10) * 1024 * 1024; // a page of the listing is far less
    int idleMs = 30000; // without a byte arriving
    int wholeMs = 180000; // from the request to the end of its answer
};

// WebDAV and CalDAV requests over the program's network manager, each with
// its answer handed to a callback. Redirects and errors are the caller's;
// a certificate the system does not trust fails the request. The password
// goes to the one origin it was given for, never to another that asks. Once
// that server has asked for it by Basic, every later request to it carries
// the password, so that none of the manager's further connections is
// answered 401 first; other schemes are left to the manager.
class DavClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DavClient)

public:
    using Done = std::function<void(const DavReply &)>;
    explicit DavClient(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~DavClient() override;

    // The password is for the origin of server alone.
    void setCredentials(const QUrl &server, const QString &user, const QString &password);
    // The target's credentials and trust; why it cannot be asked at all
    // (plain http not allowed, an unreadable CA file), else empty.
    QString useTarget(const SyncTarget &target);
    void setLimits(const DavLimits &limits) { m_limits = limits; }
    // The certificate authorities trusted (trustedServers()); none set: the system's.
    void setTrust(const std::optional<QSslConfiguration> &trust) { m_trust = trust; }

    void propfind(const QUrl &url, int depth, const QList<PropName> &props, Done done);
    void report(const QUrl &url, const QByteArray &body, Done done);
    void get(const QUrl &url, Done done);
    // Without an ETag only where nothing is yet (If-None-Match: *).
    void put(const QUrl &url, const QByteArray &calendarObject, const QByteArray &etag, Done done);
    void remove(const QUrl &url, const QByteArray &etag, Done done);
    void mkcalendar(const QUrl &url, const QByteArray &body, Done done);

    // Stops every request on its way; their callbacks get a cancelled reply.
    void abortAll();
    int inFlight() const { return int(m_replies.size()); }
    QNetworkAccessManager &network() const { return m_network; }
    const RequestCounts &counts() const { return m_counts; }

signals:
    void requestFinished();

private:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    // After a challenge, sent again with the password (Basic) or for the
    // manager to answer (any other scheme).
    enum class Attempt { First, Again };

    void send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const Headers &headers,
        Done done, Attempt attempt = Attempt::First);
    void authenticate(QNetworkReply *reply, QAuthenticator *authenticator);
    bool takesBasic(const QUrl &url) const;
    void rememberBasic(const QUrl &url);
    bool mayAnswer(const QUrl &url) const;

    QNetworkAccessManager &m_network;
    QString m_origin;
    QString m_user;
    QString m_password;
    DavLimits m_limits;
    std::optional<QSslConfiguration> m_trust;
    QList<QPointer<QNetworkReply>> m_replies;
    RequestCounts m_counts;
    bool m_aborting = false;
};

} // namespace zlv::caldav
