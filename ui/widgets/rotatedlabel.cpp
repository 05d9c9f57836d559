// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/rotatedlabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zlv {

RotatedLabel::RotatedLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void RotatedLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

void RotatedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    // The baseline climbs at 45 degrees to the upper right. Every pixel that
    // the caption covers lies in its bounding box turned to that slope, so
    // the turned box is set into the lower-left corner, with a margin that
    // also holds the highlight copy one screen pixel up and to the left.
    constexpr qreal Margin = 2.0;
    constexpr QPointF HighlightShift {-1.0, -1.0};
    QTransform slope;
    slope.rotate(-45.0);
    const QRectF ink = slope.mapRect(QFontMetricsF(font()).boundingRect(m_text));
    const QPointF start(Margin - HighlightShift.x() - ink.left(), height() - Margin - ink.bottom());
    const auto drawAt = [&](QPointF shift, const QColor &color) {
        painter.resetTransform();
        painter.translate(start + shift);
        painter.rotate(-45.0);
        painter.setPen(color);
        painter.drawText(QPointF(0, 0), m_text);
    };
    drawAt(HighlightShift, palette().highlight().color());
    drawAt({0, 0}, palette().windowText().color());
}

} // namespace zlv
