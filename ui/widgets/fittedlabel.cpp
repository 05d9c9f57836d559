// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/fittedlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

FittedLabel::FittedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    refit();
}

void FittedLabel::setWholeText(const QString &text, const QString &description)
{
    setText(text);
    setAccessibleDescription(text.trimmed().isEmpty() ? description : description + u": "_s + text);
    refit();
}

QFont FittedLabel::shownFont() const
{
    return m_shownFont;
}

QString FittedLabel::shownText() const
{
    return m_shownText;
}

void FittedLabel::refit()
{
    const int room = contentsRect().width();
    QFont font = this->font();
    const QString whole = text();
    m_fittedFor = whole;
    m_shownFont = font;
    m_shownText = whole;
    if (QFontMetrics(font).horizontalAdvance(whole) > room) {
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        bool fits = false;
        for (int step = 1; step <= SmallerSteps && pixels - step >= SmallestReadablePixels && !fits; ++step) {
            font.setPixelSize(pixels - step);
            m_shownFont = font;
            fits = QFontMetrics(font).horizontalAdvance(whole) <= room;
        }
        if (!fits)
            m_shownText = QFontMetrics(m_shownFont).elidedText(whole, Qt::ElideRight, room);
    }
    setToolTip(m_shownText == whole ? QString() : whole);
    update();
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    // The text may have been set through QLabel::setText.
    if (text() != m_fittedFor)
        refit();
    QPainter painter(this);
    painter.setFont(m_shownFont);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, m_shownText);
}

void FittedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

void FittedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

} // namespace zlv
