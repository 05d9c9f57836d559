// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pointer.h"

#include "platform/x11connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace zlv::platform {

namespace {

constexpr quint8 leftButton = 1;
constexpr quint8 rightButton = 3;
// Hiding the cursor came with this version of XFixes.
constexpr quint32 xfixesHideVersion = 4;

// Whether we hold a hide of our own on the server, so that a show is never
// sent without one (the server refuses that).
bool hiddenOnServer = false;

template<typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

bool hasExtension(xcb_connection_t *c, xcb_extension_t *extension)
{
    const xcb_query_extension_reply_t *data = xcb_get_extension_data(c, extension);
    return data && data->present;
}

// Waits for a checked request and swallows its error, so that a refusal
// stays quiet instead of turning up in Qt's event queue.
void sendQuietly(xcb_connection_t *c, xcb_void_cookie_t cookie)
{
    std::free(xcb_request_check(c, cookie));
}

ReplyPtr<xcb_query_pointer_reply_t> queryPointer(xcb_connection_t *c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return owned<xcb_query_pointer_reply_t>(nullptr);
    return owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, screens.data->root), nullptr));
}

bool canHideCursor(xcb_connection_t *c)
{
    if (!hasExtension(c, &xcb_xfixes_id))
        return false;
    // The server takes XFixes requests only from clients that told it their version.
    const auto version = owned(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    return version && version->major_version >= xfixesHideVersion;
}

} // namespace

std::optional<QPoint> pointerPosition()
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return std::nullopt;
    const auto pointer = queryPointer(c);
    if (!pointer)
        return std::nullopt;
    return QPoint(pointer->root_x, pointer->root_y);
}

void movePointer(int x, int y)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto pointer = queryPointer(c);
    if (!pointer)
        return;
    // X coordinates are 16-bit signed; anything larger lands on the far edge.
    constexpr int far = std::numeric_limits<qint16>::max();
    sendQuietly(c,
        xcb_warp_pointer_checked(
            c, XCB_NONE, pointer->root, 0, 0, 0, 0, qint16(qBound(0, x, far)), qint16(qBound(0, y, far))));
}

void injectPointerButton(PointerButton button, bool press)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !hasExtension(c, &xcb_test_id))
        return;
    const quint8 type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    const quint8 detail = button == PointerButton::Left ? leftButton : rightButton;
    sendQuietly(c, xcb_test_fake_input_checked(c, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
}

void setPointerHidden(bool hidden)
{
    xcb_connection_t *c = x11Connection();
    if (!c || hidden == hiddenOnServer || !canHideCursor(c))
        return;
    // The server counts hides per client and screen; we hold at most one on
    // each screen and keep the real count ourselves. A screen that refuses
    // refuses the show as well, quietly.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        sendQuietly(
            c, hidden ? xcb_xfixes_hide_cursor_checked(c, root) : xcb_xfixes_show_cursor_checked(c, root));
    }
    hiddenOnServer = hidden;
}

} // namespace zlv::platform
