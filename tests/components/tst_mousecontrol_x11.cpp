// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/mousecontrol.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Gives the connection Qt itself uses, or null on a platform other than X11. Qt owns it, so
// callers must not close it.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// XFixes has no request that tells whether the cursor is hidden, and the
// cursor image it reports stays the same while hidden. It refuses a show from
// a client that holds no hide, though: so a checked show on the program's own
// connection tells whether it holds one, and a hide puts back what the probe took.
bool cursorHiddenByUs()
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // xcb_request_check waits for the server's answer and returns null on success. An error
    // belongs to the caller and has to be freed. A refused show changed nothing, so only the
    // accepted one needs the hide below to restore the count.
    if (xcb_generic_error_t *refused = xcb_request_check(c, xcb_xfixes_show_cursor_checked(c, root))) {
        std::free(refused);
        return false;
    }
    std::free(xcb_request_check(c, xcb_xfixes_hide_cursor_checked(c, root)));
    return true;
}

// Records the button presses and releases that reach a widget.
class ButtonRecorder final : public QObject
{
public:
    QStringList events;
    QList<QPoint> places;

protected:
    // Both lists grow together, so places[i] belongs to events[i]. The base class returns false,
    // which lets the event go on to the button; returning true here would stop the clicks the
    // tests count. A double click has an event type of its own and would not be recorded as a
    // press.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QString button = mouse->button() == Qt::LeftButton ? u"left"_s
                : mouse->button() == Qt::RightButton                 ? u"right"_s
                                                                     : u"other"_s;
            events.append((event->type() == QEvent::MouseButtonPress ? u"press "_s : u"release "_s) + button);
            places.append(mouse->globalPosition().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }
};

using Operation = void (TMouseControl::*)();

} // namespace

class MouseControlX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gotoPos_thenPos_data();
    void gotoPos_thenPos();
    void buttons_actWherePointerIs_data();
    void buttons_actWherePointerIs();
    void leftDown_holdsTheButtonDown();
    void hideShow_followTheDisplayCount_data();
    void hideShow_followTheDisplayCount();
};

// A failure here makes Qt Test skip the other tests, which rely on a real X11 connection and use
// it without a null check.
void MouseControlX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(connection());
}

void MouseControlX11Test::gotoPos_thenPos_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("expected"); // -1 stands for the far edge of the screen

    QTest::newRow("inside") << 100 << 200 << QPoint(100, 200);
    QTest::newRow("top-left corner") << 0 << 0 << QPoint(0, 0);
    QTest::newRow("past the screen") << 5000 << 6000 << QPoint(-1, -1);
    QTest::newRow("largest values") << 65535 << 65535 << QPoint(-1, -1);
    // The axes are limited separately, so y stays 7. As a signed 16-bit number, which X11 uses to
    // move the pointer, 40000 would be -25536; a wrapped value would end at the left edge instead
    // of the right.
    QTest::newRow("past the right edge only") << 40000 << 7 << QPoint(-1, 7);
}

void MouseControlX11Test::gotoPos_thenPos()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, expected);

    // right() and bottom() are the last pixels inside the screen: a screen 1280 wide that starts
    // at 0 has right() 1279. The rows past the edge count on a screen smaller than 5000 by 6000.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint place(
        expected.x() < 0 ? screen.right() : expected.x(), expected.y() < 0 ? screen.bottom() : expected.y());
    TMouseControl mouse;
    mouse.GotoPos(quint16(x), quint16(y));
    QCOMPARE(mouse.PosX(), place.x());
    QCOMPARE(mouse.PosY(), place.y());
    QCOMPARE(QCursor::pos(), place); // as Qt itself sees it
}

