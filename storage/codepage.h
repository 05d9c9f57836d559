// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zlv::cp1251 {

// Every byte maps to one character and back, so bytes read from a file are
// written again unchanged. 0x98, which the code page leaves unassigned, maps
// to U+0098 for that reason.
QString decode(QByteArrayView bytes);

// A character the code page cannot hold becomes '?'.
QByteArray encode(QStringView text);

bool canEncode(QStringView text);

} // namespace zlv::cp1251
