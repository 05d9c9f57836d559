// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// A request's file name ends in what it asks.
constexpr QStringView RaiseRequest = u".raise";
constexpr QStringView StartedRequest = u".started";
constexpr int AnswerMs = 3000;

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{ }

SingleInstance::~SingleInstance()
{
    // Nothing is left in the runtime folder; the lock goes last.
    if (m_requests)
        QDir(requestsPath()).removeRecursively();
}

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

QString SingleInstance::requestsPath() const
{
    return lockPath().chopped(5) + u".requests"_s;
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
        if (tellRunningCopy(raise, deadline))
            return Start::HandedOver;
        // The holder hangs, or it ended before taking the request.
        if (deadline.hasExpired())
            return Start::First;
        QThread::msleep(50);
    }
}

void SingleInstance::listen()
{
    const QString folder = requestsPath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Another user's folder by that name is never taken at its word.
    if (QFileInfo(folder).ownerId() != getuid())
        return;
    m_requests = new QFileSystemWatcher(this);
    connect(m_requests, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::takeRequests);
    m_requests->addPath(folder);
    // Requests left while this copy was starting are taken once its event
    // loop runs, when whoever listens to raiseRequested is connected.
    QMetaObject::invokeMethod(this, &SingleInstance::takeRequests, Qt::QueuedConnection);
}

void SingleInstance::takeRequests()
{
    const QDir folder(requestsPath());
    bool raise = false;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        raise = raise || name.endsWith(RaiseRequest);
        QFile::remove(folder.filePath(name));
    }
    if (raise)
        emit raiseRequested();
}

bool SingleInstance::tellRunningCopy(bool raise, const QDeadlineTimer &deadline) const
{
    static int sent = 0;
    QFile request(QDir(requestsPath())
                      .filePath(QString::number(QCoreApplication::applicationPid()) + u'-'
                          + QString::number(++sent) + (raise ? RaiseRequest : StartedRequest)));
    if (!request.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false; // no folder yet: the holder is still starting
    request.close();
    while (request.exists()) {
        if (deadline.hasExpired()) {
            request.remove();
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

} // namespace zlv
