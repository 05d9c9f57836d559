// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"

#include <QString>

namespace zlv {

// A window that can be handed a timetable to hold unsaved, such as one read
// from a calendar: nothing is written until the student saves it.
class UnsavedTimetable
{
public:
    virtual ~UnsavedTimetable() = default;
    // Fills the fields with values; a save first offers offeredPath.
    virtual void holdUnsaved(const ScheduleValues &values, const QString &offeredPath) = 0;
};

} // namespace zlv
