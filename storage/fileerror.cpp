// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fileerror.h"

#include "storage/safewrite.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QString fileErrorReason(const QString &path, int systemError, const QString &systemText)
{
    // What stands at the path says more than the system's code: opening a
    // folder may fail with any of several codes, or none.
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return u"это папка, а не файл"_s;
    if (info.exists() && !info.isFile())
        return u"это устройство или канал, а не файл"_s;

    switch (systemError) {
    case ENOENT:
        return info.absoluteDir().exists() ? u"файл не найден"_s : u"папка не найдена"_s;
    case ENOTDIR:
        return u"часть пути к файлу — не папка"_s;
    case EACCES:
    case EPERM:
        if (!info.exists())
            return u"нет доступа к папке"_s;
        if (info.isReadable() && isReadOnlyFile(path))
            return u"файл защищён от записи"_s;
        return u"нет доступа к файлу"_s;
    case EROFS:
        return u"диск доступен только для чтения"_s;
    case ENOSPC:
    case EDQUOT:
        return u"на диске нет места"_s;
    case EFBIG:
        return u"файл больше, чем позволяет система"_s;
    case EISDIR:
        return u"это папка, а не файл"_s;
    default:
        break;
    }
    return systemText.isEmpty() ? u"причина неизвестна"_s : u"системная ошибка ("_s + systemText + u')';
}

} // namespace zlv
