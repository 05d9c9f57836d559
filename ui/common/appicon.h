// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace zlv {

// The program's icon in every size it is drawn in, for the windows and the
// notification area.
QIcon programIcon();

// The same with the sizes that title bars and taskbars draw, up to 64 x 64.
// On X11 a window hands the window manager every size of its icon when it
// first appears, and the large ones take as long to send as a good part of
// the window; a window shows first with this one, and the full icon follows.
inline constexpr int TitleBarLargestSide = 64;
QIcon titleBarProgramIcon();

} // namespace zlv
