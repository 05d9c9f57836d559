// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/mousecontrol.h"
#include "components/sysinfo.h"

#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Runs under the offscreen platform, where there is no pointer to ask or move.
class DesktopHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void mouseControl_withoutWindowingSystem_readsZeroAndDoesNothing();
    void computerName_isTheHostName();
};

// A position set here must not be remembered: PosX and PosY stay 0 after GotoPos(100, 200). The
// remaining calls only have to return without effect.
void DesktopHelpersTest::mouseControl_withoutWindowingSystem_readsZeroAndDoesNothing()
{
    TMouseControl mouse;
    mouse.GotoPos(100, 200);
    QCOMPARE(mouse.PosX(), 0);
    QCOMPARE(mouse.PosY(), 0);

    mouse.EvLClick();
    mouse.EvLDown();
    mouse.EvLUp();
    mouse.EvRClick();
    mouse.EvRDown();
    mouse.EvRUp();
    mouse.Hide();
    mouse.Show();
    QCOMPARE(mouse.PosX(), 0);
}

void DesktopHelpersTest::computerName_isTheHostName()
{
    // One byte less than the buffer is offered, so the last one stays zero and ends the string
    // even if a long name is cut. An empty name calls for the fallback text.
    char buffer[256] = {};
    QVERIFY(gethostname(buffer, sizeof buffer - 1) == 0);
    const QString expected = buffer[0] ? QString::fromLocal8Bit(buffer) : u"неизвестный компьютер"_s;
    QCOMPARE(SYSInfo().ComputerName(), expected);
}

QTEST_MAIN(DesktopHelpersTest)
#include "tst_desktophelpers.moc"
