// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace zlv::test {

// A settings file with the autumn term of 2027, 1 September to 30 December,
// weeks counted from Monday 6 September 2027 as a numerator week, and its
// replacements in "zam":
//  1  04.11.2027  day off (a holiday on a Thursday)
//  2  2027-11-06  Monday, denominator (a Saturday of a numerator week)
//  3  08.11.2027  day off (a Monday)
//  4  31.02.2027  no such date: unreadable
//  5  05.11.2027  day code 9: unreadable
//  6  the zero entry
//  7  13.11.2027  Wednesday, numerator, entered again as
//  8  13.11.2027  Tuesday, denominator
// Entries 9 to 30 are missing. Pass followsTerm false for "realterm=0".
QByteArray termSettingsFile(bool followsTerm = true);

} // namespace zlv::test
