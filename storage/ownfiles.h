// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zlv {

// Why target may not be written over by an export or an import: after links
// are followed, it is the schedule file in use, the default schedule file
// ("zlv.zlv" in the current folder, or the one the settings name) or the
// settings file "zlv1.ini". The Russian refusal names the file and what it
// is; empty when target is none of them.
QString ownFileConflict(const QString &target, const QString &scheduleFileInUse);

} // namespace zlv
