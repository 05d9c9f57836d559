// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"
#include "storage/programsettings.h"

#include <QDate>
#include <QString>

class QCoreApplication;

namespace zlv::print {

// Both weeks of a timetable on one sheet.
struct Page
{
    Schedule schedule;
    int lessonsPerDay = LessonCount; // as stored: the columns are the rows shown
    QString scheduleFile; // its name goes into the heading
    QDate printedOn; // at the foot
    // The term and its moved days and days off, at the foot after the date.
    TermDates term;
    QList<std::pair<QDate, Replacement>> replacements;

    void setTerm(const StudyCalendar &calendar)
    {
        term = calendar.exportTerm();
        replacements = calendar.termReplacements();
    }
};

// The sheet of a timetable, its rows and term as the settings keep them.
inline Page pageFor(const Schedule &schedule, const QString &scheduleFile, const ProgramSettings &settings,
    const QDate &printedOn)
{
    Page page {schedule, settings.lessonsPerDay(), scheduleFile, printedOn, {}, {}};
    page.setTerm(readStudyCalendar(settings));
    return page;
}

// The sheet is painted with Qt's GUI library, which the command line does not
// link: it reaches the painting through this table, which the printing
// library hands out to the window program.
struct Printing
{
    // A GUI application on the offscreen platform: fonts, never a display.
    QCoreApplication *(*makeApplication)(int &argc, char **argv);
    // print::writePdf.
    void (*writePdf)(const QString &path, const Page &page);
};

} // namespace zlv::print
