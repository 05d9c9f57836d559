#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QDir;

namespace zlv::bench {

// A settings file as a user's program leaves it: the options that start-up
// and "Файл по умолчанию" write, then the 90 "zam" keys of the replacements.
QByteArray realisticSettingsFile(const QString &scheduleFileName);

// Writes bytes to a file, replacing it; returns false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

// Says what went wrong on the error stream and ends the harness.
[[noreturn]] void fail(const std::string &what);

// A file in the harness's own folder, where its children are.
QString besideMe(const QString &name);

// The program reads its settings beside its executable and its schedule
// from the current folder, so it runs as a copy in a folder of its own, with
// the files a user's copy would have: the real executable and printing
// module, the benchmark's window module in place of the real one, the
// sample timetable and a settings file. Returns the executable's copy.
QString prepareProgram(const QDir &folder);

} // namespace zlv::bench
