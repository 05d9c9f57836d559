// SPDX-License-Identifier: GPL-3.0-or-later
// The micro-benchmarks' own main: an application object for the windows,
// Google Benchmark's usual output, then what our code adds to each floor.

#include "bench/micro.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zlv::bench {
namespace {

struct Row
{
    std::string what;
    std::string whose;
};

// add is called while other source files initialise their globals, before main and in no fixed
// order between files. A static inside the function exists from its first use, which a global
// vector would not guarantee.
std::vector<Row> &registered()
{
    static std::vector<Row> rows;
    return rows;
}

// Keeps the time of every run, the median when repetitions are asked for.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    // Keyed "what/whose", the same text that printSummary puts together from a Row.
    std::map<std::string, double> microseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // Without repetitions the single run is kept. With them the first is stored, later
            // ones are passed over and the median replaces it: 5, 9, 6 stores 5, then 6. run_name
            // lacks the aggregate's suffix, so both share one key.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                // The adjusted time is in the run's own unit; dividing by the multiplier gives
                // seconds, whatever unit was chosen.
                const double us
                    = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
                const std::string name = run.run_name.str();
                if (median || !microseconds.count(name))
                    microseconds[name] = us;
            }
        }
    }
};

void printSummary(const std::map<std::string, double> &us)
{
    std::printf("\nWhat our code adds (real time per call, microseconds)\n");
    std::printf("  %-34s %12s   %-44s %10s %8s\n", "", "zelovarika", "floor", "us", "ratio");
    std::string group;
    for (const Row &row : registered()) {
        // Each block starts at a floor's row. Only the latest group is remembered, so floors of
        // one benchmark need to be registered without another's floor between them, or its block
        // prints twice.
        if (row.whose == kOurs || row.what == group)
            continue;
        group = row.what;
        const auto ours = us.find(row.what + '/' + kOurs);
        if (ours == us.end())
            continue;
        bool first = true;
        for (const Row &floor : registered()) {
            // A floor without a figure, because it was filtered out or failed, is left out of the
            // table.
            const auto f = us.find(floor.what + '/' + floor.whose);
            if (floor.what != group || floor.whose == kOurs || f == us.end())
                continue;
            char oursText[32] = "";
            if (first)
                std::snprintf(oursText, sizeof oursText, "%.2f", ours->second);
            std::printf("  %-34s %12s   %-44s %10.2f %7.1fx\n", first ? group.c_str() : "", oursText,
                floor.whose.c_str(), f->second, ours->second / f->second);
            first = false;
        }
    }
}

} // namespace

void add(const char *what, const char *whose, std::function<void()> call)
{
    registered().push_back({what, whose});
    // The lambda owns a copy of call, so a toggle or counter inside it carries on from one
    // iteration to the next.
    benchmark::RegisterBenchmark((std::string(what) + '/' + whose).c_str(), [call](benchmark::State &state) {
        for (auto _ : state)
            call();
    })->Unit(benchmark::kMicrosecond);
}

QByteArray posixReadAll(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    if (fd < 0)
        return bytes;
    char buffer[16384];
    // 40000 bytes arrive as 16384, 16384 and 7232, then a read of 0 ends the loop.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

void posixSafeReplace(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // The new file lies in the target's folder because rename replaces atomically only within one
    // file system.
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    // Syncing comes before the rename; otherwise a crash could leave the name on a file whose
    // bytes never reached the disk. A short write or failed sync leaves the target as it was.
    const bool durable = ::fdatasync(fd) == 0;
    ::close(fd);
    if (written && durable)
        ::rename(temporary.constData(), target.constData());
}

} // namespace zlv::bench

int main(int argc, char *argv[])
{
    // The windows are built and painted without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built first, as it takes Qt's own options out of argv; the check below would reject them.
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    zlv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    zlv::bench::printSummary(reporter.microseconds);
    zlv::bench::releaseWindows();
    return 0;
}
