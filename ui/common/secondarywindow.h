#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace zlv {

// The common frame of the editor, the About window and the replacements
// dialog: caption, the program's icon, the window font, and the outer place
// and size, of which a usual frame takes 8 x 34. Closing one only hides it,
// and never ends the program, even while the main window sits in the tray.
void setUpSecondaryWindow(QWidget *window, const QString &caption, QPoint outerPlace, QSize outerSize);

// How wide a window must be for the title bar to show its title whole: the
// title as window managers draw it (bold, a little larger than the window's
// text) beside the icon and the title bar's buttons.
int wholeTitleWidth(const QWidget *window);

} // namespace zlv
