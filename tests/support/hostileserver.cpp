// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/hostileserver.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

using Clock = std::chrono::steady_clock;
// Each poll or sleep lasts at most this long before the stop flag and the time limit are looked at
// again; a larger value makes the destructor wait longer.
constexpr int StepMs = 20; // how often a wait looks at the clock

} // namespace

// The closing CR LF makes the empty line that ends the head, so headers must be empty or end in CR
// LF themselves.
QByteArray calendarHead(const QByteArray &headers)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\n" + headers + "\r\n";
}

HostileServer::HostileServer(Script script)
    : m_script(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one at bind() and getsockname() reads it back.
    // Servers in parallel tests therefore do not compete for a fixed port.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("the hostile server cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // The thread starts last because run() uses the listener straight away.
    m_thread = std::thread([this] { run(); });
}

HostileServer::~HostileServer()
{
    // The flag must be set before the join, or the wait lasts until the time limit. The listener
    // is closed only after the join, as the thread polls it until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QString HostileServer::address(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(path);
}

void HostileServer::run()
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(m_script.limitMs);
    while (!m_stop && Clock::now() < end) {
        pollfd listener {m_listener, POLLIN, 0};
        if (::poll(&listener, 1, StepMs) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Clients are served one at a time; others wait in the listen queue until this one is
        // done.
        serve(client);
        ::close(client);
    }
}

// Sends the script to one client; false when the client went or time is up.
bool HostileServer::serve(int client)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(m_script.limitMs);
    const auto going = [&] { return m_stop || Clock::now() >= end; };
    QByteArray request;
    // Bytes are gathered because the empty line ending the request may be split between two reads.
    // The request's content is not looked at: every path gets the same reply.
    while (!request.contains("\r\n\r\n")) {
        pollfd readable {client, POLLIN, 0};
        if (going())
            return false;
        if (::poll(&readable, 1, StepMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        request.append(buffer, got);
    }
    // Sends all the bytes or returns false. One call may take only part: if 4 of 10 bytes go, done
    // becomes 4 and the next round offers the other 6.
    const auto send = [&](const QByteArray &bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            pollfd writable {client, POLLOUT, 0};
            if (going())
                return false;
            if (::poll(&writable, 1, StepMs) <= 0)
                continue;
            if (writable.revents & (POLLERR | POLLHUP))
                return false;
            // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by
            // default end the whole test program.
            const ssize_t put
                = ::send(client, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            done += put;
            // This counts what the system accepted for sending, which can run ahead of what the
            // client has read.
            m_sent += put;
        }
        return true;
    };
    if (!send(m_script.head))
        return false;
    for (qint64 index = 0; index < m_script.pieces; ++index) {
        // The pause comes before each piece but the first, so none follows the last. It is slept
        // in steps: 50 ms becomes 20, 20 and 10.
        if (index > 0)
            for (int waited = 0; waited < m_script.pauseMs; waited += StepMs) {
                if (going())
                    return false;
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::min(StepMs, m_script.pauseMs - waited)));
            }
        // The piece function is called on the server's thread, so whatever it shares with the test
        // needs its own synchronisation.
        if (!send(m_script.piece(index)))
            return false;
    }
    ::shutdown(client, SHUT_WR);
    return true;
}

} // namespace zlv::test
