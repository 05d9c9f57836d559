#include "childprocess.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <csignal>
#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zlv::test {
namespace {

constexpr char kSkipMark = 'S';
constexpr char kFailMark = 'F';
constexpr char kPassMark = 'P';

int g_report = -1; // the child's end of the pipe

[[noreturn]] void sendAndExit(char mark, const QString &message)
{
    const QByteArray bytes = mark + message.toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(g_report, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    _exit(0); // no exit handlers: they belong to the test process
}

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return ok;
}

} // namespace

[[noreturn]] void skip(const QString &reason)
{
    sendAndExit(kSkipMark, reason);
}

QString privateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount, a user namespace of our own may still give it.
        const QByteArray uid = QByteArray::number(getuid());
        const QByteArray gid = QByteArray::number(getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("neither a mount namespace nor a user namespace can be made here (%1)")
                .arg(QString::fromLocal8Bit(strerror(errno)));
        if (!writeText("/proc/self/setgroups", "deny") || !writeText("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
            return QStringLiteral("the user namespace cannot map this user");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private here (%1)")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    return QString();
}

ChildOutcome runInChild(const std::function<QString()> &check, int timeoutMs)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {ChildOutcome::Failed, QStringLiteral("no pipe")};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {ChildOutcome::Failed, QStringLiteral("no child process")};
    if (pid == 0) {
        ::close(fds[0]);
        g_report = fds[1];
        QString failure;
        try {
            failure = check();
        } catch (const std::exception &e) {
            failure = QStringLiteral("exception: ") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("unknown exception");
        }
        sendAndExit(failure.isEmpty() ? kPassMark : kFailMark, failure);
    }

    ::close(fds[1]);
    QByteArray report;
    QElapsedTimer clock;
    clock.start();
    bool hung = false;
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            hung = true;
            break;
        }
        pollfd p {fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // the child has gone
        report.append(buffer, n);
    }
    ::close(fds[0]);
    if (hung)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    if (hung)
        return {
            ChildOutcome::Hung, QStringLiteral("the check hung and was killed after %1 ms").arg(timeoutMs)};
    if (report.isEmpty())
        return {ChildOutcome::Crashed,
            WIFSIGNALED(status) ? QStringLiteral("the check died of signal %1").arg(WTERMSIG(status))
                                : QStringLiteral("the check ended without a word")};
    const QString message = QString::fromUtf8(report.mid(1));
    switch (report[0]) {
    case kPassMark:
        return {ChildOutcome::Passed, message};
    case kSkipMark:
        return {ChildOutcome::Skipped, message};
    default:
        return {ChildOutcome::Failed, message};
    }
}

} // namespace zlv::test
