// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/timetableprint.h"

#include "buildinfo.h"
#include "domain/weekparity.h"
#include "model/usererror.h"
#include "print/textfit.h"
#include "storage/safewrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zlv::print {
namespace {

// Sizes in points; faces with Cyrillic that the install puts on the machine.
constexpr qreal HeadingSize = 16;
constexpr qreal NameSize = 11;
constexpr qreal TitleSize = 12;
constexpr qreal SubjectSize = 8.5;
constexpr qreal DetailSize = 7.5;
constexpr qreal FootSize = 8;
constexpr int MaxFootLines = 8;
constexpr qreal Padding = 2.5;
constexpr qreal TableGap = 10;
constexpr qreal DayColumnShare = 0.11;
constexpr QColor HeaderFill {235, 235, 235};
constexpr QColor RuleColour {90, 90, 90};

QFont face(qreal points, bool bold = false)
{
    QFont font;
    font.setFamilies({u"DejaVu Sans"_s, u"Liberation Sans"_s});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Draws one block of lines from the top of rect; the lines come from fitLines,
// so each is no wider than rect.
qreal drawLines(QPainter &painter, const QRectF &rect, qreal top, const QFont &font, const QStringList &lines)
{
    const qreal spacing = QFontMetricsF(font, painter.device()).lineSpacing();
    painter.setFont(font);
    for (const QString &line : lines) {
        painter.drawText(QRectF(rect.left(), top, rect.width(), spacing),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        top += spacing;
    }
    return top;
}

// A bold first text over a plainer second, both fitted into the cell: the
// first up to three lines and the second whole, in the largest of a few
// steps of smaller type that holds them; where even the smallest does not,
// the second keeps at least one line when there is room for two and what is
// left over is shortened with "…".
void paintCell(QPainter &painter, const QRectF &cell, qreal pad, const QString &main, const QString &detail)
{
    constexpr int MainLinesWanted = 3;
    constexpr qreal SmallestScale = 0.7;
    constexpr qreal ScaleStep = 0.05;
    const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
    QPaintDevice *device = painter.device();

    QFont mainFont;
    QFont detailFont;
    qreal mainSpacing = 0;
    qreal detailSpacing = 0;
    int mainWanted = 0;
    int detailWanted = 0;
    for (qreal scale = 1; scale >= SmallestScale - 1e-9; scale -= ScaleStep) {
        mainFont = face(SubjectSize * scale, true);
        detailFont = face(DetailSize * scale);
        mainSpacing = QFontMetricsF(mainFont, device).lineSpacing();
        detailSpacing = QFontMetricsF(detailFont, device).lineSpacing();
        // Lines past what the cell could hold change nothing below: counting
        // stops one line after them.
        const int mainMost = std::max(MainLinesWanted, int(std::floor(inner.height() / mainSpacing))) + 1;
        const int detailMost = std::max(0, int(std::floor(inner.height() / detailSpacing))) + 1;
        mainWanted = int(fitLines(main, mainFont, device, inner.width(), mainMost).size());
        detailWanted = int(fitLines(detail, detailFont, device, inner.width(), detailMost).size());
        const bool whole = mainWanted <= MainLinesWanted
            && mainWanted * mainSpacing + detailWanted * detailSpacing <= inner.height();
        if (whole)
            break;
    }
    int mainLines
        = std::min({mainWanted, std::max(MainLinesWanted, 1), int(std::floor(inner.height() / mainSpacing))});
    if (detailWanted > 0 && mainLines > 1 && mainLines * mainSpacing + detailSpacing > inner.height())
        mainLines = int(std::floor((inner.height() - detailSpacing) / mainSpacing));
    const int detailLines
        = std::min(detailWanted, int(std::floor((inner.height() - mainLines * mainSpacing) / detailSpacing)));

    qreal top = inner.top();
    top = drawLines(
        painter, inner, top, mainFont, fitLines(main, mainFont, device, inner.width(), mainLines));
    drawLines(
        painter, inner, top, detailFont, fitLines(detail, detailFont, device, inner.width(), detailLines));
}

// "kind, room", then the teacher and the weeks the lesson runs in, where the
// timetable keeps them.
QString detailOf(const TPara &lesson, const LessonDetails *details)
{
    QStringList parts;
    for (const QString &text : {lesson.Kind, lesson.Room})
        if (!isPlaceholder(text))
            parts << text.simplified();
    if (details) {
        if (!details->teacher.trimmed().isEmpty())
            parts << details->teacher.simplified();
        if (!details->weeks.isEmpty())
            parts << details->weeks.mark();
    }
    return parts.join(u", "_s);
}

void paintTable(QPainter &painter, const QRectF &area, qreal pt, const Page &page, int parity)
{
    const QFont titleFont = face(TitleSize, true);
    const qreal titleHeight = QFontMetricsF(titleFont, painter.device()).lineSpacing() * 1.3;
    painter.setFont(titleFont);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(parityTitle(parity)));

    const int columns = rowsShown(page.lessonsPerDay);
    const qreal pad = Padding * pt;
    const qreal headerHeight = QFontMetricsF(face(SubjectSize, true), painter.device()).lineSpacing()
        + QFontMetricsF(face(DetailSize), painter.device()).lineSpacing() + 2 * pad;
    const QRectF grid(area.left(), area.top() + titleHeight, area.width(), area.height() - titleHeight);
    const qreal dayWidth = grid.width() * DayColumnShare;
    const qreal columnWidth = (grid.width() - dayWidth) / columns;
    const qreal rowHeight = (grid.height() - headerHeight) / DayCount;
    const auto cellAt = [&](int row, int column) { // row 0 and column 0 are the headings
        const qreal top = row == 0 ? grid.top() : grid.top() + headerHeight + (row - 1) * rowHeight;
        const qreal left = column == 0 ? grid.left() : grid.left() + dayWidth + (column - 1) * columnWidth;
        return QRectF(left, top, column == 0 ? dayWidth : columnWidth, row == 0 ? headerHeight : rowHeight);
    };

    painter.fillRect(QRectF(grid.left(), grid.top(), grid.width(), headerHeight), HeaderFill);
    painter.fillRect(QRectF(grid.left(), grid.top(), dayWidth, grid.height()), HeaderFill);
    for (int column = 1; column <= columns; ++column) {
        const QString &typed = page.schedule.StartTimes[column - 1];
        const std::optional<LessonTimes> times = parseLessonTimes(typed);
        const QString timeText = !times ? typed.simplified()
            : times->end ? times->start.toString(u"H:mm"_s) + u'\u2013' + times->end->toString(u"H:mm"_s)
                         : times->start.toString(u"H:mm"_s);
        paintCell(painter, cellAt(0, column), pad, QString::number(column), timeText);
    }
    for (int day = 1; day <= DayCount; ++day) {
        paintCell(painter, cellAt(day, 0), pad, weekdayName(day), QString());
        for (int column = 1; column <= columns; ++column) {
            const TPara &lesson = page.schedule.Timetable.at(parity, day, column);
            if (!isPlaceholder(lesson.Subject))
                paintCell(painter, cellAt(day, column), pad, lesson.Subject,
                    detailOf(lesson, page.schedule.Extras.detailsOf(parity, day, column)));
        }
    }

    painter.setPen(QPen(RuleColour, 0.6 * pt));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row <= DayCount; ++row)
        for (int column = 0; column <= columns; ++column)
            painter.drawRect(cellAt(row, column));
    painter.setPen(Qt::black);
}

} // namespace

