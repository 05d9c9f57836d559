#pragma once

#include "domain/dayplan.h"

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QRectF;

namespace zlv::print {

// Both weeks of a timetable on one sheet.
struct Page
{
    Schedule schedule;
    int lessonsPerDay = LessonCount; // as stored: the columns are the rows shown
    QString scheduleFile; // its name goes into the heading
    QDate printedOn; // at the foot
};

// A4 landscape with 10 mm margins: what the sheet is laid out for.
QPageLayout pageLayout();

// Paints the sheet into area (in the painter's device pixels): the heading,
// the numerator and denominator tables, the date at the foot. Every text is
// wrapped, then shortened with "…", to stay inside its cell.
void paint(QPainter &painter, const QRectF &area, const Page &page);

// Gives the device the sheet's layout and paints one page on it: a QPrinter
// from the print preview, a QPdfWriter. Throws UserError when the device
// cannot be painted on.
void render(QPagedPaintDevice &device, const Page &page);

// The sheet as a PDF, its fonts embedded.
QByteArray pdf(const Page &page);

// Writes the PDF at path the safe way (the old file stays whole on failure).
// Throws UserError.
void writePdf(const QString &path, const Page &page);

} // namespace zlv::print
