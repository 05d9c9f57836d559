// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace zlv {

// A caption drawn at 45 degrees from near the lower-left corner up to the
// right, with a raised look: first in the highlight colour one pixel up and
// to the left, then in the font colour. No background is painted.
class RotatedLabel final : public QWidget
{
    Q_OBJECT

public:
    explicit RotatedLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace zlv
