// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against its floor, a bare Qt Core application that prints
// a JSON line (zlv_bare_core): each command and the floor started in turns as
// whole processes, timed from the spawn to the exit, with the peak memory of
// each run; then once each under the dynamic loader's LD_DEBUG=libs, for the
// shared libraries it loads. The calendar export covers a year; the sheet is
// printed once more with a subject that is one word of a million letters
// (what an imported summary can be), against the ordinary sheet.
//
// Usage: zlv_commands [runs of each, default 40]

#include "bench/benchdata.h"
#include "storage/schedulefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using zlv::bench::besideMe;
using zlv::bench::fail;
using zlv::bench::spawnQuiet;

namespace {

constexpr int kWarmUpRuns = 3;
constexpr double kCommandTarget = 1.3; // times the floor
constexpr double kCommandMemoryTargetMb = 3; // above the floor
constexpr double kExportTarget = 10;
constexpr double kLongWordTarget = 1.5; // times the ordinary sheet
constexpr int kLongWordLetters = 1000000;

// What the command line must not load.
const QRegularExpression kGuiLibraries(u"Qt6(Gui|Widgets|PrintSupport|DBus|XcbQpa)|libX|libxcb|EGL|GLX|"
                                       u"libfontconfig|libfreetype|libharfbuzz"_s);

struct Run
{
    double ms = 0;
    double peakMb = 0;
};

// Only a normal exit with status 0 counts. Any other end stops the whole harness through fail, so
// each recorded Run belongs to a command that did its work.
Run runOnce(const QString &executable, const QStringList &arguments, const char *environment = nullptr)
{
    timespec start {}, end {};
    // The monotonic clock keeps a change of the wall clock during a run out of the result.
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = spawnQuiet(executable, arguments, environment);
    int status = 0;
    rusage usage {};
    // wait4 gives the usage of this one child, where getrusage for children would give the largest
    // peak of all those waited for so far. WIFEXITED comes first because the exit status means
    // nothing for a child ended by a signal.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(QFile::encodeName(executable).toStdString() + " " + arguments.join(u' ').toStdString()
            + " failed");
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond difference may be negative, and the seconds make up for it: from 1.9 s to 2.1
    // s is 1000 - 800 = 200 ms. Linux gives ru_maxrss in KiB, so 20480 becomes 20 MB.
    return {double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6,
        double(usage.ru_maxrss) / 1024.0};
}

// The shared objects the process initialises, as the dynamic loader reports them.
QStringList librariesLoaded(const QString &executable, const QStringList &arguments, const QString &scratch)
{
    // The loader adds a dot and the process id to this prefix, as in ld.1234, which is why the
    // filter below is "ld.*".
    const QString prefix = scratch + u"/ld"_s;
    const std::string output = "LD_DEBUG_OUTPUT=" + prefix.toStdString();
    // spawnQuiet takes a single variable, so this second one reaches the child through the
    // harness's own environment. It is removed after the run so that later children start without
    // it.
    setenv("LD_DEBUG", "libs", 1);
    runOnce(executable, arguments, output.c_str());
    unsetenv("LD_DEBUG");
    QSet<QString> libraries;
    const QDir folder(scratch);
    for (const QString &log : folder.entryList({u"ld.*"_s}, QDir::Files)) {
        QFile file(folder.filePath(log));
        // The offset 14 is the length of "calling init: ", so what is kept of a line is the
        // library's path. The set folds repeats within and between logs.
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (const int at = line.indexOf("calling init: "); at >= 0)
                    libraries.insert(QString::fromLocal8Bit(line.mid(at + 14)).trimmed());
        // Calls share the scratch folder, so a log left here would add its libraries to the next
        // command's list.
        file.remove();
    }
    QStringList sorted(libraries.begin(), libraries.end());
    sorted.sort();
    return sorted;
}

