// SPDX-License-Identifier: GPL-3.0-or-later
// Asked by the system to end, the program hears of it in its event loop.

#include "platform/termination.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace zlv;

class TerminationTest : public QObject
{
    Q_OBJECT

private slots:
    void signals_areToldInTheEventLoop_data();
    void signals_areToldInTheEventLoop();
};

void TerminationTest::signals_areToldInTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("the session ends") << SIGTERM;
    QTest::newRow("the terminal goes") << SIGHUP;
}

void TerminationTest::signals_areToldInTheEventLoop()
{
    QFETCH(int, signal);
    TerminationWatch watch;
    QSignalSpy requested(&watch, &TerminationWatch::requested);
    QCOMPARE(::raise(signal), 0);
    QCOMPARE(requested.count(), 0); // not inside the signal handler
    QVERIFY(requested.wait(5000));
    QCOMPARE(requested.count(), 1);
}

QTEST_GUILESS_MAIN(TerminationTest)
#include "tst_termination.moc"
