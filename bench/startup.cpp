// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up against its floors: the program and three windows that are not
// it (an empty main window, one with a label, and the main window's static
// twin), each started as a whole process many times in turns, timed from the
// spawn to the first painted frame, with the peak memory of each run; the
// program once more until all four of its windows exist; and the first
// opening of each of its other windows.
//
// Runs under the platform plugin of the environment (QT_QPA_PLATFORM; for
// X11 start it under tests/with-xvfb.sh).
//
// Usage: zlv_startup [runs]
//        zlv_startup --prepare <folder>   only set up the program's copy and
//                                         files there, e.g. for a profiler

#include "bench/benchdata.h"
#include "bench/firstframe.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWarmUpRuns = 3;

struct Run
{
    double firstFrameMs = 0; // as the child saw it
    double cpuMs = 0; // user and system time of the child
    double peakRssMb = 0;
};

struct Series
{
    const char *name;
    QString executable;
    const char *argument; // nullptr for none
    const char *environment; // "NAME=value" for the child, or nullptr
    std::vector<Run> runs;
};

// The targets. The first frame within these factors of the empty window
// (the platform's own start) and of the main window's static twin (the
// window itself, nothing else), and memory within so many megabytes of the
// empty window's, at the first frame and once all four windows exist.
constexpr double kEmptyTargetOffscreen = 2.5;
constexpr double kEmptyTargetX11 = 1.8;
constexpr double kTwinTarget = 1.25;
constexpr double kFirstFrameMemoryTargetMb = 10;
constexpr double kAllWindowsMemoryTargetMb = 15;
constexpr double kFirstOpeningTargetMs = 100;

using zlv::bench::besideMe;
using zlv::bench::fail;
using zlv::bench::prepareProgram;

