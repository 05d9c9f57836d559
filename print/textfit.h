// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QFont;
class QPaintDevice;

namespace zlv {

// The text wrapped to width in at most maxLines lines, measured as the device
// draws it; when it still goes on, the last line is shortened with "…".
QStringList fitLines(const QString &text, const QFont &font, QPaintDevice *device, qreal width, int maxLines);

} // namespace zlv
