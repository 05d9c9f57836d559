// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ownfiles.h"

#include "storage/fileerror.h"
#include "storage/programsettings.h"
#include "storage/safewrite.h"
#include "storage/timetabledatabase.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Where a write to path would land: the file at the end of any links, even
// one that does not exist yet, in its folder with links resolved too.
QString landingPath(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + u'/' + info.fileName();
}

// One file under two names: by where the names lead, or, for hard links, by
// the file itself.
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (landingPath(a) == landingPath(b))
        return true;
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

} // namespace

QString ownFileConflict(
    const QString &target, const QString &scheduleFileInUse, const SettingsLocation &settings)
{
    if (const QString planted = plantedLinkProblem(target); !planted.isEmpty())
        return u"Нельзя записать файл «%1»: %2."_s.arg(target, planted);
    const QString settingsFile = settings.settingsFilePath();
    struct Own
    {
        QString path;
        QString what;
    };
    const QString defaultFile = ProgramSettings(settings).scheduleFileName();
    const Own own[] = {
        {scheduleFileInUse, u"файл расписания, открытый в программе"_s},
        {defaultFile, u"файл расписания по умолчанию"_s},
        {u"zlv.zlv"_s, u"файл расписания по умолчанию"_s},
        {settingsFile, u"файл настроек программы"_s},
        // What the timetables keep beside their files.
        {TimetableDatabase::pathFor(scheduleFileInUse), u"база расписания, открытого в программе"_s},
        {TimetableDatabase::pathFor(defaultFile), u"база расписания по умолчанию"_s},
    };
    for (const Own &file : own) {
        if (!sameFile(target, file.path))
            continue;
        const QString what = QFileInfo(target).isSymLink()
            ? u"это ссылка на %1 «%2»"_s.arg(file.what, landingPath(target))
            : u"это %1"_s.arg(file.what);
        return u"Нельзя записать файл «%1»: %2. Выберите другое имя файла."_s.arg(target, what);
    }
    return QString();
}

void refuseOwnFile(const QString &target, const QString &scheduleFileInUse, const SettingsLocation &settings)
{
    if (const QString refusal = ownFileConflict(target, scheduleFileInUse, settings); !refusal.isEmpty())
        throw UserError(refusal);
}

} // namespace zlv
