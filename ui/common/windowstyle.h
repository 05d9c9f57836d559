// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace zlv {

// The platform's own style, but for how it reads its pictures. Qt reads a
// picture named by its file by offering it to every image format plugin
// first, each loaded for it, before its own PNG reader: at start, for the
// arrows of the menu bar's extension button, which only shows when the menus
// do not fit, and for Fusion's group box frame. Those arrows are read when
// first drawn, and the frame's picture by the PNG reader alone.
class WindowStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};

// Makes it the application's style; call once the application object exists
// and before the first window is built.
void useWindowStyle();

} // namespace zlv
