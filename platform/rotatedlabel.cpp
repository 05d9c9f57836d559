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
    // The baseline starts near the lower-left corner and climbs to the upper right.
    painter.translate(metrics.descent() + 2, height() - metrics.descent() - 2);
    painter.rotate(-45.0);
    painter.setPen(palette().highlight().color());
    painter.drawText(QPoint(-1, -1), m_text);
    painter.setPen(palette().windowText().color());
    painter.drawText(QPoint(0, 0), m_text);
}

} // namespace zlv
