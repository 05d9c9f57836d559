// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zlv::autostart {

// The desktop's autostart entry of the program ($XDG_CONFIG_HOME/autostart,
// by the Desktop Entry and Desktop Application Autostart specifications).
QString entryPath();

// Whether the entry is there and not switched off (Hidden=true).
bool isOn();

// Writes the entry so that the session starts program with --minimized in
// folder (where it finds its schedule file), or removes it. Throws UserError.
void turnOn(const QString &program, const QString &folder);
void turnOff();

// The entry's text.
QByteArray entryText(const QString &program, const QString &folder);

} // namespace zlv::autostart
