// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/flatbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

FlatButton::FlatButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // A flat button still shows a frame so that it reads as a button.
    option.features &= ~QStyleOptionButton::Flat;
    option.text.replace(u"\r\n"_s, u"\n"_s);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace zlv
