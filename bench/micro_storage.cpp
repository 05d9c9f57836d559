// The schedule file and the settings file against bare reads and writes of
// the same bytes.

#include "bench/benchdata.h"
#include "bench/micro.h"
#include "storage/schedulefile.h"
#include "storage/settingsfile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace zlv::bench {
namespace {

// A folder with a user's schedule file and settings file, for the whole run.
struct Files
{
    QTemporaryDir folder;
    QString schedule = folder.filePath(u"zlv.zlv"_s);
    QString settings = folder.filePath(u"zlv1.ini"_s);
    ScheduleValues values = realisticSchedule();
    QByteArray scheduleBytes = realisticScheduleFile();
    QByteArray settingsBytes = realisticSettingsFile(schedule);

    Files()
    {
        writeFile(schedule, scheduleBytes);
        writeFile(settings, settingsBytes);
    }
};

Files &files()
{
    static Files f;
    return f;
}

QByteArray qfileReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void qfileWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void scheduleRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(schedulefile::read(files().schedule));
}

void scheduleReadQFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qfileReadAll(files().schedule));
}

void scheduleReadPosix(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(posixReadAll(files().schedule));
}

void scheduleWrite(benchmark::State &state)
{
    for (auto _ : state)
        schedulefile::write(files().schedule, files().values);
}

void scheduleWriteQFile(benchmark::State &state)
{
    for (auto _ : state)
        qfileWrite(files().schedule, files().scheduleBytes);
}

void scheduleWritePosixSafe(benchmark::State &state)
{
    for (auto _ : state)
        posixSafeReplace(files().schedule, files().scheduleBytes);
}

void settingsReadString(benchmark::State &state)
{
    const SettingsFile settings(files().settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.ReadString(u"options"_s, u"Fname"_s, u"zlv.zlv"_s));
}

void settingsReadInteger(benchmark::State &state)
{
    const SettingsFile settings(files().settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.ReadInteger(u"options"_s, u"par"_s, 6));
}

void settingsReadQFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qfileReadAll(files().settings));
}

void settingsReadPosix(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(posixReadAll(files().settings));
}

// The last "zam" key: the whole file is searched before it is found.
void settingsWriteString(benchmark::State &state)
{
    const SettingsFile settings(files().settings);
    for (auto _ : state)
        settings.WriteString(u"zam"_s, u"cz-30"_s, u"0"_s);
}

void settingsWriteQFile(benchmark::State &state)
{
    for (auto _ : state)
        qfileWrite(files().settings, qfileReadAll(files().settings));
}

void settingsWritePosixSafe(benchmark::State &state)
{
    for (auto _ : state)
        posixSafeReplace(files().settings, posixReadAll(files().settings));
}

[[maybe_unused]] const bool registered = [] {
    add("schedule file: read 222 lines", kOurs, scheduleRead);
    add("schedule file: read 222 lines", "floor QFile open + readAll", scheduleReadQFile);
    add("schedule file: read 222 lines", "floor POSIX open + read", scheduleReadPosix);
    add("schedule file: write 222 lines", kOurs, scheduleWrite);
    add("schedule file: write 222 lines", "floor QFile open + write", scheduleWriteQFile);
    add("schedule file: write 222 lines", "floor POSIX write + fdatasync + rename", scheduleWritePosixSafe);
    add("settings: ReadString", kOurs, settingsReadString);
    add("settings: ReadString", "floor QFile open + readAll", settingsReadQFile);
    add("settings: ReadString", "floor POSIX open + read", settingsReadPosix);
    add("settings: ReadInteger", kOurs, settingsReadInteger);
    add("settings: ReadInteger", "floor QFile open + readAll", settingsReadQFile);
    add("settings: ReadInteger", "floor POSIX open + read", settingsReadPosix);
    add("settings: WriteString", kOurs, settingsWriteString);
    add("settings: WriteString", "floor QFile readAll + write", settingsWriteQFile);
    add("settings: WriteString", "floor POSIX read + write + fdatasync + rename", settingsWritePosixSafe);
    return true;
}();

} // namespace
} // namespace zlv::bench
