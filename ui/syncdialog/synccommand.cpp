// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/syncdialog/synccommand.h"

#include "document/timetabledocument.h"
#include "domain/timesource.h"
#include "exporters/calendarexport.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/syncdialog/syncdialog.h"

#include <QFileInfo>

namespace zlv {

void SyncCommand::addTo(QMenu *menu)
{
    addCommandItem(
        m_context, menu, u"SyncCalendar", u"Син&хронизация с календарём…", [this] { SyncCalendarClick(); });
}

void SyncCommand::SyncCalendarClick()
{
    const Services services = m_context.services;
    const ProgramSettings settings(*services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    const ics::Range range = ics::defaultRange(services.time->now().date(), calendar);
    SyncQuestion question;
    question.server = settings.calendarServer();
    question.initial = {range.from, range.to, settings.lessonLength(), 0};
    question.rangeProblem = &ics::rangeProblem;
    question.timetableId = services.timetable->identity();
    question.timetableName = QFileInfo(services.timetable->fileName()).completeBaseName();
    // The events are made at each sync from what the file holds then. The
    // identity they carry stays with the timetable from the first sync on,
    // in its database, so that a copy synced elsewhere is the same set of events.
    question.events = [services, id = question.timetableId](const ExportRequest &asked) {
        services.timetable->keepIdentity();
        return ics::requestFor(services.timetable->readAgain(), id, ProgramSettings(*services.settings),
            {asked.from, asked.to}, asked.lengthMinutes, asked.reminderMinutes);
    };
    question.remember = [services](const ProgramSettings::CalendarServer &server) {
        ProgramSettings(*services.settings).setCalendarServer(server);
    };
    // What another device changed comes back into the timetable in use.
    question.written = [services](const QString &calendar) { return services.timetable->written(calendar); };
    question.learnt = [services](const TakenBack &back, const QHash<QString, caldav::SyncRecord> &written) {
        services.timetable->takeBack(back, written);
    };
    services.dialogs->ask(m_context.window, question);
}

} // namespace zlv
