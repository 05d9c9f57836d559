// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace zlv::test {

// A feed server on 127.0.0.1 that answers every request with one reply sent
// in pieces: the head, then the pieces one by one with a pause between them.
// It runs on a thread of its own, so that it goes on sending while the
// client's thread is busy or blocked, and it stops by itself: when the client
// goes, after the last piece, or when its time is up.
class HostileServer
{
public:
    struct Script
    {
        QByteArray head; // the status line and headers, ending in an empty line
        std::function<QByteArray(qint64 index)> piece; // the body's piece number index
        qint64 pieces = 0;
        int pauseMs = 0; // between pieces
        int limitMs = 20000; // the longest the server runs
    };

    explicit HostileServer(Script script);
    ~HostileServer(); // stops the server and waits for its thread

    QString address(const QString &path) const;
    // The bytes the clients took so far, heads included.
    qint64 bytesSent() const { return m_sent; }

private:
    void run();
    bool serve(int client);

    Script m_script;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent {0};
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

// The head of a 200 reply for a calendar, with more headers ending in CR LF each.
QByteArray calendarHead(const QByteArray &headers = {});

} // namespace zlv::test
