// The editor, About and replacements windows are built when a command first
// shows them, once each; a failure while building one reaches the standard
// error box. Steps after the main window's first frame run in order.

#include "app/afterfirstframe.h"
#include "app/windowsondemand.h"
#include "support/fakes.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QPushButton>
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
    std::unique_ptr<WindowsOnDemand> windows;

    Fixture()
    {
        box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
        main = std::make_unique<TForm1>(box.services());
        windows = std::make_unique<WindowsOnDemand>(std::array {builder(0), builder(1), builder(2)});
        main->setSecondaryWindows(windows.get());
    }

    WindowsOnDemand::Builder builder(int index)
    {
        return [this, index] {
            ++calls[index];
            if (failing[index])
                throw std::runtime_error("no window");
            order.append(index);
            return std::make_unique<QWidget>();
        };
    }

    void command(const QString &name) const
    {
        if (auto *button = main->findChild<QPushButton *>(name))
            button->click();
        else
            main->findChild<QAction *>(name)->trigger();
    }
};

} // namespace

class WindowsOnDemandTest : public QObject
{
    Q_OBJECT

private slots:
    void afterFirstFrame_stepsInOrder_eachATurn();
    void nothingBuiltBeforeItsCommand();
    void command_buildsItsWindowOnce_data();
    void command_buildsItsWindowOnce();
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

void WindowsOnDemandTest::nothingBuiltBeforeItsCommand()
{
    Fixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    QTest::qWait(50); // turns of the event loop after the first frame
    QCOMPARE(f.order, QList<int>());
    for (int i = 0; i < SecondaryWindowCount; ++i)
        QVERIFY(!f.windows->existing(SecondaryWindow(i)));
}

void WindowsOnDemandTest::command_buildsItsWindowOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("which");
    QTest::newRow("editor button") << u"Button10"_s << int(SecondaryWindow::Editor);
    QTest::newRow("editor menu item") << u"N3"_s << int(SecondaryWindow::Editor);
    QTest::newRow("about") << u"N2"_s << int(SecondaryWindow::About);
    QTest::newRow("replacements") << u"N7"_s << int(SecondaryWindow::Replacements);
}

void WindowsOnDemandTest::command_buildsItsWindowOnce()
{
    QFETCH(QString, command);
    QFETCH(int, which);
    Fixture f;
    f.command(command);
    QCOMPARE(f.order, QList<int>({which}));
    QWidget *window = f.windows->existing(SecondaryWindow(which));
    QVERIFY(window && window->isVisible());

    // Closed and asked for again: the same window, with what it holds.
    window->hide();
    f.command(command);
    QCOMPARE(f.windows->existing(SecondaryWindow(which)), window);
    QVERIFY(window->isVisible());
    QCOMPARE(f.order, QList<int>({which}));
    QCOMPARE(f.box.dialogs.errors, QStringList());
}

void WindowsOnDemandTest::failureWhileBuilding_showsErrorBox_andGoesOn()
{
    Fixture f;
    f.failing[int(SecondaryWindow::About)] = true;
    f.command(u"N2"_s);
    QCOMPARE(f.box.dialogs.errors, QStringList({u"no window."_s}));
    QVERIFY(!f.windows->existing(SecondaryWindow::About));

    // The command asks again; while building fails it gets the box each time.
    f.command(u"N2"_s);
    QCOMPARE(f.box.dialogs.errors.size(), 2);
    f.failing[int(SecondaryWindow::About)] = false;
    f.command(u"N2"_s);
    QVERIFY(f.windows->existing(SecondaryWindow::About)->isVisible());
    f.command(u"N7"_s); // the others go on as before
    QVERIFY(f.windows->existing(SecondaryWindow::Replacements)->isVisible());
    QCOMPARE(f.calls, (std::array {0, 3, 1}));
}

QTEST_MAIN(WindowsOnDemandTest)
#include "tst_windowsondemand.moc"
