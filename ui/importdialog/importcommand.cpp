// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/importdialog/importcommand.h"

#include "document/timetabledocument.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "storage/timetabledatabase.h"
#include "ui/common/dialogs.h"
#include "ui/importdialog/importdialog.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// The name offered for an imported timetable: beside the schedule file, one
// that is not taken yet, by a file or by a database of its name,
// "zlv-импорт.zlv", "zlv-импорт-2.zlv", ….
QString importedFileName(const QString &scheduleFile)
{
    const QFileInfo schedule(scheduleFile);
    const QString stem = schedule.absoluteDir().filePath(schedule.completeBaseName() + u"-импорт"_s);
    const auto taken = [](const QString &name) {
        return QFileInfo::exists(name) || QFileInfo::exists(TimetableDatabase::pathFor(name));
    };
    QString name = stem + u".zlv"_s;
    for (int n = 2; taken(name); ++n)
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
    const Services services = m_context.services;
    const QString scheduleFile = services.timetable->fileName();
    ImportQuestion question;
    question.calendar = readStudyCalendar(ProgramSettings(*services.settings));
    question.startTimes.fill(u"---"_s);
    if (QFileInfo::exists(scheduleFile))
        question.startTimes = services.timetable->readAgain().StartTimes;
    question.offeredPath = importedFileName(scheduleFile);
    // Written as --import --out writes it; never over the program's own files.
    question.save = [services, scheduleFile](const QString &path, const import::Result &imported) {
        refuseOwnFile(path, scheduleFile, *services.settings);
        TimetableDocument::write(path, imported.values, imported.extras.details, imported.extras.changes);
    };
    // As "Файл по умолчанию" chooses it, and read at once.
    question.open = [services, events = m_context.events](const QString &path) {
        ProgramSettings(*services.settings).setScheduleFileName(QFileInfo(path).absoluteFilePath());
        emit events->scheduleFileChosen();
    };
    question.setWeeks = [services, events = m_context.events](const WeekAnchor &weeks) {
        ProgramSettings(*services.settings).setWeekAnchor(weeks);
        emit events->weekRuleChanged();
    };
    services.dialogs->ask(m_context.window, question);
}

} // namespace zlv
