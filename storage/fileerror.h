// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/usererror.h"

#include <QString>

namespace zlv {

// Why the file at path could not be opened, read or written, in the user's
// language: a folder or a device in place of a file, a missing file or folder,
// no access, a read-only file or disk, a full disk. systemError is errno as the
// failing call left it (0 when there is none); systemText is the system's own
// description, given in brackets when none of these causes fits.
QString fileErrorReason(const QString &path, int systemError, const QString &systemText = QString());

} // namespace zlv
