// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDeadlineTimer;
class QFileSystemWatcher;
class QLockFile;

namespace zlv {

// One running copy of the windows per user and program folder (each copy of
// the program carries its own settings). The first start holds a lock file
// and watches a folder of requests beside it, in the user's own runtime
// folder; a later start finds the lock taken, leaves its request there (to
// come to the front, or only that it started), waits for the running copy to
// take it and ends. A lock left behind by a crash is taken over. Qt Core
// alone: the window's first frame loads no network library for it.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // key tells copies apart: defaultKey() for the program.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's name and the program's folder, as a socket name.
    static QString defaultKey();

    enum class Start { First, HandedOver };
    // First: this start holds the lock and listens. HandedOver: a running copy
    // holds it and was told (raise: to come to the front; else nothing).
    // A running copy that does not answer within a few seconds leaves this one
    // to run as well, so that a hung copy never keeps the student out.
    Start claim(bool raise);

    QString lockPath() const;
    // The folder of the later starts' requests.
    QString requestsPath() const;

signals:
    // Another start asked this copy to come to the front.
    void raiseRequested();

private:
    void listen();
    void takeRequests();
    bool tellRunningCopy(bool raise, const QDeadlineTimer &deadline) const;

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QFileSystemWatcher *m_requests = nullptr;
};

} // namespace zlv
