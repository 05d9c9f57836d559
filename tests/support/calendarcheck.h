// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zlv::test {

// What the calendar library's restriction check (RFC 5545's rules for each
// component and property) finds wrong in a calendar file: its first error,
// or "not a calendar"; empty when the calendar passes. The export leaves the
// check to the tests and the fuzz target, which run it on every calendar
// they make; it costs the student's run most of a long export's time.
QString calendarRestrictionProblem(const QByteArray &ics);

} // namespace zlv::test