// Starts the child, reads the milliseconds it prints at its first frame and
// collects its resource use.
Run runOnce(const QString &executable, const char *argument, const char *environment)
{
    int out[2];
    if (pipe(out) != 0)
        fail("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's start-up chatter would drown the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const QByteArray path = QFile::encodeName(executable);
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(argument), nullptr};
    std::vector<std::string> env {
        std::string(zlv::bench::kSpawnedAtVariable) + '=' + std::to_string(zlv::bench::bootTimeNs())};
    if (environment)
        env.emplace_back(environment);
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind(zlv::bench::kSpawnedAtVariable, 0) != 0)
            env.emplace_back(*e);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0)
        fail("cannot start " + path.toStdString());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, std::size_t(n));
    close(out[0]);

    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || printed.empty())
        fail(path.toStdString() + " did not reach its first frame");

    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::atof(printed.c_str()), ms(usage.ru_utime) + ms(usage.ru_stime),
        double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template<typename Field> std::vector<double> column(const Series &s, Field field)
{
    std::vector<double> v;
    for (const Run &r : s.runs)
        v.push_back(r.*field);
    return v;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--prepare") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        if (!folder.mkpath(u"."_s))
            fail("cannot make the folder");
        std::printf("%s\n", qPrintable(prepareProgram(folder)));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        fail("set QT_QPA_PLATFORM (offscreen, or xcb under tests/with-xvfb.sh)");

    QTemporaryDir temporary;
    if (!temporary.isValid())
        fail("no temporary folder");
    const QString program = prepareProgram(QDir(temporary.path()));
    if (!QDir::setCurrent(temporary.path()))
        fail("cannot enter the temporary folder");

    enum {
        FirstFrame,
        AllWindows,
        Empty,
        Label,
        Twin,
        OpenEditor,
        OpenAbout,
        OpenReplacements,
        OpenPrint,
        OpenImport,
        OpenSync
    };
    std::vector<Series> series {{"zelovarika, first frame", program, nullptr, nullptr, {}},
        {"zelovarika, all four windows", program, nullptr, "ZLV_BENCH_OPEN=all", {}},
        {"empty QMainWindow", besideMe(u"zlv_startup_baseline"_s), nullptr, nullptr, {}},
        {"QMainWindow with one label", besideMe(u"zlv_startup_baseline"_s), "--label", nullptr, {}},
        {"static twin of the main window", besideMe(u"zlv_startup_twin"_s), nullptr, nullptr, {}},
        {"editor", program, nullptr, "ZLV_BENCH_OPEN=editor", {}},
        {"About window", program, nullptr, "ZLV_BENCH_OPEN=about", {}},
        {"replacements dialog", program, nullptr, "ZLV_BENCH_OPEN=replacements", {}},
        // Each opens its module first.
        {"print preview", program, nullptr, "ZLV_BENCH_OPEN=print", {}},
        {"import from a calendar", program, nullptr, "ZLV_BENCH_OPEN=import", {}},
        {"sync with a calendar", program, nullptr, "ZLV_BENCH_OPEN=sync", {}}};
    for (int i = 0; i < kWarmUpRuns; ++i)
        for (Series &s : series)
            runOnce(s.executable, s.argument, s.environment);
    for (int i = 0; i < runs; ++i)
        for (Series &s : series)
            s.runs.push_back(runOnce(s.executable, s.argument, s.environment));

    std::printf("Start-up, platform %s, %d runs each in turns (medians)\n", platform, runs);
    std::printf("  %-34s %10s %10s %12s\n", "", "ms", "CPU ms", "peak RSS MB");
    std::vector<double> frame, cpu, rss;
    for (const Series &s : series) {
        frame.push_back(median(column(s, &Run::firstFrameMs)));
        cpu.push_back(median(column(s, &Run::cpuMs)));
        rss.push_back(median(column(s, &Run::peakRssMb)));
        if (&s - series.data() < OpenEditor)
            std::printf("  %-34s %10.1f %10.1f %12.1f\n", s.name, frame.back(), cpu.back(), rss.back());
    }
    // Each built when its command first shows it, after the main window's first frame.
    std::printf("First opening, from the command to the window's first frame\n");
    std::printf("  %-34s %10s %12s\n", "", "ms", "peak RSS MB");
    for (int i = OpenEditor; i <= OpenSync; ++i)
        std::printf("  %-34s %10.1f %12.1f\n", series[i].name, frame[i], rss[i]);
    const auto against = [&](const char *what, int ours, int floor) {
        std::printf("  %-34s %9.2fx %9.2fx %+9.1f MB\n", what, frame[ours] / frame[floor],
            cpu[ours] / cpu[floor], rss[ours] - rss[floor]);
    };
    std::printf("Against the floors\n");
    against("first frame / empty window", FirstFrame, Empty);
    against("first frame / one-label window", FirstFrame, Label);
    against("first frame / static twin", FirstFrame, Twin);
    against("all four windows / empty window", AllWindows, Empty);

    const bool offscreen = std::string(platform) == "offscreen";
    const double emptyTarget = offscreen ? kEmptyTargetOffscreen : kEmptyTargetX11;
    const auto target = [](const char *what, double value, double limit, const char *unit) {
        std::printf("  %-44s %7.2f%s (at most %.2f%s): %s\n", what, value, unit, limit, unit,
            value <= limit ? "met" : "not met");
    };
    std::printf("Targets\n");
    target("first frame against the empty window", frame[FirstFrame] / frame[Empty], emptyTarget, "x");
    target("first frame against the static twin", frame[FirstFrame] / frame[Twin], kTwinTarget, "x");
    target("memory at the first frame above the empty", rss[FirstFrame] - rss[Empty],
        kFirstFrameMemoryTargetMb, " MB");
    target("memory with all four windows above the empty", rss[AllWindows] - rss[Empty],
        kAllWindowsMemoryTargetMb, " MB");
    for (int i = OpenEditor; i <= OpenSync; ++i)
        target((std::string(series[i].name) + ", first opening").c_str(), frame[i], kFirstOpeningTargetMs,
            " ms");
    return 0;
}