// Sorts its own copy, so the caller's samples keep their order. There must be at least one value,
// which main ensures by making at least one run. An even count takes the mean of the middle two:
// 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Command
{
    const char *name;
    QStringList arguments;
    double target; // times the floor; 0 for none
    // Filled in step: floor[i] is the run made straight after runs[i], and main divides one by the
    // other.
    std::vector<Run> runs, floor;
};

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    QTemporaryDir temporary;
    if (!temporary.isValid())
        fail("no temporary folder");
    zlv::bench::prepareProgram(QDir(temporary.path()));
    const QString program = QDir(temporary.path()).filePath(u"zelovarika"_s);
    if (!QDir::setCurrent(temporary.path()))
        fail("cannot enter the temporary folder");
    const QString floor = besideMe(u"zlv_bare_core"_s);
    QDir(temporary.path()).mkdir(u"ld"_s);
    const QString scratch = temporary.filePath(u"ld"_s);

    zlv::ScheduleValues longWord = zlv::schedulefile::read(temporary.filePath(u"zlv.zlv"_s));
    longWord[zlv::lessonValueIndex(1, 1, 1, zlv::Field::Subject)] = QString(kLongWordLetters, u'ж');
    zlv::schedulefile::write(temporary.filePath(u"word.zlv"_s), longWord);

    // A timetable with its database: a lesson cancelled and homework set on the
    // day asked for. No target: Qt's SQLite driver is loaded for it, about a
    // millisecond that the plain query does not pay.
    QFile::copy(temporary.filePath(u"zlv.zlv"_s), temporary.filePath(u"dated.zlv"_s));
    runOnce(program, {u"--cancel"_s, u"2027-03-02"_s, u"2"_s, u"--schedule"_s, u"dated.zlv"_s});
    runOnce(program,
        {u"--homework-set"_s, u"2027-03-02"_s, u"1"_s, u"Задачи 1–5"_s, u"--schedule"_s, u"dated.zlv"_s});
    if (!QFileInfo::exists(temporary.filePath(u"dated.zlv.db"_s)))
        fail("the timetable's database was not written");

    std::vector<Command> commands {
        {"--day 2027-03-02 --json", {u"--day"_s, u"2027-03-02"_s, u"--json"_s}, kCommandTarget, {}, {}},
        {"--day, with its database",
            {u"--day"_s, u"2027-03-02"_s, u"--json"_s, u"--schedule"_s, u"dated.zlv"_s}, 0, {}, {}},
        {"--day 2027-03-02", {u"--day"_s, u"2027-03-02"_s}, kCommandTarget, {}, {}},
        {"--tomorrow", {u"--tomorrow"_s}, kCommandTarget, {}, {}},
        {"--week 2027-03-02 --json", {u"--week"_s, u"2027-03-02"_s, u"--json"_s}, kCommandTarget, {}, {}},
        {"--parity-weeks 10", {u"--parity-weeks"_s, u"10"_s}, kCommandTarget, {}, {}},
        {"--ics, a year",
            {u"--ics"_s, u"year.ics"_s, u"--from"_s, u"2027-01-01"_s, u"--to"_s, u"2027-12-31"_s},
            kExportTarget, {}, {}},
        {"--pdf", {u"--pdf"_s, u"sheet.pdf"_s}, 0, {}, {}},
        {"--pdf, a 10^6-letter word", {u"--pdf"_s, u"word.pdf"_s, u"--schedule"_s, u"word.zlv"_s},
            kLongWordTarget, {}, {}},
    };
    for (int i = 0; i < kWarmUpRuns; ++i)
        for (Command &c : commands) {
            runOnce(c.arguments.isEmpty() ? floor : program, c.arguments);
            runOnce(floor, {});
        }
    // In turns, each command beside a run of the floor.
    for (int i = 0; i < runs; ++i)
        for (Command &c : commands) {
            c.runs.push_back(runOnce(program, c.arguments));
            c.floor.push_back(runOnce(floor, {}));
        }

    QFile calendar(temporary.filePath(u"year.ics"_s));
    if (!calendar.open(QIODevice::ReadOnly))
        fail("the year's calendar was not written");
    const int events = int(calendar.readAll().count("BEGIN:VEVENT"));

    std::printf("Command line, %d runs of each in turns with the floor, a bare QCoreApplication printing a "
                "JSON line (medians)\n",
        runs);
    std::printf("  %-26s %8s %8s %8s %9s %9s %8s %8s\n", "", "ms", "floor", "ratio", "peak MB", "floor MB",
        "libs", "GUI libs");
    const QStringList floorLibraries = librariesLoaded(floor, {}, scratch);
    std::vector<std::pair<const Command *, QStringList>> gui;
    bool met = true;
    double sheetMs = 0;
    for (const Command &c : commands) {
        std::vector<double> ms, ratio, peak, floorMs, floorPeak;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            ms.push_back(c.runs[i].ms);
            floorMs.push_back(c.floor[i].ms);
            ratio.push_back(c.runs[i].ms / c.floor[i].ms);
            peak.push_back(c.runs[i].peakMb);
            floorPeak.push_back(c.floor[i].peakMb);
        }
        const QStringList libraries = librariesLoaded(program, c.arguments, scratch);
        const QStringList guiLibraries = libraries.filter(kGuiLibraries);
        std::printf("  %-26s %8.1f %8.1f %7.2fx %9.1f %9.1f %8lld %8lld\n", c.name, median(ms),
            median(floorMs), median(ratio), median(peak), median(floorPeak),
            static_cast<long long>(libraries.size()), static_cast<long long>(guiLibraries.size()));
        if (!guiLibraries.isEmpty())
            gui.emplace_back(&c, guiLibraries);
        if (c.target == kCommandTarget)
            met = met && median(ratio) <= kCommandTarget && guiLibraries.isEmpty()
                && median(peak) - median(floorPeak) <= kCommandMemoryTargetMb;
        if (c.target == kExportTarget) {
            std::printf("  %-26s %d events, %.1f us an event above the floor\n", "", events,
                (median(ms) - median(floorMs)) * 1000.0 / events);
            std::printf("  %-44s %7.2fx (at most %.2fx): %s\n", "the year's export against the floor",
                median(ratio), kExportTarget, median(ratio) <= kExportTarget ? "met" : "not met");
        }
        if (c.target == 0)
            sheetMs = median(ms);
        if (c.target == kLongWordTarget) {
            const double againstSheet = median(ms) / sheetMs;
            std::printf("  %-44s %7.2fx (at most %.2fx): %s\n", "the long word against the ordinary sheet",
                againstSheet, kLongWordTarget, againstSheet <= kLongWordTarget ? "met" : "not met");
        }
    }
    std::printf("  %-26s %lld libraries\n", "the floor loads", static_cast<long long>(floorLibraries.size()));
    for (auto &[command, libraries] : gui)
        std::printf("  %s loads: %s\n", command->name,
            qPrintable(libraries.replaceInStrings(QRegularExpression(u".*/"_s), QString()).join(u", "_s)));
    std::printf("  %-44s %s\n",
        "each query within 1.3x the floor, 3 MB above it, no GUI library:", met ? "met" : "not met");
    return 0;
}
