// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style draws what the platform's style draws, pixel for
// pixel, but reads its pictures without loading an image format plugin: a
// main window with a menu bar and a group box reaches its first frame with
// none loaded, and the menu bar's extension arrows, read when first drawn,
// look as Qt's own.

#include "ui/common/windowstyle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A window of the main window's kind: its three menus and as many more, a
// titled group box with radio buttons, and an untitled one.
std::unique_ptr<QMainWindow> sampleWindow(int moreMenus = 0)
{
    auto window = std::make_unique<QMainWindow>();
    for (const QString &title : {u"&Файл"_s, u"&Сервис"_s, u"&Помощь"_s})
        window->menuBar()->addMenu(title);
    for (int i = 1; i <= moreMenus; ++i)
        window->menuBar()->addMenu(u"Ещё одно меню "_s + QString::number(i));
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    auto *group = new QGroupBox(u"Числитель-Знаменатель"_s);
    auto *radios = new QVBoxLayout(group);
    radios->addWidget(new QRadioButton(u"Числитель"_s));
    radios->addWidget(new QRadioButton(u"Знаменатель"_s));
    layout->addWidget(group);
    layout->addWidget(new QGroupBox);
    window->setCentralWidget(client);
    window->resize(400, 160);
    return window;
}

QImage firstFrame(QMainWindow &window)
{
    window.show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    return window.grab().toImage();
}

bool imagePluginLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class WindowStyleTest : public QObject
{
    Q_OBJECT

private slots:
    // First: once Qt's own reading has loaded the plugins, they stay.
    void firstFrame_loadsNoImagePlugin()
    {
        QApplication::setStyle(new WindowStyle);
        const auto window = sampleWindow();
        firstFrame(*window);
        QVERIFY(!imagePluginLoaded());
    }

    void drawsAsThePlatformStyle_data()
    {
        QTest::addColumn<int>("moreMenus");
        QTest::addColumn<bool>("extension");
        QTest::newRow("the menus fit") << 0 << false;
        QTest::newRow("the extension button shows") << 8 << true;
    }

    void drawsAsThePlatformStyle()
    {
        QFETCH(int, moreMenus);
        QFETCH(bool, extension);
        QApplication::setStyle(new WindowStyle);
        const auto ours = sampleWindow(moreMenus);
        const QImage byOurs = firstFrame(*ours);
        const auto *button = ours->menuBar()->findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
        QVERIFY(button);
        QCOMPARE(button->isVisible(), extension);
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        const auto theirs = sampleWindow(moreMenus);
        const QImage byTheirs = firstFrame(*theirs);
        QCOMPARE(byOurs, byTheirs);
    }
};

QTEST_MAIN(WindowStyleTest)
#include "tst_windowstyle.moc"
