// The editor, About and replacements windows come after the main window's
// first frame, one per turn of the event loop in that order; a command that
// needs one sooner builds it at once; a failure while building one reaches
// the standard error box.

#include "app/afterfirstframe.h"
#include "app/windowsondemand.h"
#include "support/fakes.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The main window with windows built by recording builders.
struct Fixture
{
    test::Sandbox box;
    std::unique_ptr<TForm1> main;
    std::array<int, SecondaryWindowCount> calls {};
    std::array<bool, SecondaryWindowCount> failing {};
    QList<int> order; // builders in the order they ran
    QList<bool> mainExposedAt; // whether the main window was on screen then
    QList<int> ticksAt; // queued ticks that had run by then
    int ticks = 0;
    std::unique_ptr<WindowsOnDemand> windows;

    Fixture()
    {
        box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
        main = std::make_unique<TForm1>(box.services());
        windows = std::make_unique<WindowsOnDemand>(
            box.services(), main.get(), std::array {builder(0), builder(1), builder(2)});
        main->setSecondaryWindows(windows.get());
        windows->buildAfterFirstFrame();
    }

    WindowsOnDemand::Builder builder(int index)
    {
        return [this, index] {
            ++calls[index];
            if (failing[index])
                throw std::runtime_error("no window");
            order.append(index);
            mainExposedAt.append(main->windowHandle() && main->windowHandle()->isExposed());
            ticksAt.append(ticks);
            // Runs before the next window's step only if each step is a turn of its own.
            QMetaObject::invokeMethod(
                main.get(), [this] { ++ticks; }, Qt::QueuedConnection);
            return std::make_unique<QWidget>();
        };
    }
};

} // namespace

class WindowsOnDemandTest : public QObject
{
    Q_OBJECT

private slots:
    void afterFirstFrame_stepsInOrder_eachATurn();
    void afterFirstFrame_builtInOrderOnePerTurn();
    void commandBeforeItsTurn_buildsAtOnce_data();
    void commandBeforeItsTurn_buildsAtOnce();
    void failureWhileBuilding_showsErrorBox_andGoesOn();
};

void WindowsOnDemandTest::afterFirstFrame_stepsInOrder_eachATurn()
{
    QWidget window;
    auto *gone = new QObject;
    QStringList ran;
    afterFirstFrame(&window, &window, [&] { ran << u"first"_s; });
    afterFirstFrame(&window, gone, [&] { ran << u"of a context that is gone"_s; });
    afterFirstFrame(&window, &window, [&] {
        ran << u"second"_s;
        // A step given once the frame is on the screen still waits for its turn.
        afterFirstFrame(&window, &window, [&] { ran << u"late"_s; });
        ran << u"second, done"_s;
    });
    delete gone;
    QCoreApplication::processEvents();
    QVERIFY(ran.isEmpty());

    window.show();
    QTRY_COMPARE(ran, QStringList({u"first"_s, u"second"_s, u"second, done"_s, u"late"_s}));
}

void WindowsOnDemandTest::afterFirstFrame_builtInOrderOnePerTurn()
{
    Fixture f;
    QSignalSpy allBuilt(f.windows.get(), &WindowsOnDemand::allBuilt);
    QCoreApplication::processEvents();
    QVERIFY(f.order.isEmpty()); // nothing before the main window is shown

    f.main->show();
    QTRY_COMPARE(allBuilt.count(), 1);
    QCOMPARE(f.order, QList<int>({0, 1, 2}));
    QCOMPARE(f.mainExposedAt, QList<bool>({true, true, true}));
    QCOMPARE(f.ticksAt, QList<int>({0, 1, 2}));
    for (int i = 0; i < SecondaryWindowCount; ++i) {
        QWidget *window = f.windows->existing(SecondaryWindow(i));
        QVERIFY(window);
        QVERIFY(window->isHidden()); // until a command shows it
        QCOMPARE(f.windows->window(SecondaryWindow(i)), window); // kept, never built again
    }
    QCOMPARE(f.calls, (std::array {1, 1, 1}));
}

void WindowsOnDemandTest::commandBeforeItsTurn_buildsAtOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("which");
    QTest::newRow("editor button") << u"Button10"_s << int(SecondaryWindow::Editor);
    QTest::newRow("editor menu item") << u"N3"_s << int(SecondaryWindow::Editor);
    QTest::newRow("about") << u"N2"_s << int(SecondaryWindow::About);
    QTest::newRow("replacements") << u"N7"_s << int(SecondaryWindow::Replacements);
}

void WindowsOnDemandTest::commandBeforeItsTurn_buildsAtOnce()
{
    QFETCH(QString, command);
    QFETCH(int, which);
    Fixture f;
    QSignalSpy allBuilt(f.windows.get(), &WindowsOnDemand::allBuilt);
    if (auto *button = f.main->findChild<QPushButton *>(command))
        button->click();
    else
        f.main->findChild<QAction *>(command)->trigger();
    QCOMPARE(f.order, QList<int>({which}));
    QVERIFY(f.windows->existing(SecondaryWindow(which))->isVisible());

    f.main->show();
    QTRY_COMPARE(allBuilt.count(), 1);
    QCOMPARE(f.calls, (std::array {1, 1, 1}));
    QVERIFY(f.windows->existing(SecondaryWindow(which))->isVisible());
    QCOMPARE(f.box.dialogs.errors, QStringList());
}

void WindowsOnDemandTest::failureWhileBuilding_showsErrorBox_andGoesOn()
{
    Fixture f;
    f.failing[int(SecondaryWindow::About)] = true;
    f.main->show();
    QTRY_COMPARE(f.order, QList<int>({0, 2}));
    QCOMPARE(f.box.dialogs.errors, QStringList({u"no window."_s}));
    QVERIFY(!f.windows->existing(SecondaryWindow::About));

    // The command asks again; while building fails it gets the box each time.
    f.main->findChild<QAction *>(u"N2"_s)->trigger();
    QCOMPARE(f.box.dialogs.errors.size(), 2);
    f.failing[int(SecondaryWindow::About)] = false;
    f.main->findChild<QAction *>(u"N2"_s)->trigger();
    QVERIFY(f.windows->existing(SecondaryWindow::About)->isVisible());
    QCOMPARE(f.calls, (std::array {1, 3, 1}));
}

QTEST_MAIN(WindowsOnDemandTest)
#include "tst_windowsondemand.moc"
