// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/controlkit.h"

#include <QPalette>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Gives windows the helpers that need no template for naming, styling and ordering their controls;
// they keep no state, and the widgets they create become children of the one passed in.
QString numberedName(QStringView prefix, int number)
{
    return prefix + QString::number(number);
}

QFont makeFont(QStringView face, int pixelSize, bool bold, TextRange range)
{
    // The list must hold at least one family, because first() below has no fallback for an empty
    // one.
    const QStringList families = installedFamilies(face.toString(), range);
    // Built as from one family name, so that everything else stays as it was.
    QFont font(families.first());
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont withPixelSize(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return font;
}

QDialogButtonBox *makeOkCancelButtons(QWidget *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(u"Buttons"_s);
    buttons->button(QDialogButtonBox::Ok)->setText(u"ОК"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    return buttons;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Works on a copy of the palette and changes one role, so the widget's other colours stay.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QFrame *makePanel(QWidget *parent, const QString &name, const QRect &where, QFrame::Shadow shadow)
{
    auto *frame = place(new QFrame(parent), name, where);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setLineWidth(1);
    return frame;
}

void chainFocus(const QList<QWidget *> &order)
{
    // Links neighbours in pairs: A, B, C gives A to B, then B to C. A list of one or none links
    // nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace zlv
