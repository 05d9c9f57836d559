// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"

#include <QByteArray>

namespace zlv::test {

// A student's timetable as it is usually filled in: four or five lessons a
// day, Russian subjects and kinds, numbered rooms, the rest left at "-".
// The variant shifts every text so that loading one after the other changes
// every field.
ScheduleValues sampleTimetable(int variant = 0);

// The schedule file bytes of sampleTimetable(variant), as the program writes them.
QByteArray sampleScheduleFile(int variant = 0);

// Puts one lesson's subject, kind and room into a schedule's values.
void setLesson(ScheduleValues &values, int parity, int day, int lesson, const TPara &para);

} // namespace zlv::test
