#include "storage/safewrite.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

QString specialFileReason()
{
    return u"это не обычный файл"_s;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (isSpecialFile(path)) {
        *reason = specialFileReason();
        return false;
    }
    if (const QFileInfo target(path); target.exists() && !target.isWritable()) {
        *reason = u"файл защищён от записи"_s;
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
        *reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace zlv
