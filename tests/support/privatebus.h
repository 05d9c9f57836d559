// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zlv::test {

// A session bus of the test's own, with nothing on it that could be started
// on demand; the process's session bus address points at it from then on.
// Made before anything asks for the session bus.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return m_pid > 0; }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QString m_address;
    qint64 m_pid = 0;
};

} // namespace zlv::test
