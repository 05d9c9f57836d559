// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace zlv {

// One lesson: three free texts, never parsed or validated.
struct TPara
{
    QString Subject;
    QString Kind;
    QString Room;
};

inline constexpr int ParityCount = 2; // 1 numerator, 2 denominator
inline constexpr int DayCount = 6; // Monday .. Saturday
inline constexpr int LessonCount = 6;
inline constexpr int FieldCount = 3; // Subject, Kind, Room
inline constexpr int LessonValueCount = ParityCount * DayCount * LessonCount * FieldCount; // 216
inline constexpr int ScheduleValueCount = LessonValueCount + LessonCount; // 222

enum class Field { Subject = 1, Kind = 2, Room = 3 };

// The 222 values of a schedule file, in line order.
using ScheduleValues = std::array<QString, ScheduleValueCount>;

// Zero-based index of a lesson field in file order; parity, day and lesson count from 1.
constexpr int lessonValueIndex(int parity, int day, int lesson, Field field)
{
    return 108 * (parity - 1) + 18 * (day - 1) + 3 * (lesson - 1) + static_cast<int>(field) - 1;
}

// Zero-based index of the start time of a lesson (1..6) in file order.
constexpr int startTimeValueIndex(int lesson)
{
    return LessonValueCount + lesson - 1;
}

// Lessons by [parity 1..2][day 1..6][lesson 1..6]; stored zero-based.
class Timetable
{
public:
    TPara &at(int parity, int day, int lesson) { return m_lessons[parity - 1][day - 1][lesson - 1]; }
    const TPara &at(int parity, int day, int lesson) const
    {
        return m_lessons[parity - 1][day - 1][lesson - 1];
    }

    // Takes the lesson values (the first 216) of a schedule file.
    void assign(const ScheduleValues &values)
    {
        for (int p = 1; p <= ParityCount; ++p)
            for (int d = 1; d <= DayCount; ++d)
                for (int l = 1; l <= LessonCount; ++l)
                    at(p, d, l) = {values[lessonValueIndex(p, d, l, Field::Subject)],
                        values[lessonValueIndex(p, d, l, Field::Kind)],
                        values[lessonValueIndex(p, d, l, Field::Room)]};
    }

private:
    std::array<std::array<std::array<TPara, LessonCount>, DayCount>, ParityCount> m_lessons {};
};

} // namespace zlv
