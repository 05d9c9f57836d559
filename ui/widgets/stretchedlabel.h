// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace zlv {

// A label whose text is drawn widened or narrowed by a factor. The width
// comes from scaling the painting, not from a stretched font, so that labels
// of many widths share one font and the font system matches it only once.
class StretchedLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    qreal horizontalScale() const { return m_scale; }
    void setHorizontalScale(qreal scale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize scaled(QSize size) const;

    qreal m_scale = 1.0;
};

} // namespace zlv
