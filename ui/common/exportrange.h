// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/schedule.h"

#include <QDate>
#include <QString>

#include <functional>

namespace zlv {

// What an export of the term's lessons is asked for: the calendar file's
// and the sync's dates, lesson length and reminder.
struct ExportRequest
{
    QDate from;
    QDate to;
    int lengthMinutes = DefaultLessonMinutes;
    int reminderMinutes = 0; // before each lesson; 0 none
};

// Why a range of dates cannot be exported, or an empty text when it can.
using RangeCheck = std::function<QString(const QDate &from, const QDate &to)>;

} // namespace zlv
