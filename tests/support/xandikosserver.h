// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace zlv::test {

// A Xandikos server of the test's own on 127.0.0.1: a second CalDAV server
// from Debian beside Radicale, without passwords, whose calendar-query
// matches a UID's text exactly where others look for it inside. One user,
// "/user/", with one calendar for events, "/user/calendars/calendar/".
class XandikosServer
{
public:
    XandikosServer();
    ~XandikosServer();

    bool start(); // false when it does not come up
    QString log() const { return m_log; }

    QUrl root() const;
    QUrl principal() const; // "/user/"
    QUrl calendar() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_log;
};

} // namespace zlv::test
