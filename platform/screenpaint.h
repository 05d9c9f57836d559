// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace zlv {

// The primary screen's resolution in device pixels; an empty size when the
// platform has no screen.
QSize screenResolution();

// Fills the rectangles in solid white straight on the whole screen, over every
// window, in pixels from the primary screen's top-left corner. Nothing removes
// them: they vanish wherever the windows below repaint. Only X11 has such a
// surface; elsewhere nothing is drawn and false is returned.
bool fillOnScreen(const QList<QRect> &rects);

} // namespace zlv
