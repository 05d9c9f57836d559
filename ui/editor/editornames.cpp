// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editornames.h"

#include <algorithm>

namespace zlv::editor {
namespace {

// The denominator copy of a control has the numerator's number plus these.
constexpr int DenominatorEditShift = 72;
constexpr int DenominatorComboShift = 36;

// From Tuesday on, each day's twelve edits are numbered along the rows, the
// Subject and Room edits taking these places after the day's first number.
constexpr std::array<int, LessonCount> SubjectOffsets {0, 3, 4, 7, 8, 11};
constexpr std::array<int, LessonCount> RoomOffsets {1, 2, 5, 6, 9, 10};
constexpr int EditsPerDay = 2 * LessonCount;

// Monday's edits are 1 .. 12, so Tuesday's start at 13.
int firstEditOfDay(int day)
{
    return EditsPerDay * (day - 1) + 1;
}

// The place (1..6) of a Monday row in MondayColumnRows.
int mondayColumnPlace(int lesson)
{
    return static_cast<int>(
               std::find(MondayColumnRows.begin(), MondayColumnRows.end(), lesson) - MondayColumnRows.begin())
        + 1;
}

int numeratorSubject(int day, int lesson)
{
    return day == 1 ? lesson : firstEditOfDay(day) + SubjectOffsets[lesson - 1];
}

int numeratorRoom(int day, int lesson)
{
    return day == 1 ? LessonCount + mondayColumnPlace(lesson) : firstEditOfDay(day) + RoomOffsets[lesson - 1];
}

int numeratorKind(int day, int lesson)
{
    return day == 1 ? mondayColumnPlace(lesson) : LessonCount * (day - 1) + lesson;
}

} // namespace

int subjectEditNumber(int parity, int day, int lesson)
{
    return numeratorSubject(day, lesson) + DenominatorEditShift * (parity - 1);
}

int kindComboNumber(int parity, int day, int lesson)
{
    return numeratorKind(day, lesson) + DenominatorComboShift * (parity - 1);
}

int roomEditNumber(int parity, int day, int lesson)
{
    return numeratorRoom(day, lesson) + DenominatorEditShift * (parity - 1);
}

int everyWeekBoxNumber(int day, int lesson)
{
    return LessonCount * (day - 1) + lesson;
}

int lessonLabelNumber(int parity, int day, int lesson)
{
    return LessonCount * (DayCount * (parity - 1) + day - 1) + lesson;
}

int startTimeEditNumber(int lesson)
{
    return ParityCount * DenominatorEditShift + lesson;
}

int startTimeLabelNumber(int lesson)
{
    return StartTimeCaptionLabel + lesson;
}

int weekPageNumber(int parity)
{
    return DayCount + parity;
}

int dayPageControlNumber(int parity)
{
    return parity == 1 ? 1 : 3;
}

int dayPageNumber(int parity, int day)
{
    return parity == 1 ? day : weekPageNumber(ParityCount) + day;
}

int detailsNumber(int parity, int day, int lesson)
{
    return (parity - 1) * DayCount * LessonCount + (day - 1) * LessonCount + lesson;
}

} // namespace zlv::editor
