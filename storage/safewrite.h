// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zlv {

// Replaces the file at path with bytes: written to a new file beside it and
// renamed over it, so a full disk or a crash leaves either the old or the new
// contents. A symbolic link stays a link (its target is replaced) and the file
// keeps its permissions, and its owner where the process may give it. Where
// the folder refuses the new file but the file itself may be written, the
// file is rewritten in place instead: then a full disk or a crash midway can
// leave it short. A read-only file, a target that is not a regular file and
// a link that another user left in a shared folder such as /tmp are refused
// before anything is written. On failure returns false and puts the
// reason, in the user's language, into reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason);

// Saves a file of the user's (a schedule, an export) as writeFileAtomically
// does; throws UserError("Не удалось записать файл «path»: reason") on failure.
void saveUserFile(const QString &path, const QByteArray &bytes);

// True when the file at path may not be written: its permission bits say so
// (for root too, who could write it anyway) or the system refuses the user.
// False for a file that does not exist.
bool isReadOnlyFile(const QString &path);

// Why a write to path may not follow its links: one of them was left by
// another user in a shared folder (sticky and writable by all, as /tmp), and
// neither the writer nor the folder's owner owns it. The system refuses to
// follow such a link (protected symbolic links); a save that follows links
// itself, to write beside their target, keeps the same rule. Empty when the
// way is clear.
QString plantedLinkProblem(const QString &path);

// True when the path names a folder, a pipe or a device: none is a file to
// read or replace, and opening a pipe would block and a device may never end.
bool isSpecialFile(const QString &path);

} // namespace zlv
