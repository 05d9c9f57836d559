// SPDX-License-Identifier: GPL-3.0-or-later
// The program left alone, against an empty window that is left alone too,
// all at once on one X server with a notification area: memory 20 s after
// the start, then over a minute the wake-ups (voluntary context switches of
// all its threads) and the CPU time; then as long again under strace, how
// often each looks at /etc/localtime. The program runs shown, and in the
// notification area after its "Свернуть".
//
// Usage (under tests/with-xvfb.sh): zlv_idle [seconds measured, default 60]

#include "bench/benchdata.h"
#include "support/trayhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using zlv::bench::besideMe;
using zlv::bench::fail;
using zlv::bench::spawnQuiet;

namespace {

constexpr int kSettleSeconds = 20;
// Beyond the empty window's: the minute tick hidden; about one a second shown.
constexpr double kHiddenTarget = 2;
constexpr double kShownTarget = 70;
constexpr double kMemoryTargetMb = 10;

struct Child
{
    const char *name;
    QString executable;
    QStringList arguments;
    const char *environment;
    pid_t pid = 0;
    double rssMb = 0;
    std::map<QString, long long> switchesBefore {};
    long long switches = 0;
    double cpuMs = 0;
    int localtimeLookups = 0;
};

// A field of /proc/PID/status ("VmRSS:", "voluntary_ctxt_switches:"), in its unit.
long long statusField(const QString &status, const char *field)
{
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Voluntary context switches of each thread, by thread id.
std::map<QString, long long> switchesOf(pid_t pid)
{
    std::map<QString, long long> switches;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        switches[task] = statusField(tasks.filePath(task + u"/status"_s), "voluntary_ctxt_switches:");
    return switches;
}

// The switches since before: a thread that has ended since takes its count
// with it, so each thread counts from its own earlier count, or from 0.
long long switchesSince(pid_t pid, const std::map<QString, long long> &before)
{
    long long sum = 0;
    for (const auto &[task, count] : switchesOf(pid)) {
        const auto earlier = before.find(task);
        sum += count - (earlier == before.end() ? 0 : earlier->second);
    }
    return sum;
}

double cpuMsOf(pid_t pid)
{
    QFile file(u"/proc/%1/stat"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // utime and stime are fields 14 and 15; the name in parentheses may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000.0
        / double(sysconf(_SC_CLK_TCK));
}

// Starts strace on the process, for its calls that name a file.
pid_t traceFiles(pid_t pid, const QString &log)
{
    return spawnQuiet(u"strace"_s,
        {u"-f"_s, u"-qq"_s, u"-e"_s, u"trace=%file"_s, u"-o"_s, log, u"-p"_s, QString::number(pid)}, nullptr);
}

// How often the log names /etc/localtime, once the tracer has stopped.
int localtimeLookups(pid_t tracer, const QString &log)
{
    kill(tracer, SIGINT);
    waitpid(tracer, nullptr, 0);
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        fail("strace wrote nothing");
    return int(file.readAll().count("/etc/localtime"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
    QTemporaryDir temporary;
    if (!temporary.isValid())
        fail("no temporary folder");
    const QString program = zlv::bench::prepareProgram(QDir(temporary.path()));
    if (!QDir::setCurrent(temporary.path()))
        fail("cannot enter the temporary folder");

    zlv::test::TrayHost tray;
    if (!tray.start())
        fail("cannot start trayer");
    QThread::sleep(1); // the notification area is there before the program asks for it

    std::vector<Child> children {{"zelovarika, shown", program, {}, "ZLV_BENCH_STAY=shown"},
        {"zelovarika, in the tray", program, {}, "ZLV_BENCH_STAY=tray"},
        {"empty QMainWindow, shown", besideMe(u"zlv_startup_baseline"_s), {u"--stay"_s}, nullptr}};
    for (Child &c : children)
        c.pid = spawnQuiet(c.executable, c.arguments, c.environment);
    QThread::sleep(kSettleSeconds);
    for (Child &c : children) {
        if (kill(c.pid, 0) != 0)
            fail(std::string(c.name) + " has ended");
        c.rssMb = double(statusField(u"/proc/%1/status"_s.arg(c.pid), "VmRSS:")) / 1024.0;
        c.switchesBefore = switchesOf(c.pid);
        c.cpuMs = cpuMsOf(c.pid);
    }
    QThread::sleep(seconds);
    for (Child &c : children) {
        c.switches = switchesSince(c.pid, c.switchesBefore);
        c.cpuMs = cpuMsOf(c.pid) - c.cpuMs;
    }
    // Then as long again under strace, which wakes them more than they wake themselves.
    std::vector<pid_t> tracers;
    for (const Child &c : children)
        tracers.push_back(traceFiles(c.pid, temporary.filePath(u"strace-%1"_s.arg(c.pid))));
    QThread::sleep(seconds);
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i].localtimeLookups
            = localtimeLookups(tracers[i], temporary.filePath(u"strace-%1"_s.arg(children[i].pid)));
    for (Child &c : children) {
        kill(c.pid, SIGTERM);
        waitpid(c.pid, nullptr, 0);
    }

    const double perMinute = 60.0 / seconds;
    std::printf("Idle: memory %d s after the start, then %d s measured, all at once under one X server\n",
        kSettleSeconds, seconds);
    std::printf(
        "  %-28s %10s %14s %12s %22s\n", "", "RSS MB", "wake-ups/min", "CPU ms/min", "/etc/localtime a min");
    for (const Child &c : children)
        std::printf("  %-28s %10.1f %14.1f %12.1f %22.1f\n", c.name, c.rssMb, double(c.switches) * perMinute,
            c.cpuMs * perMinute, double(c.localtimeLookups) * perMinute);
    const Child &shown = children[0], &hidden = children[1], &empty = children[2];
    const auto target = [](const char *what, double value, double limit, const char *unit) {
        std::printf("  %-44s %7.1f%s (at most %.1f%s): %s\n", what, value, unit, limit, unit,
            value <= limit ? "met" : "not met");
    };
    std::printf("Targets\n");
    target("wake-ups in the tray beyond the empty window",
        double(hidden.switches - empty.switches) * perMinute, kHiddenTarget, "/min");
    target("wake-ups shown", double(shown.switches) * perMinute, kShownTarget, "/min");
    target("idle memory above the empty window", shown.rssMb - empty.rssMb, kMemoryTargetMb, " MB");
    return 0;
}
