// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/timetabledocument.h"

#include "storage/programsettings.h"
#include "storage/schedulefile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace zlv {
namespace {

// The file's full path with links followed where it exists.
QString fullPath(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

TimetableDocument::TimetableDocument(const SettingsLocation &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{ }

void TimetableDocument::open(const QString &path)
{
    m_fileName = path;
    m_schedule = Schedule::fromValues(schedulefile::read(path));
    emit changed();
}

void TimetableDocument::reload()
{
    open(ProgramSettings(m_settings).scheduleFileName());
}

Schedule TimetableDocument::readAgain() const
{
    return Schedule::fromValues(schedulefile::read(m_fileName));
}

void TimetableDocument::save(const ScheduleValues &values)
{
    schedulefile::write(m_fileName, values);
    m_schedule = Schedule::fromValues(values);
    emit changed();
}

bool TimetableDocument::isFileInUse(const QString &path) const
{
    return !m_fileName.isEmpty() && fullPath(path) == fullPath(m_fileName);
}

QString TimetableDocument::identity() const
{
    return pathIdentity(m_fileName);
}

QString TimetableDocument::pathIdentity(const QString &path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(fullPath(path).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace zlv