QPageLayout pageLayout()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QString footText(const Page &page)
{
    QString text = u"Напечатано "_s + page.printedOn.toString(u"dd.MM.yyyy"_s);
    if (page.term.isSet())
        text += u" · семестр "_s + page.term.first.toString(u"dd.MM.yyyy"_s) + u'–'
            + page.term.last.toString(u"dd.MM.yyyy"_s);
    QStringList replaced;
    for (const auto &[date, replacement] : page.replacements)
        replaced << date.toString(u"dd.MM"_s) + u' ' + replacementText(replacement);
    if (!replaced.isEmpty())
        text += u" · переносы и праздники: "_s + replaced.join(u", "_s);
    return text;
}

void paint(QPainter &painter, const QRectF &area, const Page &page)
{
    QPaintDevice *device = painter.device();
    const qreal pt = device->logicalDpiY() / 72.0;
    painter.save();
    painter.setClipRect(area);

    const QFont headingFont = face(HeadingSize, true);
    const qreal headingHeight = QFontMetricsF(headingFont, device).lineSpacing() * 1.2;
    const QString heading = u"Расписание занятий"_s;
    painter.setFont(headingFont);
    const qreal headingWidth = QFontMetricsF(headingFont, device).horizontalAdvance(heading);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), headingHeight),
        Qt::AlignLeft | Qt::AlignVCenter, heading);
    const QFont nameFont = face(NameSize);
    const qreal nameLeft = headingWidth + 2 * TableGap * pt;
    painter.setFont(nameFont);
    painter.drawText(QRectF(area.left() + nameLeft, area.top(), area.width() - nameLeft, headingHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont, device)
            .elidedText(QFileInfo(page.scheduleFile).fileName(), Qt::ElideMiddle, area.width() - nameLeft));

    // The foot wraps between its words, as many lines as the term's
    // replacements take (thirty entries fill five), the tables giving way.
    const QFont footFont = face(FootSize);
    const QFontMetricsF footMetrics(footFont, device);
    const QString foot = footText(page);
    const qreal footLines
        = footMetrics
              .boundingRect(QRectF(0, 0, area.width(), footMetrics.lineSpacing() * MaxFootLines),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, foot)
              .height();
    const qreal footHeight
        = std::min(footLines, footMetrics.lineSpacing() * MaxFootLines) + footMetrics.lineSpacing() * 0.4;
    painter.setFont(footFont);
    painter.drawText(QRectF(area.left(), area.bottom() - footHeight, area.width(), footHeight),
        Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, foot);

    const qreal tablesTop = area.top() + headingHeight;
    const qreal tableHeight = (area.height() - headingHeight - footHeight - TableGap * pt) / ParityCount;
    for (int parity = 1; parity <= ParityCount; ++parity)
        paintTable(painter,
            QRectF(area.left(), tablesTop + (parity - 1) * (tableHeight + TableGap * pt), area.width(),
                tableHeight),
            pt, page, parity);
    painter.restore();
}

void render(QPagedPaintDevice &device, const Page &page)
{
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw UserError(u"Не удалось начать печать."_s);
    // The painter's origin is the corner of the printable area.
    paint(painter, QRectF(QPointF(), device.pageLayout().paintRectPixels(device.logicalDpiX()).size()), page);
    painter.end();
}

QByteArray pdf(const Page &page)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QString::fromUtf16(buildinfo::Title));
        writer.setTitle(u"Расписание занятий"_s);
        writer.setResolution(300);
        render(writer, page);
    }
    return buffer.data();
}

void writePdf(const QString &path, const Page &page)
{
    saveUserFile(path, pdf(page));
}

const Printing &guiPrinting()
{
    static const Printing printing {[](int &argc, char **argv) -> QCoreApplication * {
                                        // The PDF needs fonts, hence a GUI application, but never a display.
                                        qputenv("QT_QPA_PLATFORM", "offscreen");
                                        return new QGuiApplication(argc, argv);
                                    },
        writePdf};
    return printing;
}

} // namespace zlv::print
