// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"

#include <array>

// How the editor's controls are numbered. Parity, day and lesson count from 1
// (numerator 1, denominator 2; Monday 1 .. Saturday 6).
namespace zlv::editor {

// Monday's Kind combos and Room edits are numbered, and reached by Tab, in
// this order of rows.
inline constexpr std::array<int, LessonCount> MondayColumnRows {1, 2, 3, 6, 5, 4};

int subjectEditNumber(int parity, int day, int lesson);
int kindComboNumber(int parity, int day, int lesson);
int roomEditNumber(int parity, int day, int lesson);
// Only numerator rows have an every-week box.
int everyWeekBoxNumber(int day, int lesson);
// The label with the lesson number in front of each row.
int lessonLabelNumber(int parity, int day, int lesson);
// The teacher's and the weeks' fields after each row: 1 .. 72 in the order
// of the schedule file (TeacherEdit1, WeeksEdit1, ...).
int detailsNumber(int parity, int day, int lesson);

// The caption "Время начала" follows the 72 lesson labels.
inline constexpr int StartTimeCaptionLabel = ParityCount * DayCount * LessonCount + 1;
int startTimeEditNumber(int lesson); // Edit145 .. Edit150
int startTimeLabelNumber(int lesson); // Label74 .. Label79

int weekPageNumber(int parity); // TabSheet7, TabSheet8
int dayPageControlNumber(int parity); // PageControl1, PageControl3
int dayPageNumber(int parity, int day); // TabSheet1 .. 6, TabSheet9 .. 14

} // namespace zlv::editor
