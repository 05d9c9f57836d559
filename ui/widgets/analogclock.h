// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/colours.h"

#include <QColor>
#include <QTime>
#include <QWidget>

namespace zlv {

// A round clock face with an hour and a minute hand and no second hand. It
// shows the time it was last given and repaints only when that time changes.
class AnalogClock final : public QWidget
{
    Q_OBJECT

public:
    explicit AnalogClock(QWidget *parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime &time);

    QColor faceColor() const { return m_faceColor; }
    void setFaceColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTime m_time;
    QColor m_faceColor = colours::MoneyGreen;
};

} // namespace zlv