void MouseControlX11Test::buttons_actWherePointerIs_data()
{
    // Pointers to members let a row choose either one combined click or a separate down and up;
    // both must produce the same events. The right button reaches the widget but emits no clicked
    // signal, hence 0.
    QTest::addColumn<QList<Operation>>("operations");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QPoint>("place"); // within the button

    // Each row presses somewhere else, so that Qt takes no press for the
    // second half of a double click.
    const QStringList left {u"press left"_s, u"release left"_s};
    const QStringList right {u"press right"_s, u"release right"_s};
    QTest::newRow("left click") << QList<Operation> {&TMouseControl::EvLClick} << left << 1 << QPoint(10, 10);
    QTest::newRow("left down, up") << QList<Operation> {&TMouseControl::EvLDown, &TMouseControl::EvLUp}
                                   << left << 1 << QPoint(40, 20);
    QTest::newRow("right click") << QList<Operation> {&TMouseControl::EvRClick} << right << 0
                                 << QPoint(70, 30);
    QTest::newRow("right down, up") << QList<Operation> {&TMouseControl::EvRDown, &TMouseControl::EvRUp}
                                    << right << 0 << QPoint(100, 15);
}

void MouseControlX11Test::buttons_actWherePointerIs()
{
    QFETCH(QList<Operation>, operations);
    QFETCH(QStringList, events);
    QFETCH(int, clicks);
    QFETCH(QPoint, place);

    QPushButton button(u"Нажми"_s);
    button.setGeometry(300, 300, 120, 40);
    ButtonRecorder recorder;
    button.installEventFilter(&recorder);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    TMouseControl mouse;
    // The position is taken after the window is exposed, because a window manager may have put it
    // somewhere other than setGeometry asked.
    const QPoint target = button.mapToGlobal(place);
    mouse.GotoPos(quint16(target.x()), quint16(target.y()));
    for (const Operation operation : operations)
        (mouse.*operation)();

    // The presses travel through the X server and come back later as events, so the comparison has
    // to run the event loop and retry. The click is emitted while the recorded release is being
    // handled, so the count below needs no wait of its own.
    QTRY_COMPARE(recorder.events, events);
    for (const QPoint &place : recorder.places)
        QCOMPARE(place, target);
    QCOMPARE(clicked.count(), clicks);
}

// Splits a click in two: the press alone must sink the button without emitting clicked, and the
// release must emit it exactly once. The wait for isDown() comes first, since a count of 0 would
// prove nothing before the press arrived.
void MouseControlX11Test::leftDown_holdsTheButtonDown()
{
    QPushButton button(u"Нажми"_s);
    button.setGeometry(300, 300, 120, 40);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    TMouseControl mouse;
    const QPoint centre = button.mapToGlobal(button.rect().center());
    mouse.GotoPos(quint16(centre.x()), quint16(centre.y()));
    mouse.EvLDown();
    QTRY_VERIFY(button.isDown());
    QCOMPARE(clicked.count(), 0);
    mouse.EvLUp();
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(!button.isDown());
}

void MouseControlX11Test::hideShow_followTheDisplayCount_data()
{
    QTest::addColumn<QString>("steps"); // H = Hide, S = Show
    QTest::addColumn<QString>("visible"); // after each step: + shown, - hidden

    QTest::newRow("two hides need two shows") << u"HHSS"_s << u"---+"_s;
    // The count starts at 0 and the cursor is hidden below 0. This row goes 1, 0, -1, 0, so only
    // the third step hides. All rows hold as many shows as hides, which leaves the shared
    // connection without a hide for the next row.
    QTest::newRow("a show first outlasts one hide") << u"SHHS"_s << u"++-+"_s;
    QTest::newRow("hide, show, hide, show") << u"HSHS"_s << u"-+-+"_s;
}

void MouseControlX11Test::hideShow_followTheDisplayCount()
{
    QFETCH(QString, steps);
    QFETCH(QString, visible);

    TMouseControl mouse;
    QVERIFY(!cursorHiddenByUs());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] == u'H')
            mouse.Hide();
        else
            mouse.Show();
        // The probe runs after each step and restores what it took, so it does not disturb the
        // steps that follow.
        QCOMPARE(cursorHiddenByUs(), visible[i] == u'-');
    }
}

QTEST_MAIN(MouseControlX11Test)
#include "tst_mousecontrol_x11.moc"
