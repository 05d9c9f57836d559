#pragma once

#include <QIcon>

namespace zlv {

// The program's icon in every size it is drawn in, for the windows and the
// notification area.
QIcon programIcon();

} // namespace zlv
