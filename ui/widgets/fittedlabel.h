// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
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

    // Names the field for screen readers ("Пара 1, предмет").
    void setField(const QString &field);
    // The whole text, as plain text.
    void setWholeText(const QString &text);
    // Lines told after the text, in the tooltip and to a screen reader: what
    // the cell does not show ("Преподаватель: Иванов И. И."); empty for none.
    void setNote(const QString &note);
    // What a screen reader is told besides the text: the field, then the
    // whole text. Asked when it reads the label: setting it with each text
    // was an accessibility event for every cell, a good part of a day
    // button's work.
    QString description() const;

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
    struct Fit
    {
        QFont font;
        QString text;
    };
    Fit fitFor(const QString &whole, int room) const;
    void refit();

    QString m_field;
    QString m_fittedFor;
    QFont m_shownFont;
    QString m_shownText;
    QString m_note;
    QString m_toolTip; // as last set
    // A cell shows the same few texts again and again as days are clicked;
    // measuring one takes the text's shaping, so each fit is kept until the
    // label's width or font changes.
    QHash<QString, Fit> m_fits;
    int m_fitsRoom = -1;
};

} // namespace zlv
