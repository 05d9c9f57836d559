// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLabel>

namespace zlv {

// A one-line label that always shows the start of its text: a text too wide
// for the label is drawn one or two pixel sizes smaller while that stays
// readable, else shortened at its end with "…". text() stays the whole text,
// so a screen reader reads it whole; a shortened text is also the tooltip,
// set once the label is painted or asked what it shows.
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
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Fit
    {
        QFont font;
        QString text;
    };
    Fit fitFor(const QString &whole, int room) const;
    // Fits the text when it, the width or the font changed since the last
    // fit: measuring takes the text's shaping, and a cell is given its
    // placeholder and often a text or two before it is first painted.
    void refit() const;

    QString m_field;
    mutable bool m_fitted = false;
    mutable QString m_shownWhole; // the text fitted
    mutable QFont m_shownFont;
    mutable QString m_shownText;
    QString m_note;
    mutable QString m_toolTip; // as last set
    // A cell shows the same few texts again and again as days are clicked;
    // each fit is kept until the label's width or font changes.
    mutable QHash<QString, Fit> m_fits;
    mutable int m_fitsRoom = -1;
};

} // namespace zlv
