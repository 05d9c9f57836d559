// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Building a window's controls from tables: each row gives a control's name
// from the original window (its objectName), its place and its caption, and
// may name the member that keeps it, so that nothing is looked up by name
// once it is built.

#include "platform/fonts.h"
#include "ui/common/errorbox.h"
#include "ui/common/services.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QWidget>

namespace zlv {

// The font of the original windows' controls.
inline constexpr const char16_t *WindowFontFace = u"MS Sans Serif";
inline constexpr int WindowFontPixels = 11;

// "Label" and 21 give "Label21".
QString numberedName(QStringView prefix, int number);

// A font of that face and pixel size, drawn with the installed families
// that stand for the face (installedFamilies). The main window shows only
// its own code-page-1251 texts; the fields of the other windows take any
// typed text and keep the whole fallback order.
QFont makeFont(QStringView face, int pixelSize, bool bold = false, TextRange range = TextRange::AnyText);
// The font with another pixel size, e.g. the window's own font made larger.
QFont withPixelSize(QFont font, int pixelSize);
// The colour of a control's text.
void setTextColor(QWidget *widget, const QColor &color);

// Names a control and puts it in its place.
template<typename Control> Control *place(Control *control, const QString &name, const QRect &where)
{
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

// Names a control, puts its top left corner there and sizes it to its text.
template<typename Control> Control *placeSized(Control *control, const QString &name, QPoint topLeft)
{
    control->setObjectName(name);
    control->move(topLeft);
    control->adjustSize();
    return control;
}

// A framed panel, raised or sunken, one pixel wide.
QFrame *makePanel(QWidget *parent, const QString &name, const QRect &where, QFrame::Shadow shadow);

// A captioned control of a table: a label, a button, a radio button. A row
// whose place has no size is sized to its caption.
template<typename Control> struct ControlRow
{
    QString name;
    QRect place;
    QString caption;
    Control **member = nullptr; // where the window keeps it, or nowhere
};

// Made is the class built, when it is a kind of Control of its own.
template<typename Control, typename Made = Control>
Control *build(QWidget *parent, const ControlRow<Control> &row)
{
    Control *control = new Made(row.caption, parent);
    if (row.place.size().isEmpty())
        placeSized(control, row.name, row.place.topLeft());
    else
        place(control, row.name, row.place);
    if (row.member)
        *row.member = control;
    return control;
}

// A command button of a table and the window's handler of its click.
template<typename Window> struct CommandRow
{
    ControlRow<QPushButton> control;
    void (Window::*handler)();
};

// Builds the button as a child of parent and runs the window's handler on
// its click.
template<typename Window>
QPushButton *buildCommand(
    const Services &services, Window *window, QWidget *parent, const CommandRow<Window> &row)
{
    QPushButton *button = build(parent, row.control);
    connectHandler(services, window, button, &QPushButton::clicked, row.handler);
    return button;
}

// The dialog's "ОК" and "Отмена" box, named "Buttons"; the dialog connects
// its signals.
QDialogButtonBox *makeOkCancelButtons(QWidget *dialog);

// Tab passes through the controls in this order.
void chainFocus(const QList<QWidget *> &order);

} // namespace zlv
