// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/settingslocation.h"

#include <QString>

namespace zlv {

// Why an export or an import may not be written to target: after following links it is the
// schedule file in use, the default schedule file (the "Fname" setting, and
// "zlv.zlv" in the current folder), the database beside either or the
// settings file, or one of its links
// was left by another user in a shared folder (plantedLinkProblem). The
// refusal names the file and what it is; empty when target is none of them.
QString ownFileConflict(const QString &target, const QString &scheduleFileInUse,
    const SettingsLocation &settings = ExecutableSettingsLocation());

// Throws UserError with ownFileConflict's refusal, when there is one.
void refuseOwnFile(const QString &target, const QString &scheduleFileInUse, const SettingsLocation &settings);

} // namespace zlv
