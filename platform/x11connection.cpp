// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv::platform {

xcb_connection_t *x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

} // namespace zlv::platform
