// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/stretchedlabel.h"

#include <QPainter>
#include <QStyle>

#include <cmath>

namespace zlv {

void StretchedLabel::setHorizontalScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    // The size hints depend on the scale, so the layout has to ask for them again.
    updateGeometry();
    update();
}

QSize StretchedLabel::scaled(QSize size) const
{
    const QMargins margins = contentsMargins();
    const int sides = margins.left() + margins.right();
    // Only the text part scales, rounded up; the margins stay as they are. At 1.5, a width of 104
    // with margins of 2 and 2 gives 150 + 4 = 154.
    size.setWidth(int(std::ceil((size.width() - sides) * m_scale)) + sides);
    return size;
}

QSize StretchedLabel::sizeHint() const
{
    return scaled(QLabel::sizeHint());
}

QSize StretchedLabel::minimumSizeHint() const
{
    return scaled(QLabel::minimumSizeHint());
}

void StretchedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect contents = contentsRect();
    painter.translate(contents.topLeft());
    painter.scale(m_scale, 1.0);
    // The text is aligned in unscaled units, so the width is divided back: 150 pixels at 1.5
    // become 100 units, which the painter widens to 150.
    const QRect unscaled(0, 0, int(std::ceil(contents.width() / m_scale)), contents.height());
    style()->drawItemText(
        &painter, unscaled, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

} // namespace zlv
