// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pointer.h"

namespace zlv::platform {

namespace {
int displayCount = 0;
} // namespace

void hidePointer()
{
    // Only the step from 0 to -1 hides the pointer; nested hides just lower the count.
    if (--displayCount == -1)
        setPointerHidden(true);
}

void showPointer()
{
    if (++displayCount == 0)
        setPointerHidden(false);
}

} // namespace zlv::platform
