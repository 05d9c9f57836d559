// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace zlv {

// Runs a step once a top-level window has painted its first frame and put
// it on the screen: queued right after the window's first expose, so that
// the step never delays that frame. Steps given for one window run in the
// order they were given, each as a turn of the event loop of its own; a
// step whose context is gone by then does not run. The window may be shown
// later or may have been shown already.
void afterFirstFrame(QWidget *window, QObject *context, std::function<void()> step);

} // namespace zlv
