// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace zlv {

// One running copy of the windows per user and program folder (each copy of
// the program carries its own settings). The first start holds a lock file
// and listens on a local socket that only this user may reach; a later start
// finds the lock taken, asks the running copy over the socket to come to the
// front and ends. A lock or a socket left behind by a crash is taken over.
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
    QString serverName() const { return m_key; }

signals:
    // Another start asked this copy to come to the front.
    void raiseRequested();

private:
    bool listen();
    bool tellRunningCopy(bool raise) const;

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace zlv
