// SPDX-License-Identifier: GPL-3.0-or-later
// Minimising to a real notification area, hosted by trayer on Xvfb, with a
// window manager that iconifies windows as a desktop does.

#include "components/mousecontrol.h"
#include "support/trayhost.h"
#include "trayfixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

xcb_connection_t *connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// A window manager announces itself on the root window.
bool windowManagerRunning()
{
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_property_reply_t *property = xcb_get_property_reply(connection(),
        xcb_get_property(connection(), 0, rootWindow(), atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = property && xcb_get_property_value_length(property) > 0;
    free(property);
    free(atom);
    return running;
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// Whether the window manager has taken the window on as a normal window; an
// iconify request sent before that is not acted on.
bool managedAsNormal(QWidget *window)
{
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_get_property_reply_t *property = xcb_get_property_reply(connection(),
        xcb_get_property(connection(), 0, xcb_window_t(window->winId()), wmState, wmState, 0, 1), nullptr);
    const bool normal = property && xcb_get_property_value_length(property) >= 4
        && *static_cast<const quint32 *>(xcb_get_property_value(property)) == 1; // NormalState
    free(property);
    return normal;
}

// Whether the X server shows the window: it is mapped and so are its parents.
bool viewable(QWidget *window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xcb_window_t(window->winId())), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return shown;
}

// Where the tray host placed the icon: its window, translated to the root.
QPoint iconCentreOnScreen(QWidget *icon)
{
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(connection(),
        xcb_translate_coordinates(connection(), xcb_window_t(icon->winId()), rootWindow(), 0, 0), nullptr);
    if (!reply)
        return QPoint();
    const QPoint origin(reply->dst_x, reply->dst_y);
    free(reply);
    return origin + QPoint(icon->width() / 2, icon->height() / 2);
}

// The widget that the tray host embeds, made anew each time the icon is shown.
QWidget *trayIconWidget()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qstrcmp(top->metaObject()->className(), "QSystemTrayIconSys") == 0 && top->isVisible())
            return top;
    return nullptr;
}

} // namespace

class TrayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void minimise_movesToTray_andLeftPressRestores_everyTime_data();
    void minimise_movesToTray_andLeftPressRestores_everyTime();
    void startInTray_showsNoWindow_untilAnotherStart();

private:
    QProcess m_windowManager;
    test::TrayHost m_trayHost;
};

void TrayTest::initTestCase()
{
    m_windowManager.start(u"openbox"_s, {u"--sm-disable"_s});
    QVERIFY2(m_windowManager.waitForStarted(), "openbox is needed to iconify windows");
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(), 10000);
    QVERIFY2(m_trayHost.start(), "trayer is needed to host the notification area");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
}

void TrayTest::cleanupTestCase()
{
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void TrayTest::minimise_movesToTray_andLeftPressRestores_everyTime_data()
{
    QTest::addColumn<bool>("byButton"); // "Свернуть", or the window manager's minimise
    QTest::newRow("Свернуть") << true;
    QTest::newRow("window manager's minimise") << false;
}

void TrayTest::minimise_movesToTray_andLeftPressRestores_everyTime()
{
    QFETCH(bool, byButton);
    test::TrayFixture f;
    TForm1 &window = *f.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
    QVERIFY(!window.findChild<QSystemTrayIcon *>()); // made only when first needed

    for (int round = 1; round <= 8; ++round) {
        const QByteArray where = "round " + QByteArray::number(round);
        if (byButton) {
            f.minimise();
        } else {
            f.editor.raise(); // the minimise box is on the main window, whatever is in front
            QTRY_VERIFY2(managedAsNormal(&window), where);
            QCOMPARE(
                QProcess::execute(u"xdotool"_s, {u"windowminimize"_s, QString::number(window.winId())}), 0);
        }
        QTRY_VERIFY2(window.findChild<QSystemTrayIcon *>(), where);
        QSystemTrayIcon *tray = f.tray();
        QCOMPARE(tray->toolTip().section(u'\n', 0, 0), u"Расписание"_s);
        QTRY_VERIFY2(tray->isVisible(), where);
        QTRY_VERIFY2(!window.isVisible(), where);
        QVERIFY2(!f.editor.isVisible(), where); // the open editor goes with the program

        // A real left press on the icon, once the host has embedded it.
        QWidget *icon = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((icon = trayIconWidget()) && icon->pos() != QPoint(0, 0), 10000);
        const QPoint centre = iconCentreOnScreen(icon);
        TMouseControl mouse;
        mouse.GotoPos(quint16(centre.x()), quint16(centre.y()));
        QTRY_COMPARE(QPoint(mouse.PosX(), mouse.PosY()), centre);
        mouse.EvLClick();

        QTRY_VERIFY2(window.isVisible() && viewable(&window), where);
        QTRY_VERIFY2(!tray->isVisible(), where);
        // The window stays: no late minimise takes it back to the tray.
        QTest::qWait(250);
        QVERIFY2(window.isVisible() && viewable(&window), where);
        QVERIFY2(!window.isMinimized(), where);
        QVERIFY2(!tray->isVisible(), where);
        QVERIFY2(f.editor.isVisible(), where);
        QVERIFY2(!f.about.isVisible(), where);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void TrayTest::startInTray_showsNoWindow_untilAnotherStart()
{
    test::Sandbox box;
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    TForm1 window(box.services());
    window.startInTray();
    QTRY_VERIFY(window.findChild<QSystemTrayIcon *>() && window.findChild<QSystemTrayIcon *>()->isVisible());
    QTest::qWait(250);
    QVERIFY(!window.isVisible());

    window.comeForward(); // what a second start asks
    QTRY_VERIFY(window.isVisible() && viewable(&window));
    QVERIFY(!window.findChild<QSystemTrayIcon *>()->isVisible());
    QCOMPARE(window.state().ViewCode, 4); // today, a Wednesday, as it started
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
