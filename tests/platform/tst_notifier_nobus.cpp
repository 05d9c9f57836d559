// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications where no session bus runs at all.

#include "platform/notifier.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

class NoBusTest : public QObject
{
    Q_OBJECT

private slots:
    // In this order: the bus library keeps the first connection it failed.
    void noAddressNoUserBus_notShown();
    void addressOfNothing_notShown();

private:
    void expectNotShown();
};

void NoBusTest::expectNotShown()
{
    FreedesktopNotifier notifier;
    QList<bool> shown;
    notifier.notify({u"Через 5 минут: Физика"_s, u"2-е занятие"_s}, [&](bool s) { shown.append(s); });
    QVERIFY(shown.isEmpty()); // never told inside notify()
    QTRY_COMPARE_WITH_TIMEOUT(shown, QList<bool> {false}, 1000);
}

void NoBusTest::noAddressNoUserBus_notShown()
{
    const QTemporaryDir runtime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    expectNotShown();
}

void NoBusTest::addressOfNothing_notShown()
{
    const QTemporaryDir nowhere;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + nowhere.filePath(u"bus"_s).toUtf8());
    expectNotShown();
}

QTEST_MAIN(NoBusTest)
#include "tst_notifier_nobus.moc"
