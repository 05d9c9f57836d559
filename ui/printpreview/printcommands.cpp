// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printpreview/printcommands.h"

#include "document/timetabledocument.h"
#include "domain/timesource.h"
#include "exporters/printedpage.h"
#include "print/timetableprint.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "ui/printpreview/printpreview.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {

void PrintCommands::addTo(QMenu *menu)
{
    addCommandItem(m_context, menu, u"PrintTimetable", u"&Печать…", [this] { PrintClick(); });
    addCommandItem(m_context, menu, u"SavePdf", u"&Сохранить в PDF…", [this] { SavePdfClick(); });
}

print::Page PrintCommands::printedPage() const
{
    const Services &services = m_context.services;
    return print::pageFor(services.timetable->readAgain(), services.timetable->fileName(),
        ProgramSettings(*services.settings), services.time->now().date());
}

void PrintCommands::PrintClick()
{
    // The sheet is worked out once and the painter holds its own copy. The preview may ask for
    // painting many times, and each pass draws the same sheet without reading the file or the
    // settings again.
    const print::Page page = printedPage();
    m_context.services.dialogs->ask(m_context.window,
        PrintPreviewQuestion {
            print::pageLayout(), [page](QPagedPaintDevice *printer) { print::render(*printer, page); }});
}

void PrintCommands::SavePdfClick()
{
    const Services &services = m_context.services;
    // Made before the name is asked, so the PDF holds the timetable as it was when the command was
    // chosen.
    const print::Page page = printedPage();
    const QString path = services.dialogs->saveFileName(m_context.window,
        {u"Сохранить в PDF"_s, u"PDF|*.pdf"_s, offeredExportName(services.timetable->fileName(), u"pdf"_s)});
    if (path.isEmpty())
        return;
    const QString target = withExtension(path, u"pdf"_s);
    // The check takes the name with its extension, the one writePdf() gets, since it can differ
    // from the name picked. It has to come before the write, which could otherwise replace one of
    // the program's own files.
    refuseOwnFile(target, services.timetable->fileName(), *services.settings);
    print::writePdf(target, page);
    tellSaved(m_context, u"PDF сохранён: "_s, target);
}

} // namespace zlv
