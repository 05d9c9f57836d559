// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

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

// A PNG picture of the resources, read by Qt's own PNG reader alone: read by
// its name, a picture is first offered to every image format plugin, each
// loaded for it. Kept in the pixmap cache.
QPixmap pngPixmap(const QString &file);

} // namespace zlv
