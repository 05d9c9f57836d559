// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace zlv::test {

// A Radicale server of the test's own on 127.0.0.1: a free port, a storage
// folder that goes with the test, one user with a password, one empty
// calendar "/alice/term/". Stopped and started again on the same port and
// storage.
class RadicaleServer
{
public:
    static constexpr const char *User = "alice";
    static constexpr const char *Password = "correct horse";

    enum class Serving {
        Plain, // Radicale's own server: HTTP/1.0, a connection per request
        Tls, // the same over HTTPS, with a certificate of its own that no system trusts
        KeepAlive, // HTTP/1.1 with kept-alive connections, each counted
    };

    // What a kept-alive server saw over a stretch of time.
    struct Traffic
    {
        int requests = 0;
        int challenged = 0; // of them answered 401, asking for the password
        int connectionsOpened = 0; // accepted in the stretch
        int connectionsUsed = 0; // that carried its requests, opened before or in it
        int mostOpen = 0; // connections open at once, any client's
    };

    explicit RadicaleServer(Serving serving = Serving::Plain);
    ~RadicaleServer();

    bool start(); // false when it does not come up
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString log() const { return m_log; }

    QUrl root() const;
    QUrl calendar() const; // the empty calendar collection
    QString storagePath() const { return m_dir.filePath(QStringLiteral("collections")); }
    // With Tls: its certificate, its own authority, in PEM.
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    // With KeepAlive: the traffic since the last call, or since the start.
    Traffic takeTraffic();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    Serving m_serving = Serving::Plain;
    QString m_log;
    qint64 m_trafficRead = 0; // bytes of the traffic file already counted
    int m_connections = 0; // ever accepted
    int m_open = 0;
    QHash<QByteArray, int> m_connectionOfPort; // the client's port to the connection open from it
};

} // namespace zlv::test
