// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/feedserver.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {

QByteArray httpResponse(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

FeedServer::FeedServer(Answer answer, const QSslConfiguration *tls)
    : m_answer(std::move(answer))
{
    if (tls) {
        auto *server = new QSslServer;
        server->setSslConfiguration(*tls);
        m_server.reset(server);
    } else {
        m_server.reset(new QTcpServer);
    }
    // Connected before listen(), so no connection arrives unheard. The loop empties the queue, as
    // several connections may be waiting by the time the slot runs.
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    m_server->listen(QHostAddress::LocalHost);
}

FeedServer::~FeedServer() = default;

QString FeedServer::address(const QString &scheme, const QString &path) const
{
    return u"%1://127.0.0.1:%2%3"_s.arg(scheme).arg(m_server->serverPort()).arg(path);
}

void FeedServer::serve(QTcpSocket *socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // A request may arrive in pieces, so they are gathered for each socket until the blank
        // line that ends the headers; a body is not waited for.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line is the path: "GET /a.ics HTTP/1.1" gives "/a.ics".
        // It is taken before the entry is removed, since request refers into the hash.
        const QByteArray answer = m_answer(request.split(' ').value(1));
        m_requests.remove(socket);
        if (answer.isEmpty())
            return;
        socket->write(answer);
        // Closes once the written bytes have gone out; the disconnected signal then deletes the
        // socket.
        socket->disconnectFromHost();
    });
}

} // namespace zlv::test
