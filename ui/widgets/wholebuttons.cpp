// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/wholebuttons.h"

namespace zlv {

bool WholeCheckBox::hitButton(const QPoint &pos) const
{
    // Both are in the widget's own coordinates, so blank space beside the caption counts too.
    return rect().contains(pos);
}

bool WholeRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace zlv
