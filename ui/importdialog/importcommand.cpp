// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/importdialog/importcommand.h"

#include "document/timetabledocument.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/importdialog/importdialog.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// The name offered for an imported timetable: beside the schedule file, one
// that is not taken yet, "zlv-импорт.zlv", "zlv-импорт-2.zlv", ….
QString importedFileName(const QString &scheduleFile)
{
    const QFileInfo schedule(scheduleFile);
    const QString stem = schedule.absoluteDir().filePath(schedule.completeBaseName() + u"-импорт"_s);
    QString name = stem + u".zlv"_s;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'-' + QString::number(n) + u".zlv"_s;
    return name;
}

} // namespace

void ImportCommand::addTo(QMenu *menu)
{
    addCommandItem(
        m_context, menu, u"ImportCalendar", u"&Импорт из календаря…", [this] { ImportCalendarClick(); });
}

void ImportCommand::ImportCalendarClick()
{
    const Services &services = m_context.services;
    const QString scheduleFile = services.timetable->fileName();
    ImportQuestion question;
    question.calendar = readStudyCalendar(ProgramSettings(*services.settings));
    question.startTimes.fill(u"---"_s);
    if (QFileInfo::exists(scheduleFile))
        question.startTimes = services.timetable->readAgain().StartTimes;
    const std::optional<ScheduleValues> imported = services.dialogs->ask(m_context.window, question);
    if (imported && m_context.holdInEditor)
        m_context.holdInEditor(*imported, importedFileName(scheduleFile));
}

} // namespace zlv
