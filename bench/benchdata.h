// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

#include <sys/types.h>

class QDir;

namespace zlv::bench {

// A settings file as a user's program leaves it: the options that start-up
// and "Файл по умолчанию" write, then the 90 "zam" keys of the replacements.
QByteArray realisticSettingsFile(const QString &scheduleFileName);

// Writes bytes to a file, replacing it; returns false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

// Says what went wrong on the error stream and ends the harness.
[[noreturn]] void fail(const std::string &what);

// Starts executable with arguments, its output thrown away, environment (a
// "NAME=value", or nullptr) put before the harness's own; ends the harness
// when it cannot start. Gives the child's pid.
pid_t spawnQuiet(const QString &executable, const QStringList &arguments, const char *environment = nullptr);

// A file in the harness's own folder, where its children are.
QString besideMe(const QString &name);

// The program reads its settings beside its executable and its schedule
// from the current folder, so it runs as a copy in a folder of its own, with
// the files a user's copy would have: the real command `zelovarika`, the
// benchmark's window program in place of the real one (the same program,
// ending at its first frame), the sample timetable and a settings file.
// Returns the window program's copy, which the menu starts; the command is
// "zelovarika" beside it.
QString prepareProgram(const QDir &folder);

} // namespace zlv::bench
