// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace zlv::test {

// An HTTP reply: status line, headers ending in CR LF each, and the body; the
// connection closes after it.
QByteArray httpResponse(const QByteArray &status, const QByteArray &headers, const QByteArray &body);

// Serves calendars on 127.0.0.1, plain or over TLS, answering each request by
// its path; an empty answer keeps the connection open and says nothing.
class FeedServer
{
public:
    using Answer = std::function<QByteArray(const QByteArray &path)>;

    explicit FeedServer(Answer answer, const QSslConfiguration *tls = nullptr);
    ~FeedServer();

    QString address(const QString &scheme, const QString &path) const;

private:
    void serve(QTcpSocket *socket);

    Answer m_answer;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

} // namespace zlv::test
