// SPDX-License-Identifier: GPL-3.0-or-later
#include "radicaleserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

// Runs a throwaway CalDAV server as a child process. The constructor picks the port and writes
// users, calendar, certificate and configuration under the temporary folder; start() launches the
// program and polls until it answers, and stop() ends it while folder and port stay for another
// start. In KeepAlive mode the server writes a traffic file, and takeTraffic() reads on from where
// it stopped, carrying the number of open connections from call to call.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

} // namespace

RadicaleServer::RadicaleServer(Serving serving)
    : m_serving(serving)
{
    // Listening on port 0 has the system pick a free port. The probe is closed again so that the
    // server can bind it, and the number is kept for every later start.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
    probe.close();

    writeText(
        m_dir.filePath(u"users"_s), QString::fromLatin1(User) + u':' + QString::fromLatin1(Password) + u'\n');
    const QString calendar = storagePath() + u"/collection-root/alice/term"_s;
    QDir().mkpath(calendar);
    writeText(calendar + u"/.Radicale.props"_s, u"{\"tag\": \"VCALENDAR\", \"D:displayname\": \"Учёба\"}"_s);
    QString tlsLines;
    if (serving == Serving::Tls) {
        QProcess openssl;
        openssl.start(u"openssl"_s,
            {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s,
                m_dir.filePath(u"key.pem"_s), u"-out"_s, m_dir.filePath(u"cert.pem"_s)});
        openssl.waitForFinished(30000);
        tlsLines = u"ssl = True\ncertificate = %1\nkey = %2\n"_s.arg(
            m_dir.filePath(u"cert.pem"_s), m_dir.filePath(u"key.pem"_s));
    }
    // arg(m_port) fills %1 first, then the three-string arg fills %2, %3 and %4 in that order. %4
    // stands inside [server], where the TLS keys belong, and vanishes when tlsLines is empty.
    writeText(m_dir.filePath(u"config"_s),
        u"[server]\nhosts = 127.0.0.1:%1\n%4"
        u"[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\ndelay = 0\n"
        u"[rights]\ntype = owner_only\n"
        u"[storage]\nfilesystem_folder = %3\n"
        u"[logging]\nlevel = warning\nmask_passwords = True\n"_s.arg(m_port)
            .arg(m_dir.filePath(u"users"_s), storagePath(), tlsLines));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::start()
{
    const bool keepAlive = m_serving == Serving::KeepAlive;
    const QString program
        = QStandardPaths::findExecutable(keepAlive ? u"python3"_s : u"radicale"_s, {u"/usr/bin"_s});
    if (program.isEmpty())
        return false;
    const QString config = m_dir.filePath(u"config"_s);
    const QString traffic = m_dir.filePath(u"traffic"_s);
    // The traffic file starts anew, so the read position and the open connections go back to zero
    // with it. m_connections runs on, which keeps connection numbers unique across restarts.
    QFile::remove(traffic);
    m_trafficRead = 0;
    m_connectionOfPort.clear();
    m_open = 0;
    const QStringList arguments = keepAlive
        ? QStringList {QString::fromUtf8(ZLV_RADICALE_KEEPALIVE), config, QString::number(m_port), traffic}
        : QStringList {u"--config"_s, config};
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    // Radicale's own server is up when it takes a connection; the kept-alive
    // one says so, as a probe would be counted.
    const auto up = [&] {
        if (keepAlive)
            return QFileInfo(traffic).size() > 0;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        return socket.waitForConnected(200);
    };
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000 && isRunning()) {
        if (up()) {
            // Reads past the lines written while starting, so that they do not show up in the
            // caller's first takeTraffic().
            takeTraffic();
            return true;
        }
        QThread::msleep(50);
    }
    m_log += QString::fromUtf8(m_process.readAll());
    return false;
}

void RadicaleServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_log += QString::fromUtf8(m_process.readAll());
}

QUrl RadicaleServer::root() const
{
    return QUrl(u"%1://127.0.0.1:%2/"_s.arg(m_serving == Serving::Tls ? u"https"_s : u"http"_s).arg(m_port));
}

QUrl RadicaleServer::calendar() const
{
    return root().resolved(QUrl(u"alice/term/"_s));
}

RadicaleServer::Traffic RadicaleServer::takeTraffic()
{
    Traffic traffic;
    QFile file(m_dir.filePath(u"traffic"_s));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_trafficRead))
        return traffic;
    QByteArray lines = file.readAll();
    lines.truncate(lines.lastIndexOf('\n') + 1); // a line half written waits for the next call
    // With "connection 5000\nrequ" in the file 16 bytes are taken, and "requ" is read again later.
    // Without any newline lastIndexOf gives -1 and nothing is taken.
    m_trafficRead += lines.size();
    QSet<int> used;
    // Connections left open by the stretch before count from the outset: with one open, two
    // accepted and then one closed give 3 here and leave m_open at 2.
    traffic.mostOpen = m_open;
    for (const QByteArray &line : lines.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "connection") {
            ++traffic.connectionsOpened;
            m_connectionOfPort.insert(words[1], ++m_connections);
            traffic.mostOpen = std::max(traffic.mostOpen, ++m_open);
        } else if (words.size() == 2 && words[0] == "closed") {
            --m_open;
        } else if (words.size() == 4 && words[0] == "request") {
            ++traffic.requests;
            traffic.challenged += words[3] == "401";
            // Counted by connection number, not by port, since a client port may be used again by
            // a later connection.
            used.insert(m_connectionOfPort.value(words[1]));
        }
    }
    traffic.connectionsUsed = int(used.size());
    return traffic;
}

} // namespace zlv::test
