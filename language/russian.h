// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zlv {

// Russian for everything Qt says or formats itself, whatever the system's
// locale: Qt's own translations (file dialogs, print dialogs, the command
// line's usage and errors) and Russian as the default locale (month and day
// names, number formats). Call once the application object exists. Returns
// false when Qt's Russian translations are not installed; the default locale
// is Russian all the same.
bool useRussian();

} // namespace zlv
