// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/termination.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace zlv {
namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
int s_pipe[2] = {-1, -1};
constexpr std::array<int, 2> Watched {SIGTERM, SIGHUP};
// What each signal did before the watch, at the same index as in Watched, for the destructor to
// put back.
std::array<struct sigaction, Watched.size()> s_previous {};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[0], &byte, 1);
}

} // namespace

TerminationWatch::TerminationWatch(QObject *parent)
    : QObject(parent)
{
    // The pair must exist before the handlers go in, since onSignal() writes to it. If it cannot
    // be made, m_notifier stays null and both signals keep the actions they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(s_pipe[1], &byte, 1);
        emit requested();
    });
    struct sigaction action
    { };
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &action, &s_previous[i]);
}

TerminationWatch::~TerminationWatch()
{
    if (!m_notifier)
        return;
    // The old actions return before the descriptors close; in the other order a signal could write
    // to a closed or reused descriptor.
    for (std::size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &s_previous[i], nullptr);
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

} // namespace zlv
