// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr QByteArrayView RaiseRequest = "raise\n";
constexpr int AnswerMs = 3000;

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    const QByteArray place = QByteArray::number(getuid()) + '/'
        + QDir(QCoreApplication::applicationDirPath()).canonicalPath().toUtf8();
    return u"zelovarika-"_s
        + QString::fromLatin1(QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex().left(16));
}

QString SingleInstance::lockPath() const
{
    // The runtime folder is the user's own; the temporary folder stands in
    // where there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(m_key + u".lock"_s);
}

SingleInstance::Start SingleInstance::claim(bool raise)
{
    const QDeadlineTimer deadline(AnswerMs);
    while (true) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // A running copy may hold the lock for weeks; only a lock whose
        // process is gone is stale.
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(0)) {
            listen();
            return Start::First;
        }
        m_lock.reset();
        if (tellRunningCopy(raise))
            return Start::HandedOver;
        // The holder is starting up and not listening yet, or it hangs.
        if (deadline.hasExpired())
            return Start::First;
        QThread::msleep(50);
    }
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // With the lock held, a socket by that name is a crashed copy's.
    QLocalServer::removeServer(m_key);
    if (!m_server->listen(m_key))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine())
                    if (socket->readLine() == RaiseRequest)
                        emit raiseRequested();
            });
        }
    });
    return true;
}

bool SingleInstance::tellRunningCopy(bool raise) const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(500))
        return false;
    if (raise) {
        socket.write(RaiseRequest.data(), RaiseRequest.size());
        if (!socket.waitForBytesWritten(1000))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

} // namespace zlv
