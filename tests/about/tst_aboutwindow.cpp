// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/controls.h"
#include "support/fakes.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/readablecolor.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Stands in for the desktop's mail program.
class MailCatcher final : public QObject
{
    Q_OBJECT

public:
    // In order of arrival, so a comparison with a list checks the number of calls as well as the
    // links.
    QList<QUrl> opened;

public slots:
    // Qt calls this by the name given to setUrlHandler as a string, so it must stay a slot of that
    // name taking a QUrl; the compiler would not notice a renaming.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// Tests the about window through its child widgets, found by object name, and the separate
// function that places the effect's squares. Each test, and each data row, gets a new sandbox and
// a new form that starts hidden, so tests that click show it first and wait until it is exposed.
class AboutWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createdHidden_withScreenSizeReadOnce();
    void labels_data();
    void labels();
    void rightClickOnTitle_togglesEffect_evenWhileHidden();
    void mailLabel_opensMailLink_data();
    void mailLabel_opensMailLink();
    void mailLabel_withoutMailProgram_saysNothing();
    void effectSquares_stayInsideTheScreen_data();
    void effectSquares_stayInsideTheScreen();

private:
    template<typename T> T *control(const QString &name) const { return test::child<T>(m_form.get(), name); }
    // Clicks through the native window, so Qt's own dispatch has to find the label under the
    // point. The form must have been shown once, as it has no window handle before that.
    void rightClickTitle() const
    {
        const QLabel *title = control<QLabel>(u"Label1"_s);
        QTest::mouseClick(
            m_form->windowHandle(), Qt::RightButton, {}, title->mapTo(m_form.get(), title->rect().center()));
    }

    // Declared before the form, which is built from its services, so that it is also destroyed
    // after it.
    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<TForm3> m_form;
};

void AboutWindowTest::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_form = std::make_unique<TForm3>(m_sandbox->services());
}

void AboutWindowTest::cleanup()
{
    // The form goes first because the services it was given belong to the sandbox.
    m_form.reset();
    m_sandbox.reset();
}

void AboutWindowTest::createdHidden_withScreenSizeReadOnce()
{
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->windowTitle(), u"О программе"_s);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Qt gives the geometry in device-independent pixels, while the form is expected to hold
    // physical ones: 1280 by 800 at a ratio of 2 counts as 2560 by 1600.
    QCOMPARE(QSize(m_form->screenWidth(), m_form->screenHeight()),
        screen->geometry().size() * screen->devicePixelRatio());
    const auto *timer = control<QTimer>(u"t1"_s);
    QVERIFY(timer);
    // The timer drives the effect, which must not run until it is asked for.
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 500);

    const auto *ok = control<QPushButton>(u"Button1"_s);
    QCOMPARE(ok->text(), u"OK"_s);
    QCOMPARE(ok->geometry(), QRect(169, 232, 75, 25));
    QCOMPARE(ok->font().pixelSize(), 16);
    QVERIFY(ok->font().bold());
}

void AboutWindowTest::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text"); // empty: not fixed
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("colour");

    const QColor navy(0, 0, 128), green(0, 128, 0), red(255, 0, 0);
    // Labels without a colour of their own are expected in the application's default text colour.
    const QColor plain = QPalette().color(QPalette::WindowText);
    QTest::newRow("title") << u"Label1"_s << QPoint(16, 16) << u"ZELOVARIKA  v 2.1"_s << 19 << navy;
    QTest::newRow("tool") << u"Label8"_s << QPoint(16, 48) << QString() << 11 << plain;
    QTest::newRow("wishes") << u"Label9"_s << QPoint(16, 64)
                            << u"Все пожелания, сообщения об ошибках и т.п. шлите на e-mail"_s << 11 << plain;
    QTest::newRow("author heading") << u"Label4"_s << QPoint(16, 112) << u"Автор:"_s << 16 << green;
    QTest::newRow("author") << u"Label2"_s << QPoint(80, 112) << QString() << 16 << red;
    QTest::newRow("tester heading") << u"Label5"_s << QPoint(16, 144) << u"Тестирование:"_s << 16 << green;
    QTest::newRow("tester") << u"Label3"_s << QPoint(144, 144) << QString() << 16 << red;
}

void AboutWindowTest::labels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(QColor, colour);

    const auto *label = control<QLabel>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), place);
    // A label of exactly its preferred size neither cuts off its text nor takes clicks beyond it.
    QCOMPARE(label->size(), label->sizeHint());
    if (!text.isEmpty())
        QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    // The window's colours, made darker or lighter where they would stand out too little.
    QCOMPARE(label->palette().color(QPalette::WindowText),
        readableOn(colour, m_form->palette().color(QPalette::Window)));
    // Everything fits inside the window.
    QVERIFY2(m_form->rect().contains(label->geometry()), qPrintable(label->text()));
}

