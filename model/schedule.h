// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"

#include <QString>

#include <array>

namespace zlv {

// A timetable with its six start times, as a schedule file holds them.
struct Schedule
{
    zlv::Timetable Timetable;
    std::array<QString, LessonCount> StartTimes {};

    static Schedule fromValues(const ScheduleValues &values)
    {
        Schedule schedule;
        schedule.Timetable.assign(values);
        for (int lesson = 1; lesson <= LessonCount; ++lesson)
            schedule.StartTimes[lesson - 1] = values[startTimeValueIndex(lesson)];
        return schedule;
    }
};

// How long a lesson lasts unless its start time gives its end, in minutes.
inline constexpr int DefaultLessonMinutes = 90;
inline constexpr int MinLessonMinutes = 10;
inline constexpr int MaxLessonMinutes = 240;

} // namespace zlv
