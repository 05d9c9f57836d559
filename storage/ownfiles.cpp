// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ownfiles.h"

#include "storage/programsettings.h"
#include "storage/settingslocation.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// The file a path ends at once links are followed; a file not there yet by
// its absolute path, its folder's links followed.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

} // namespace

QString ownFileConflict(const QString &target, const QString &scheduleFileInUse)
{
    const QString file = resolved(target);
    const auto refusal = [&target](const QString &what) {
        return u"Файл «%1» — %2; его нельзя перезаписать. Выберите другое имя."_s.arg(target, what);
    };
    const ExecutableSettingsLocation location;
    if (file == resolved(location.settingsFilePath()))
        return refusal(u"файл настроек программы"_s);
    if (!scheduleFileInUse.isEmpty() && file == resolved(scheduleFileInUse))
        return refusal(u"файл расписания, который открыт в программе"_s);
    const QString stored = ProgramSettings(location).scheduleFileName();
    if (file == resolved(stored) || file == resolved(u"zlv.zlv"_s))
        return refusal(u"файл расписания по умолчанию"_s);
    return QString();
}

} // namespace zlv
