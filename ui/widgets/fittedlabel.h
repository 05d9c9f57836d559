// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace zlv {

// A one-line label that always shows the start of its text: a text too wide
// for the label is drawn one or two pixel sizes smaller while that stays
// readable, else shortened at its end with "…". text() stays the whole text,
// so a screen reader reads it whole; a shortened text is also the tooltip.
class FittedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit FittedLabel(QWidget *parent = nullptr);

    // The whole text as plain text; description names the field for screen
    // readers ("Пара 1, предмет") and is followed by the whole text.
    void setWholeText(const QString &text, const QString &description);

    // As painted: the font and the text drawn with it.
    QFont shownFont() const;
    QString shownText() const;

    static constexpr int SmallestReadablePixels = 11;
    static constexpr int SmallerSteps = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();

    QString m_fittedFor;
    QFont m_shownFont;
    QString m_shownText;
};

} // namespace zlv
