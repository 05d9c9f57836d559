// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extras.h"
#include "model/lesson.h"

#include <QString>

#include <array>

namespace zlv {

// A timetable with its six start times, as a schedule file holds them, and
// what the timetable keeps beside the file: its lessons' teachers and weeks,
// and the changes for particular dates.
struct Schedule
{
    zlv::Timetable Timetable;
    std::array<QString, LessonCount> StartTimes {};
    TimetableExtras Extras;

    // What a schedule file holds, without extras.
    static Schedule fromValues(const ScheduleValues &values)
    {
        Schedule schedule;
        schedule.Timetable.assign(values);
        for (int lesson = 1; lesson <= LessonCount; ++lesson)
            schedule.StartTimes[lesson - 1] = values[startTimeValueIndex(lesson)];
        return schedule;
    }
    // The 222 values of the schedule file that holds it.
    ScheduleValues values() const
    {
        ScheduleValues values;
        for (int p = 1; p <= ParityCount; ++p)
            for (int d = 1; d <= DayCount; ++d)
                for (int l = 1; l <= LessonCount; ++l) {
                    const TPara &lesson = Timetable.at(p, d, l);
                    values[lessonValueIndex(p, d, l, Field::Subject)] = lesson.Subject;
                    values[lessonValueIndex(p, d, l, Field::Kind)] = lesson.Kind;
                    values[lessonValueIndex(p, d, l, Field::Room)] = lesson.Room;
                }
        for (int lesson = 1; lesson <= LessonCount; ++lesson)
            values[startTimeValueIndex(lesson)] = StartTimes[lesson - 1];
        return values;
    }
};

// How long a lesson lasts unless its start time gives its end, in minutes.
inline constexpr int DefaultLessonMinutes = 90;
// How many minutes before each lesson a reminder comes, 0 for none: the
// menu, the calendar export, the sync and the command line offer the same.
inline constexpr std::array<int, 5> ReminderChoices {0, 5, 10, 15, 30};
inline constexpr int MinLessonMinutes = 10;
inline constexpr int MaxLessonMinutes = 240;

} // namespace zlv
