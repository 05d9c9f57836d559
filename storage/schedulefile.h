// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"

#include <QString>

namespace zlv::schedulefile {

// No real timetable comes near these: a larger file is no schedule file, and
// reading it whole would take the memory of a file many times its size.
inline constexpr qint64 MaxFileSize = qint64(8) * 1024 * 1024; // bytes
// The most characters one field of the editor takes; a longer value is
// refused rather than cut.
inline constexpr int MaxValueLength = 1024 * 1024;

// Reads the 222 values of a schedule file. A line ends at LF or CR LF, byte 26
// ends the file, values past the end are empty and lines after the 222nd are
// never read. Throws UserError when the file cannot be opened or read, is
// larger than MaxFileSize or holds a value longer than MaxValueLength.
ScheduleValues read(const QString &path);

// Replaces the file with the 222 values, each followed by CR LF, through
// writeFileAtomically: the previous file stays whole if anything fails, except
// in a folder that refuses new files, where the file is rewritten in place.
// Throws UserError on failure, and before writing a file that read would
// refuse.
void write(const QString &path, const ScheduleValues &values);

// Creates the file with zero bytes, or empties it.
void createEmpty(const QString &path);

// The bytes of one value as written to the file: code page 1251, with line
// breaks and byte 26 replaced so that the value stays one line.
QByteArray encodeValue(const QString &value);

} // namespace zlv::schedulefile
