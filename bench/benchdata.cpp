// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/benchdata.h"

#include "storage/codepage.h"
#include "support/sampletimetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

// Sets up what a benchmark runs: a folder holding copies of the programs with a schedule and
// settings beside them, and child processes started with their output thrown away. prepareProgram
// fills the folder and returns the window program's path. A failed copy, write or start there ends
// the benchmark through fail, while writeFile itself just returns false.
extern char **environ;

using namespace Qt::Literals::StringLiterals;

namespace zlv::bench {

QByteArray realisticSettingsFile(const QString &scheduleFileName)
{
    QByteArray bytes = "[options]\r\npar=6\r\nfname=" + cp1251::encode(scheduleFileName) + "\r\n[zam]\r\n";
    for (int entry = 1; entry <= 30; ++entry) {
        // A few replacements filled in, the rest as the dialog writes empty entries.
        const bool filled = entry <= 4;
        const QByteArray n = QByteArray::number(entry);
        // Entry 1 gives 05.11.2026, day 2 and cz 2; entry 5 gives an empty date and zeros. The
        // fixed "0" suits days up to 9, so filled entries may go no further than 5.
        bytes += "data-" + n + '='
            + (filled ? "0" + QByteArray::number(entry + 4) + ".11.2026" : QByteArray()) + "\r\n";
        bytes += "day-" + n + '=' + QByteArray::number(filled ? entry % 7 + 1 : 0) + "\r\n";
        bytes += "cz-" + n + '=' + QByteArray::number(filled ? entry % 2 + 1 : 0) + "\r\n";
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

pid_t spawnQuiet(const QString &executable, const QStringList &arguments, const char *environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(executable);
    // words owns the bytes that argv points into, so it must stay alive and unchanged until the
    // spawn.
    std::vector<QByteArray> words {path};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    // Placed ahead of the inherited variables, so that a lookup from the front, as in glibc's
    // getenv, finds it before one of the same name.
    if (environment)
        envp.push_back(const_cast<char *>(environment));
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        fail("cannot start " + path.toStdString());
    posix_spawn_file_actions_destroy(&actions);
    // The child is not waited for here; the caller has to reap this pid.
    return pid;
}

void fail(const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n",
        qPrintable(QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).fileName()), what.c_str());
    std::exit(1);
}

QString besideMe(const QString &name)
{
    return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).dir().filePath(name);
}

namespace {

void copyReplacing(const QString &from, const QString &to)
{
    // QFile::copy refuses to overwrite, so the old copy goes first; a missing one is no error.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        fail("cannot copy " + from.toStdString());
}

} // namespace

QString prepareProgram(const QDir &folder)
{
    copyReplacing(QStringLiteral(ZLV_PROGRAM), folder.filePath(u"zelovarika"_s));
    const QString window = folder.filePath(u"zelovarika-window"_s);
    copyReplacing(besideMe(u"zlv_startup_window"_s), window);
    // The name given to realisticSettingsFile must match the one the schedule is written under.
    if (!writeFile(folder.filePath(u"zlv.zlv"_s), test::sampleScheduleFile())
        || !writeFile(folder.filePath(u"zlv1.ini"_s), realisticSettingsFile(u"zlv.zlv"_s)))
        fail("cannot write the program's files");
    return window;
}

} // namespace zlv::bench
