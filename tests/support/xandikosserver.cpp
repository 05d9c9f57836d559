// SPDX-License-Identifier: GPL-3.0-or-later
#include "xandikosserver.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {

// Runs Xandikos as a child process on a free local port, with its data in a temporary folder. The
// constructor only finds the port, by listening on port 0 and letting go again; start() launches
// the program and polls the port, and the destructor asks it to end before killing it. The URLs
// are built from the port alone, so they can be had before start().
XandikosServer::XandikosServer()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
    probe.close();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

XandikosServer::~XandikosServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool XandikosServer::start()
{
    const QString program = QStandardPaths::findExecutable(u"xandikos"_s, {u"/usr/bin"_s});
    if (program.isEmpty()) {
        m_log = u"xandikos is not installed (scripts/install-deps.sh --test)"_s;
        return false;
    }
    // --defaults has Xandikos create the user's first calendar, which calendar() points to.
    m_process.start(program,
        {u"-d"_s, m_dir.path(), u"--defaults"_s, u"-l"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(m_port)});
    if (!m_process.waitForStarted(10000))
        return false;
    QElapsedTimer waited;
    waited.start();
    // The loop ends early when the process exits; its output then goes into the log.
    while (waited.elapsed() < 20000 && m_process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    m_log += QString::fromUtf8(m_process.readAll());
    return false;
}

QUrl XandikosServer::root() const
{
    return QUrl(u"http://127.0.0.1:%1/"_s.arg(m_port));
}

QUrl XandikosServer::principal() const
{
    return root().resolved(QUrl(u"user/"_s));
}

QUrl XandikosServer::calendar() const
{
    return root().resolved(QUrl(u"user/calendars/calendar/"_s));
}

} // namespace zlv::test
