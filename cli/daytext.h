#pragma once

#include "components/dayplan.h"

#include <QJsonObject>
#include <QString>

namespace zlv::cli {

// A day as the main window shows it: "Понедельник, 01.09.2025, числитель",
// then one line per lesson (number, start time, subject, kind, room,
// separated by tabs; rows without a subject are left out), "Занятий нет" on a
// weekday without one, or "Выходной!!!" on a Sunday. No line break at the end.
QString dayText(const DayPlan &plan);

// The same for scripts: date, weekday, parity and its word, and the lessons
// with number, start, end (start + lesson length), subject, kind and room.
QJsonObject dayJson(const DayPlan &plan, int lessonLength);

} // namespace zlv::cli
