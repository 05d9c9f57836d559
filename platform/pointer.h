// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <optional>

// The screen pointer as the windowing system has it. Where there is no
// windowing system we can talk to (no X11, the offscreen platform), reads give
// nothing and the rest does nothing.
namespace zlv::platform {

enum class PointerButton { Left, Right };

// The pointer's position in screen coordinates, asked afresh on every call.
std::optional<QPoint> pointerPosition();
void movePointer(int x, int y);
// One press or release into the system's input, wherever the pointer is.
void injectPointerButton(PointerButton button, bool press);

// The pointer's display count, process-wide and starting at zero: the pointer
// shows while it is zero or more, so every hide needs its own show.
void hidePointer();
void showPointer();

// The windowing system's side of the display count.
void setPointerHidden(bool hidden);

} // namespace zlv::platform
