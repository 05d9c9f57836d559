#pragma once

#include <QByteArray>
#include <QString>

namespace zlv::bench {

// A settings file as a user's program leaves it: the options that start-up
// and "Файл по умолчанию" write, then the 90 "zam" keys of the replacements.
QByteArray realisticSettingsFile(const QString &scheduleFileName);

// Writes bytes to a file, replacing it; returns false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace zlv::bench
