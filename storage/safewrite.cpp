// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safewrite.h"

#include "storage/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

namespace {

// Read-only is what the permission bits say, for root too, who may write any
// file: the owner's bit for the owner, any write bit for anyone else.
bool readOnlyByMode(const struct stat &st)
{
    const mode_t writeBits = ::geteuid() == st.st_uid ? S_IWUSR : S_IWUSR | S_IWGRP | S_IWOTH;
    return (st.st_mode & writeBits) == 0;
}

// The new file takes the old one's owner, group and permissions before it
// replaces it; a file written in place keeps them anyway. Only root may give
// a file away, others keep at least the group where they may.
void takeOver(int handle, const struct stat &st)
{
    if (::fchown(handle, st.st_uid, st.st_gid) != 0 && ::fchown(handle, uid_t(-1), st.st_gid) != 0) { }
    if (::fchmod(handle, st.st_mode & 07777) != 0) { }
}

} // namespace

QString plantedLinkProblem(const QString &path)
{
    constexpr int MaxHops = 40; // as the system allows
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < MaxHops; ++hop) {
        const QFileInfo link(at);
        if (!link.isSymLink())
            break;
        struct stat own, folder;
        if (::lstat(QFile::encodeName(at).constData(), &own) != 0
            || ::stat(QFile::encodeName(link.absolutePath()).constData(), &folder) != 0)
            break;
        const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (shared && own.st_uid != ::geteuid() && own.st_uid != folder.st_uid)
            return u"ссылка «"_s + QDir::toNativeSeparators(at)
                + u"» в общей папке принадлежит другому пользователю, а по таким ссылкам программа не пишет"_s;
        at = link.symLinkTarget();
    }
    return QString();
}

bool isReadOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return false;
    return readOnlyByMode(st) || ::access(name.constData(), W_OK) != 0;
}

void saveUserFile(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!writeFileAtomically(path, bytes, &reason))
        throw UserError(u"Не удалось записать файл «"_s + path + u"»: "_s + reason);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (const QString planted = plantedLinkProblem(path); !planted.isEmpty()) {
        *reason = planted;
        return false;
    }
    if (isSpecialFile(path)) {
        *reason = fileErrorReason(path, 0);
        return false;
    }
    struct stat existing;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    if (exists && isReadOnlyFile(path)) {
        *reason = fileErrorReason(path, EACCES); // what the system would answer
        return false;
    }

    // Unbuffered, so that a write the disk refuses fails here: a buffered
    // write that fails only when flushed would still be committed, leaving a
    // short or empty file in place of the old one.
    QSaveFile file(path);
    // A writable file in a folder that refuses new files (a shared program
    // folder) is written in place, as the system's profile functions do; a
    // folder that takes new files always gets the safe replace.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        // A folder that is there but takes no files (such as /proc) answers
        // as if the file were missing.
        const QDir folder = QFileInfo(path).absoluteDir();
        if (error == ENOENT && folder.exists() && !QFileInfo::exists(path))
            *reason
                = u"в папке «"_s + QDir::toNativeSeparators(folder.path()) + u"» нельзя создавать файлы"_s;
        else
            *reason = fileErrorReason(path, error, file.errorString());
        return false;
    }
    if (exists)
        takeOver(file.handle(), existing);
    const bool written = file.write(bytes) == bytes.size();
    if (!written || !file.commit()) {
        *reason = fileErrorReason(path, errno, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace zlv
