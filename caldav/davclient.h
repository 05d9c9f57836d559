// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davxml.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QAuthenticator;

namespace zlv::caldav {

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
    bool timedOut = false;
    bool cancelled = false;

    bool succeeded() const { return status >= 200 && status < 300; }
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

    int total() const { return propfind + report + get + put + remove; }
};

// WebDAV and CalDAV requests over the program's network manager, each with
// its answer handed to a callback. Redirects and errors are the caller's;
// a certificate the system does not trust fails the request. Once a server
// has asked for the password by Basic, every later request to it carries the
// password, so that none of the manager's further connections is answered
// 401 first; other schemes are left to the manager.
class DavClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DavClient)

public:
    using Done = std::function<void(const DavReply &)>;
    static constexpr int TimeoutMs = 30000;

    explicit DavClient(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~DavClient() override;

    void setCredentials(const QString &user, const QString &password);

    void propfind(const QUrl &url, int depth, const QList<PropName> &props, Done done);
    void report(const QUrl &url, const QByteArray &body, Done done);
    void get(const QUrl &url, Done done);
    // Without an ETag only where nothing is yet (If-None-Match: *).
    void put(const QUrl &url, const QByteArray &calendarObject, const QByteArray &etag, Done done);
    void remove(const QUrl &url, const QByteArray &etag, Done done);

    // Stops every request on its way; their callbacks get a cancelled reply.
    void abortAll();
    int inFlight() const { return int(m_replies.size()); }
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

    QNetworkAccessManager &m_network;
    QString m_user;
    QString m_password;
    QList<QPointer<QNetworkReply>> m_replies;
    RequestCounts m_counts;
    bool m_aborting = false;
};

} // namespace zlv::caldav
