// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pointer.h"

// Built where the X11 client libraries are missing: nothing to ask or move.
namespace zlv::platform {

std::optional<QPoint> pointerPosition()
{
    return std::nullopt;
}

void movePointer(int, int) { }

void injectPointerButton(PointerButton, bool) { }

void setPointerHidden(bool) { }

} // namespace zlv::platform
