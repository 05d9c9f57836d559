// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    // With tls, over HTTPS with a certificate of its own that no system trusts.
    explicit RadicaleServer(bool tls = false);
    ~RadicaleServer();

    bool start(); // false when it does not come up
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString log() const { return m_log; }

    QUrl root() const;
    QUrl calendar() const; // the empty calendar collection
    QString storagePath() const { return m_dir.filePath(QStringLiteral("collections")); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_tls = false;
    QString m_log;
};

} // namespace zlv::test
