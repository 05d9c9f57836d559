// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/changes.h"
#include "domain/dayplan.h"
#include "domain/homework.h"

#include <QJsonObject>
#include <QString>

namespace zlv::cli {

// A day as the main window shows it: "Понедельник, 01.09.2025, числитель",
// the replacement's line when one applies ("Перенос: по расписанию
// понедельника, знаменатель"), then one line per lesson (number, start time,
// subject, kind, room, separated by tabs; rows without a subject are left
// out), "Занятий нет" on a weekday without one, "Выходной!!!" on a day off,
// "Каникулы" outside the term. No line break at the end.
QString dayText(const DayPlan &plan);

// The same for scripts: date, weekday, the week's parity and its word, the
// replacement that applied (null for none) and whether the date is outside
// the term, and the lessons with number, start, end (start + lesson length),
// subject, kind and room.
QJsonObject dayJson(const DayPlan &plan, int lessonLength);

// A replacement for scripts: its date, day code, weekday, parity and its
// word, whether it is a day off, and its text.
QJsonObject replacementJson(const Replacement &replacement);

// One change as --changes --json lists it.
QJsonObject changeJson(const ListedChange &change);

// One homework as --homework --json lists it.
QJsonObject homeworkListJson(const ListedHomework &homework);

} // namespace zlv::cli
