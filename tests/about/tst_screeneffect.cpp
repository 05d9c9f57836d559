// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpaint.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "ui/about/aboutwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The whole screen as the X server has it, the drawing on the root included.
QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

bool isWhite(const QImage &image, int x, int y)
{
    // The mask drops the alpha byte, so only red, green and blue have to be full.
    return (image.pixel(x, y) & 0xffffff) == 0xffffff;
}

// The area is clipped to the image, so parts off the screen are never read. The default skipped
// rectangle is null and contains no point, so nothing is left out.
int whitePixels(const QImage &image, const QRect &area, const QRect &skipped = QRect())
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!skipped.contains(x, y) && isWhite(image, x, y))
                ++count;
        }
    }
    return count;
}

} // namespace

// Needs a real X server without a window manager: a dark window over the
// whole screen stands below the About window.
class ScreenEffectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillOnScreen_paintsExactlyTheRectanglesOverWindows();
    void rightClick_startsAndStopsSquaresAllOverTheScreen();

private:
    // Wipes the squares off the dark window; those over the skipped area stay.
    void repaintDark(const QRect &skipped = QRect())
    {
        m_dark.repaint();
        // The repaint reaches the screen only once the X server has handled it, so screenshots are
        // taken until the white is gone.
        QTRY_COMPARE(whitePixels(screenshot(), m_dark.geometry(), skipped), 0);
    }

    // Shared by both tests and shown once; each test counts on finding it without white.
    QWidget m_dark;
};

void ScreenEffectTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    m_dark.setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = m_dark.palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_dark.setPalette(palette);
    m_dark.setAutoFillBackground(true);
    m_dark.setGeometry(QGuiApplication::primaryScreen()->geometry());
    m_dark.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_dark));
    QTRY_COMPARE(whitePixels(screenshot(), m_dark.geometry()), 0);
}

void ScreenEffectTest::fillOnScreen_paintsExactlyTheRectanglesOverWindows()
{
    // The second rectangle covers -3 to 1 in both directions, so only its last 2x2 pixels are on
    // the screen.
    QVERIFY(fillOnScreen({QRect(100, 200, 5, 5), QRect(-3, -3, 5, 5)}));
    QImage shot;
    // The comma expression keeps the very screenshot that passed, so the counts below all read one
    // image.
    QTRY_VERIFY((shot = screenshot(), isWhite(shot, 100, 200)));

    QCOMPARE(whitePixels(shot, QRect(100, 200, 5, 5)), 25);
    QCOMPARE(whitePixels(shot, QRect(0, 0, 2, 2)), 4); // the rest is off the screen
    // 25 + 4: nothing else on the screen turned white.
    QCOMPARE(whitePixels(shot, shot.rect()), 29);
    repaintDark();
}

void ScreenEffectTest::rightClick_startsAndStopsSquaresAllOverTheScreen()
{
    test::Sandbox sandbox;
    TForm3 about(sandbox.services());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Left out of the counts while the window is shown, as it may have white pixels of its own.
    const QRect aboutArea = about.frameGeometry();
    const auto *title = test::child<QLabel>(&about, u"Label1"_s);
    const auto rightClickTitle = [&] {
        QTest::mouseClick(
            about.windowHandle(), Qt::RightButton, {}, title->mapTo(&about, title->rect().center()));
    };
    const int width = about.screenWidth();
    const int height = about.screenHeight();
    // A square ends before x, which is at most width - 3, so the last three columns must stay
    // dark; the same holds for the bottom rows.
    const QRect rightEdge(width - 3, 0, 3, height);
    const QRect bottomEdge(0, height - 3, width, 3);

    rightClickTitle();
    QTRY_VERIFY_WITH_TIMEOUT(whitePixels(screenshot(), m_dark.geometry(), aboutArea) > 0, 1000);

    // Let a few more ticks land, the About window hidden for some of them.
    QTest::qWait(1100);
    test::click(&about, u"Button1"_s);
    QVERIFY(!about.isVisible());
    // With the old squares wiped off, white found next was painted while the window was hidden.
    repaintDark();
    QTRY_VERIFY_WITH_TIMEOUT(whitePixels(screenshot(), m_dark.geometry()) > 0, 1000);
    // Long enough for two ticks of the 500 ms timer.
    QTest::qWait(1100);
    const QImage shot = screenshot();
    QCOMPARE(whitePixels(shot, rightEdge), 0);
    QCOMPARE(whitePixels(shot, bottomEdge), 0);

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    rightClickTitle();
    repaintDark(about.frameGeometry());
    QTest::qWait(1100);
    // Two tick lengths after the wipe without a new square show that the second click stopped the
    // effect.
    QCOMPARE(whitePixels(screenshot(), m_dark.geometry(), about.frameGeometry()), 0);
}

QTEST_MAIN(ScreenEffectTest)
#include "tst_screeneffect.moc"
