#include "platform/rotatedlabel.h"

#include <QFontMetrics>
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
    const QFontMetrics metrics(font());
    // The baseline starts near the lower-left corner and climbs to the upper
    // right; the highlight copy lies one screen pixel up and to the left.
    const QPointF start(metrics.descent() + 2, height() - metrics.descent() - 2);
    const auto drawAt = [&](QPointF shift, const QColor &color) {
        painter.resetTransform();
        painter.translate(start + shift);
        painter.rotate(-45.0);
        painter.setPen(color);
        painter.drawText(QPoint(0, 0), m_text);
    };
    drawAt({-1, -1}, palette().highlight().color());
    drawAt({0, 0}, palette().windowText().color());
}

} // namespace zlv
