// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exportdialog/exportcommand.h"

#include "document/timetabledocument.h"
#include "domain/timesource.h"
#include "exporters/calendarexport.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/exportdialog/exportdialog.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Takes a calendar export from the menu click to the saved file. The click handler reads the
// schedule and the settings, asks for the range, length and reminder, then for a file name, and
// passes it all to ics::write. Cancelling either question returns before anything is exported.
void ExportCommand::addTo(QMenu *menu)
{
    addCommandItem(
        m_context, menu, u"ExportCalendar", u"&Экспорт в календарь…", [this] { ExportCalendarClick(); });
}

void ExportCommand::ExportCalendarClick()
{
    const Services &services = m_context.services;
    const TimetableDocument &timetable = *services.timetable;
    // A schedule file that cannot be read is reported before any question;
    // the export writes what the file holds now.
    const Schedule schedule = timetable.readAgain();
    const ProgramSettings settings(*services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    const ics::Range range = ics::defaultRange(services.time->now().date(), calendar);
    const int storedLength = settings.lessonLength();
    // The dialog gets the exporter's own range check, so it judges the dates by the rule of the
    // ics code. The reminder starts from 0 each time, as it is not kept in the settings here.
    const std::optional<ExportRequest> asked = services.dialogs->ask(m_context.window,
        ExportQuestion {{range.from, range.to, storedLength, 0}, calendar.anchor, &ics::rangeProblem});
    if (!asked)
        return;
    // Stored before the file name is asked, so a new length is kept even when that second dialog
    // is cancelled.
    if (asked->lengthMinutes != storedLength)
        settings.setLessonLength(asked->lengthMinutes);
    const QString path = services.dialogs->saveFileName(m_context.window,
        {u"Экспорт в календарь"_s, u"Календарь|*.ics"_s, offeredExportName(timetable.fileName(), u"ics"_s)});
    if (path.isEmpty())
        return;

    const QString target = withExtension(path, u"ics"_s);
    // Checks the name that will really be written: withExtension may have changed the one picked
    // in the dialog.
    refuseOwnFile(target, timetable.fileName(), *services.settings);
    const ics::Result result = ics::write(target,
        ics::requestFor(schedule, timetable.identity(), settings, {asked->from, asked->to},
            asked->lengthMinutes, asked->reminderMinutes));
    tellSaved(m_context, u"Календарь сохранён (занятий: %1): "_s.arg(result.eventCount), target);
    if (const QString notice = result.notice(); !notice.isEmpty())
        services.dialogs->showWarning(m_context.window, applicationTitle(), notice);
}

} // namespace zlv
