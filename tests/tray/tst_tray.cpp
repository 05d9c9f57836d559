// Minimising to a real notification area, hosted by trayer on Xvfb.

#include "components/mousecontrol.h"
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

// Where the tray host placed the icon: its window, translated to the root.
QPoint iconCentreOnScreen(QWidget *icon)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto window = xcb_window_t(icon->winId());
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    if (!reply)
        return QPoint();
    const QPoint origin(reply->dst_x, reply->dst_y);
    free(reply);
    return origin + QPoint(icon->width() / 2, icon->height() / 2);
}

} // namespace

class TrayTest : public QObject
{
    Q_OBJECT

private slots:
    void minimise_movesToTray_andLeftPressRestores();
};

void TrayTest::minimise_movesToTray_andLeftPressRestores()
{
    QProcess host;
    host.start(u"trayer"_s,
        {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"pixel"_s, u"--width"_s,
            u"200"_s, u"--height"_s, u"32"_s});
    QVERIFY2(host.waitForStarted(), "trayer is needed to host the notification area");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

    test::TrayFixture f;
    TForm1 &window = *f.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.findChild<QSystemTrayIcon *>()); // made only when first needed

    f.minimise();
    QSystemTrayIcon *tray = f.tray();
    QTRY_VERIFY(tray->isVisible());
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!f.editor.isVisible()); // the open editor goes with the program
    QCOMPARE(tray->toolTip(), u"Расписание"_s);
    QVERIFY(f.box.dialogs.errors.isEmpty());

    // A real left press on the icon, injected where the icon's window is.
    QWidget *icon = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qstrcmp(top->metaObject()->className(), "QSystemTrayIconSys") == 0)
            icon = top;
    QVERIFY(icon);
    // The host embeds the icon a moment after it appears; then it has its place.
    QTRY_VERIFY_WITH_TIMEOUT(icon->isVisible() && icon->pos() != QPoint(0, 0), 10000);
    const QPoint centre = iconCentreOnScreen(icon);
    TMouseControl mouse;
    mouse.GotoPos(quint16(centre.x()), quint16(centre.y()));
    QTRY_COMPARE(QPoint(mouse.PosX(), mouse.PosY()), centre);
    mouse.EvLClick();
    QTRY_VERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(f.editor.isVisible());
    QVERIFY(!f.about.isVisible());
    QTRY_VERIFY(!tray->isVisible());

    host.kill();
    host.waitForFinished();
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
