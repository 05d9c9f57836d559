// Without a notification area, minimising leaves an ordinary minimised window.

#include "support/fakes.h"
#include "ui/main/mainwindow.h"

#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

class TrayFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    void noNotificationArea_keepsTheWindowReachable();
};

void TrayFallbackTest::noNotificationArea_keepsTheWindowReachable()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    test::Sandbox box;
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    TForm1 window(box.services());
    QWidget editor, about, replacements;
    window.setSecondaryWindows(&editor, &about, &replacements);
    window.show();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.findChild<QPushButton *>(u"Button11"_s), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QVERIFY(!window.findChild<QSystemTrayIcon *>(u"TrayIcon1"_s)->isVisible());
    QVERIFY(editor.isMinimized());
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TrayFallbackTest)
#include "tst_tray_fallback.moc"
