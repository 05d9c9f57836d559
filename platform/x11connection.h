// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace zlv::platform {

// Qt's own connection to the X server when the program runs on X11 and the
// connection holds, or nullptr.
xcb_connection_t *x11Connection();

} // namespace zlv::platform
