// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QWidget;

namespace zlv {

// The contrast of two colours as the accessibility guidelines measure it,
// from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The wanted colour, made darker on a light background or lighter on a dark
// one, hue kept, until it stands out by at least the ratio.
QColor readableOn(const QColor &wanted, const QColor &background, double ratio = 4.5);

// Text in a fixed colour that stays readable on whatever background the
// widget's palette gives it (a dark desktop theme too): the colour is kept
// with the widget and worked out again by refreshReadableText when the
// palette changes.
void setReadableTextColor(QWidget *widget, const QColor &wanted);
void refreshReadableText(QWidget *top);

} // namespace zlv
