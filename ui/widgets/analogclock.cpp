// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/analogclock.h"

#include <QPainter>

namespace zlv {
namespace {

// Everything is drawn on a face of radius 100, scaled to the widget.
constexpr qreal Radius = 100.0;
constexpr qreal MinuteHand = 0.9 * Radius;
constexpr qreal HourHand = 0.65 * Radius;

} // namespace

AnalogClock::AnalogClock(QWidget *parent)
    : QWidget(parent)
{ }

void AnalogClock::setTime(const QTime &time)
{
    // Only hours and minutes are drawn, so only they make a new picture.
    if (m_time.isValid() && time.isValid() && m_time.hour() == time.hour()
        && m_time.minute() == time.minute())
        return;
    m_time = time;
    update();
}

void AnalogClock::setFaceColor(const QColor &color)
{
    m_faceColor = color;
    update();
}

namespace {

constexpr QColor FaceMarks(0, 0, 0);

} // namespace

void AnalogClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / (2 * Radius + 2), side / (2 * Radius + 2));

    // The face keeps its pale colour under any theme, so its rim and marks stay dark.
    painter.setPen(QPen(FaceMarks, 1));
    painter.setBrush(m_faceColor);
    painter.drawEllipse(QPointF(0, 0), Radius, Radius);

    painter.setPen(QPen(FaceMarks, 4, Qt::SolidLine, Qt::RoundCap));
    for (int mark = 0; mark < 12; ++mark) {
        painter.drawLine(QPointF(0, -0.88 * Radius), QPointF(0, -0.96 * Radius));
        painter.rotate(30.0);
    }

    if (!m_time.isValid())
        return;
    const auto drawHand = [&painter](qreal degrees, qreal length) {
        painter.save();
        painter.rotate(degrees);
        painter.drawLine(QPointF(0, 0), QPointF(0, -length));
        painter.restore();
    };
    // Pen width 3 at the widget's own scale.
    painter.setPen(QPen(colours::Navy, 3 * (2 * Radius + 2) / side, Qt::SolidLine, Qt::RoundCap));
    drawHand(30.0 * ((m_time.hour() % 12) + m_time.minute() / 60.0), HourHand);
    drawHand(6.0 * m_time.minute(), MinuteHand);
}

} // namespace zlv
