// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/printedpage.h"

#include <QByteArray>
#include <QPageLayout>

class QPainter;
class QPagedPaintDevice;
class QRectF;

namespace zlv::print {

// A4 landscape with 10 mm margins: what the sheet is laid out for.
QPageLayout pageLayout();

// The foot: "Напечатано 03.09.2027", then the term and its replacements
// when there are any ("· семестр 01.09.2027–30.12.2027 · переносы и
// праздники: 04.11 выходной, 06.11 понедельник, знаменатель").
QString footText(const Page &page);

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

// The table through which the command line prints: a QGuiApplication on the
// offscreen platform and writePdf.
const Printing &guiPrinting();

} // namespace zlv::print
