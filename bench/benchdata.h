#pragma once

#include "storage/lesson.h"

#include <QByteArray>
#include <QString>

namespace zlv::bench {

// A student's timetable as it is usually filled in: four or five lessons a
// day, Russian subjects and kinds, numbered rooms, the rest left at "-".
// The variant shifts every text so that loading one after the other changes
// every field.
ScheduleValues realisticSchedule(int variant = 0);

// The schedule file bytes of realisticSchedule(variant), as the program writes them.
QByteArray realisticScheduleFile(int variant = 0);

// A settings file as a user's program leaves it: the options that start-up
// and "Файл по умолчанию" write, then the 90 "zam" keys of the replacements.
QByteArray realisticSettingsFile(const QString &scheduleFileName);

// Writes bytes to a file, replacing it; returns false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace zlv::bench
