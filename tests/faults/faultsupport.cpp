// SPDX-License-Identifier: GPL-3.0-or-later
#include "faultsupport.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <csignal>
#include <exception>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

// The first byte of a child's report is one of these marks; the rest is the message in UTF-8.
// runInChild() takes the two apart again.
constexpr char kSkipMark = 'S';
constexpr char kFailMark = 'F';
constexpr char kPassMark = 'P';

// Set only in the child, after the fork. It stays -1 in the test process, so skip() and the mount
// helpers belong inside a check run by runInChild().
int g_report = -1; // the child's end of the pipe

[[noreturn]] void sendAndExit(char mark, const QString &message)
{
    const QByteArray bytes = mark + message.toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A pipe may take only part of a long message, so the loop goes on from where the last
        // write stopped.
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
    // The whole text goes in one write, as the kernel's ID map files require; a short write counts
    // as failure.
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return ok;
}

// A mount namespace of the child's own, root or not: an empty text, or why not.
QString privateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount, a user namespace of our own may still give it.
        const QByteArray uid = QByteArray::number(getuid());
        // Both ids are read before the unshare below: in a new user namespace they have no mapping
        // at first and would read as the overflow id.
        const QByteArray gid = QByteArray::number(getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("neither a mount namespace nor a user namespace can be made here (%1)")
                .arg(QString::fromLocal8Bit(strerror(errno)));
        // The order matters: without privileges the kernel refuses gid_map until setgroups is
        // denied. For user 1000 the map is "0 1000 1", which makes that one user root inside the
        // namespace.
        if (!writeText("/proc/self/setgroups", "deny") || !writeText("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
            return QStringLiteral("the user namespace cannot map this user");
    }
    // Private, all the way down the tree, so that what is mounted here does not spread to the
    // system outside.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private here (%1)")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    return QString();
}

} // namespace

// Ends the child at once with a skip mark, from however deep in the check it is called.
[[noreturn]] void skip(const QString &reason)
{
    sendAndExit(kSkipMark, reason);
}

namespace {

// Call it straight after the failing call, before anything else can change errno.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
}

void ownMounts()
{
    const QString why = privateMounts();
    if (!why.isEmpty())
        skip(u"nothing can be mounted here: "_s + why);
}

} // namespace

// Hides the directory under a tiny tmpfs holding copies of its files and no free space. Only the
// plain files directly inside are carried over, not subfolders.
void mountFullFilesystem(const QString &dir)
{
    ownMounts();
    // Read before mounting, since the mount hides the directory's own contents.
    QMap<QString, QByteArray> kept;
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        if (QFile file(dir + u'/' + name); file.open(QIODevice::ReadOnly))
            kept[name] = file.readAll();
    const QByteArray at = QFile::encodeName(dir);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=256k") != 0)
        skip(systemError("no small filesystem can be mounted"));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QFile file(dir + u'/' + it.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            skip(u"the small filesystem cannot take the test's files"_s);
    }

    // Big blocks first, then single bytes, until not one more fits.
    const QByteArray filler = at + "/filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'f');
    // A block can be refused while a few bytes would still fit, so single bytes take up the rest.
    while (::write(fd, block.constData(), block.size()) > 0) { }
    while (::write(fd, "f", 1) > 0) { }
    // The last failed write set errno. Only "no space left" proves the disk full; a filler that
    // could not be opened also ends up here.
    if (errno != ENOSPC)
        skip(systemError("the small filesystem did not fill up"));
    ::close(fd);
}

void mountReadOnly(const QString &dir)
{
    ownMounts();
    const QByteArray at = QFile::encodeName(dir);
    // Two steps, because the kernel ignores the read-only flag on the first bind mount and takes
    // it only on a remount.
    if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, at.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        skip(systemError("no read-only mount can be made"));
}

void becomeUserWithoutRights()
{
    constexpr uid_t kNobody = 65534;
    // Root passes over file permissions, so it has to go. The user id changes last, because
    // without root the groups could no longer be changed. Any other user is left as is.
    if (geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        skip(u"running as root, and cannot become a user without rights to the test's files"_s);
}

// Runs the check in a forked process, so that its mounts, lost rights, crashes and hangs do not
// touch the test process. An empty text from the check means it passed.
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
        // No exception may leave this block, or the child would go on as a second copy of the test
        // program.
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
        // The limit covers the whole run, not each wait: with 5000 ms allowed and 1200 gone,
        // poll() waits at most 3800.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            hung = true;
            break;
        }
        pollfd p {fds[0], POLLIN, 0};
        // A timeout or an interrupted wait goes back to the clock, which decides whether the child
        // has hung.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // The parent has closed its own writing end, so read() returns 0 once the child's end is
        // closed too.
        if (n <= 0)
            break; // the child has gone
        report.append(buffer, n);
    }
    ::close(fds[0]);
    if (hung)
        ::kill(pid, SIGKILL);
    // Waiting also after a kill collects the child, so no zombie is left.
    int status = 0;
    ::waitpid(pid, &status, 0);

    if (hung)
        return {
            ChildOutcome::Hung, QStringLiteral("the check hung and was killed after %1 ms").arg(timeoutMs)};
    // Every ordinary ending sends at least a mark, so an empty report means that the process died
    // or exited inside the check.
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
