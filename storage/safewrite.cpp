#include "storage/safewrite.h"

#include "storage/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

void saveUserFile(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!writeFileAtomically(path, bytes, &reason))
        throw UserError(u"Не удалось записать файл «"_s + path + u"»: "_s + reason);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (isSpecialFile(path)) {
        *reason = fileErrorReason(path, 0);
        return false;
    }
    if (const QFileInfo target(path); target.exists() && !target.isWritable()) {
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
    const bool written = file.write(bytes) == bytes.size();
    if (!written || !file.commit()) {
        *reason = fileErrorReason(path, errno, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace zlv
