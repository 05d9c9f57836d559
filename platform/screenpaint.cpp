// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpaint.h"

#include <QGuiApplication>
#include <QScreen>

#ifdef ZLV_WITH_XCB
#include "platform/x11connection.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>
#endif

namespace zlv {
namespace {

#ifdef ZLV_WITH_XCB

// The X screen that DISPLAY names, the one the connection was opened on.
xcb_screen_t *displayScreen(xcb_connection_t *connection)
{
    int wanted = 0;
    char *host = nullptr;
    int display = 0;
    // Zero means the name could not be parsed, and screen 0 is used instead. The null name makes
    // xcb read DISPLAY itself.
    if (xcb_parse_display(nullptr, &host, &display, &wanted) == 0)
        wanted = 0;
    // The host string is allocated by xcb and belongs to the caller; when parsing failed it is
    // still null, which free() accepts.
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_screen_t *first = it.rem > 0 ? it.data : nullptr;
    for (int n = 0; it.rem > 0; xcb_screen_next(&it), ++n) {
        if (n == wanted)
            return it.data;
    }
    // A screen number beyond the list falls back to the first screen; null only when the server
    // reports none.
    return first;
}

// X11 positions are signed 16-bit numbers. Clamping turns 40000 into 32767, where a bare cast
// would wrap it to -25536, on the opposite side.
qint16 toCoordinate(int value)
{
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(std::clamp(value, low, high));
}

// A negative width or height becomes 0 rather than a huge unsigned extent.
quint16 toExtent(int value)
{
    constexpr int high = std::numeric_limits<quint16>::max();
    return static_cast<quint16>(std::clamp(value, 0, high));
}

bool fillOnRootWindow(xcb_connection_t *connection, const QList<QRect> &rects)
{
    xcb_screen_t *screen = displayScreen(connection);
    if (!screen)
        return false;

    // The root window spans the whole desktop; the rectangles count from the
    // primary screen, whose origin Qt keeps in device pixels.
    QPoint origin;
    // Without a primary screen the origin stays at 0,0. With one at 1920,0 a rectangle at x = 10
    // is drawn at 1930.
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        origin = primary->geometry().topLeft();

    std::vector<xcb_rectangle_t> boxes;
    boxes.reserve(static_cast<std::size_t>(rects.size()));
    for (const QRect &rect : rects) {
        boxes.push_back({toCoordinate(origin.x() + rect.x()), toCoordinate(origin.y() + rect.y()),
            toExtent(rect.width()), toExtent(rect.height())});
    }

    // Including inferiors makes the root's drawing land on top of every window.
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const quint32 mask = XCB_GC_FOREGROUND | XCB_GC_SUBWINDOW_MODE;
    // The values must stand in the order of their mask bits, lowest first: foreground, then
    // subwindow mode.
    const quint32 values[] = {screen->white_pixel, XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    xcb_create_gc(connection, gc, screen->root, mask, values);
    xcb_poly_fill_rectangle(connection, screen->root, gc, static_cast<quint32>(boxes.size()), boxes.data());
    xcb_free_gc(connection, gc);
    // xcb only queues requests, so without the flush the rectangles might not appear until later.
    // True means they were sent; the server's errors are not waited for.
    xcb_flush(connection);
    return true;
}

#endif

} // namespace

QSize screenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    const QSize size = screen->geometry().size();
    const qreal ratio = screen->devicePixelRatio();
    // Qt gives the size in device-independent pixels: 1280x720 at a ratio of 1.5 comes back as
    // 1920x1080.
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

// False means nothing was drawn, either for want of an X11 connection or screen, or because xcb
// support is not built in.
bool fillOnScreen(const QList<QRect> &rects)
{
#ifdef ZLV_WITH_XCB
    if (xcb_connection_t *connection = platform::x11Connection())
        return fillOnRootWindow(connection, rects);
#else
    Q_UNUSED(rects);
#endif
    return false;
}

} // namespace zlv
