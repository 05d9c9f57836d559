// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>

namespace zlv::test {

// A notification area on the test's own X server, hosted by trayer; it goes
// with the object.
class TrayHost
{
    Q_DISABLE_COPY_MOVE(TrayHost)

public:
    TrayHost() = default;
    ~TrayHost()
    {
        m_host.kill();
        m_host.waitForFinished();
    }
    // False when trayer cannot be started; the caller then waits for
    // QSystemTrayIcon::isSystemTrayAvailable().
    bool start()
    {
        m_host.start(QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--height"),
                QStringLiteral("32")});
        return m_host.waitForStarted();
    }

private:
    QProcess m_host;
};

} // namespace zlv::test
