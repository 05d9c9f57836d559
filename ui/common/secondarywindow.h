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

} // namespace zlv
