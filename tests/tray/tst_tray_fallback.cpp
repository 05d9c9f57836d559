// SPDX-License-Identifier: GPL-3.0-or-later
// Without a notification area, minimising leaves an ordinary minimised window.

#include "trayfixture.h"

#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Minimises the window where no notification area exists and checks that it stays an ordinary
// minimised window, with no tray icon among its children.
class TrayFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    void noNotificationArea_keepsTheWindowReachable();
};

void TrayFallbackTest::noNotificationArea_keepsTheWindowReachable()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    test::TrayFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));

    f.minimise();
    QTRY_VERIFY(f.window->isMinimized());
    // Leaves 50 ms for queued events, so that a hide arriving after the minimise is caught by the
    // visibility check below.
    QTest::qWait(50);
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->findChild<QSystemTrayIcon *>()); // nothing in a notification area
    QVERIFY(f.editor.isMinimized());
    QVERIFY(!f.about.isVisible());
}

QTEST_MAIN(TrayFallbackTest)
#include "tst_tray_fallback.moc"
