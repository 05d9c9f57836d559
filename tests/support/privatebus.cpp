// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/privatebus.h"

#include <QFile>
#include <QProcess>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {

PrivateSessionBus::PrivateSessionBus()
{
    const QString config = m_dir.filePath(u"bus.conf"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The folder's path goes into XML, so its special characters are escaped first.
    file.write(u"<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n"_s.arg(m_dir.path().toHtmlEscaped())
                   .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    file.close();

    QProcess daemon;
    // With --fork the started process ends once the daemon runs in the background, so waiting for
    // its end means waiting for the bus. Both the address and the process id go to standard
    // output, read below as the first and second line.
    daemon.start(u"dbus-daemon"_s,
        {u"--fork"_s, u"--print-address=1"_s, u"--print-pid=1"_s, u"--config-file="_s + config});
    // An early return leaves m_pid at 0, so isRunning() is false, and the environment keeps its
    // old bus address.
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n');
    if (lines.size() < 2)
        return;
    m_address = lines[0].trimmed();
    m_pid = lines[1].trimmed().toLongLong();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The forked daemon outlives its QProcess and is reached by its id alone. The test for a
    // positive id matters, since kill() with 0 would signal this process's whole group.
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
}

} // namespace zlv::test