// One right click starts the timer and the next stops it, with the window hidden and shown again
// in between to prove that hiding does not stop it.
void AboutWindowTest::rightClickOnTitle_togglesEffect_evenWhileHidden()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const auto *timer = control<QTimer>(u"t1"_s);

    rightClickTitle();
    QVERIFY(timer->isActive());

    // "OK" hides the window; the effect goes on.
    test::click(m_form.get(), u"Button1"_s);
    QVERIFY(!m_form->isVisible());
    QVERIFY(timer->isActive());

    // The second click goes through the window as well, so the window has to be on the screen
    // again.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    rightClickTitle();
    QVERIFY(!timer->isActive());
    QVERIFY(m_sandbox->dialogs.errors.isEmpty());
}

void AboutWindowTest::mailLabel_opensMailLink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    // The addresses come from the form, so the test follows them when they change.
    QTest::newRow("author") << u"Label2"_s << TForm3::authorAddress();
    QTest::newRow("tester") << u"Label3"_s << TForm3::testerAddress();
}

void AboutWindowTest::mailLabel_opensMailLink()
{
    QFETCH(QString, name);
    QFETCH(QString, address);

    MailCatcher catcher;
    // From here Qt hands mailto links to the catcher instead of starting a program.
    QDesktopServices::setUrlHandler(u"mailto"_s, &catcher, "open");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    auto *label = control<QLabel>(name);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label->toolTip(), u"Написать письмо"_s);
    QVERIFY(label->text().contains(address));

    // Through the window, as the desktop delivers a click.
    const QPoint at = label->mapTo(m_form.get(), label->rect().center());
    // The right button comes first, while the list must still be empty; the single entry expected
    // at the end can then only come from the left click.
    QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {}, at);
    QVERIFY(catcher.opened.isEmpty());
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, at);
    // Taken back before the last comparisons, because a failing one returns at once, and the
    // handler must not outlast the local catcher.
    QDesktopServices::unsetUrlHandler(u"mailto"_s);

    QCOMPARE(catcher.opened, QList<QUrl> {QUrl(u"mailto:"_s + address)});
    QVERIFY(m_form->isVisible());
}

void AboutWindowTest::mailLabel_withoutMailProgram_saysNothing()
{
    // Nothing on the path could open a mail link.
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the whole search path keeps Qt from finding a program to start. The two
    // variables below go as well, since they can name a browser to fall back on.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    QTest::mouseClick(control<QLabel>(u"Label2"_s), Qt::LeftButton);
    // Put back before the checks, which return from the test when they fail.
    qputenv("PATH", path);

    QVERIFY(m_sandbox->dialogs.errors.isEmpty());
    QVERIFY(m_form->isVisible());
}

void AboutWindowTest::effectSquares_stayInsideTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("perTick");
    QTest::addColumn<bool>("coverAll"); // small screens: every place turns up
    // A side below 5 leaves no room for a square, so the last three rows expect none at all; 5 by
    // 5 is the smallest screen that gets the full 100.
    QTest::newRow("1280x1024") << QSize(1280, 1024) << 100 << false;
    QTest::newRow("8x7") << QSize(8, 7) << 100 << true;
    QTest::newRow("smallest") << QSize(5, 5) << 100 << true;
    QTest::newRow("too narrow") << QSize(4, 600) << 0 << false;
    QTest::newRow("too low") << QSize(600, 3) << 0 << false;
    QTest::newRow("no screen") << QSize(0, 0) << 0 << false;
}

void AboutWindowTest::effectSquares_stayInsideTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, perTick);
    QFETCH(bool, coverAll);

    // A fixed seed gives the same squares on every run, so a failure can be repeated.
    QRandomGenerator random(20041104);
    QSet<int> xs, ys;
    for (int tick = 0; tick < 20; ++tick) {
        const QList<QRect> squares = effectSquares(screen.width(), screen.height(), random);
        QCOMPARE(squares.size(), perTick);
        for (const QRect &square : squares) {
            QCOMPARE(square.size(), QSize(5, 5));
            // The square ends just before (x, y).
            const int x = square.x() + 5;
            const int y = square.y() + 5;
            // On an 8 by 7 screen x runs from 2 to 5 and y from 2 to 4.
            QVERIFY2(x >= 2 && x <= screen.width() - 3, qPrintable(QString::number(x)));
            QVERIFY2(y >= 2 && y <= screen.height() - 3, qPrintable(QString::number(y)));
            xs.insert(x);
            ys.insert(y);
        }
    }
    if (coverAll) {
        // The values are known to lie in the range, so their number proves that each one turned
        // up: 8 - 4 = 4 for x and 7 - 4 = 3 for y. 20 ticks of 100 squares give ample draws.
        // Columns and rows are counted apart, not every pair of them.
        QCOMPARE(xs.size(), screen.width() - 4);
        QCOMPARE(ys.size(), screen.height() - 4);
    }
}

// Supplies main with the application object that widgets need. The include after it brings in
// moc's output, required because the Q_OBJECT classes are defined in a .cpp.
QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
