// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule file and the settings file against bare reads and writes of
// the same bytes.

#include "bench/benchdata.h"
#include "bench/micro.h"
#include "storage/schedulefile.h"
#include "storage/settingsfile.h"
#include "support/sampletimetable.h"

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
    ScheduleValues values = test::sampleTimetable();
    QByteArray scheduleBytes = test::sampleScheduleFile();

    Files()
    {
        writeFile(schedule, scheduleBytes);
        writeFile(settings, realisticSettingsFile(schedule));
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

// The floors of reading a file: the same bytes through QFile and through
// the bare system calls.
void addReadFloors(const char *what, const QString &(*path)())
{
    add(what, "floor QFile open + readAll", [path] { benchmark::DoNotOptimize(qfileReadAll(path())); });
    add(what, "floor POSIX open + read", [path] { benchmark::DoNotOptimize(posixReadAll(path())); });
}

const QString &schedulePath()
{
    return files().schedule;
}

const QString &settingsPath()
{
    return files().settings;
}

[[maybe_unused]] const bool registered = [] {
    const char *scheduleRead = "schedule file: read 222 lines";
    add(scheduleRead, kOurs, [] { benchmark::DoNotOptimize(schedulefile::read(schedulePath())); });
    addReadFloors(scheduleRead, schedulePath);

    const char *scheduleWrite = "schedule file: write 222 lines";
    add(scheduleWrite, kOurs, [] { schedulefile::write(schedulePath(), files().values); });
    add(scheduleWrite, "floor QFile open + write", [] { qfileWrite(schedulePath(), files().scheduleBytes); });
    add(scheduleWrite, "floor POSIX write + fdatasync + rename",
        [] { posixSafeReplace(schedulePath(), files().scheduleBytes); });

    const char *readString = "settings: ReadString";
    add(readString, kOurs, [] {
        benchmark::DoNotOptimize(
            SettingsFile(settingsPath()).ReadString(u"options"_s, u"Fname"_s, u"zlv.zlv"_s));
    });
    addReadFloors(readString, settingsPath);

    const char *readInteger = "settings: ReadInteger";
    add(readInteger, kOurs, [] {
        benchmark::DoNotOptimize(SettingsFile(settingsPath()).ReadInteger(u"options"_s, u"par"_s, 6));
    });
    addReadFloors(readInteger, settingsPath);

    // The last "zam" key: the whole file is searched before it is found.
    const char *writeString = "settings: WriteString";
    add(writeString, kOurs, [] { SettingsFile(settingsPath()).WriteString(u"zam"_s, u"cz-30"_s, u"0"_s); });
    add(writeString, "floor QFile readAll + write",
        [] { qfileWrite(settingsPath(), qfileReadAll(settingsPath())); });
    add(writeString, "floor POSIX read + write + fdatasync + rename",
        [] { posixSafeReplace(settingsPath(), posixReadAll(settingsPath())); });
    return true;
}();

} // namespace
} // namespace zlv::bench
