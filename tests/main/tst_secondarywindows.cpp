// SPDX-License-Identifier: GPL-3.0-or-later
// The editor, About and replacements windows only hide when closed, and never
// end the program, even when no other window is showing (the main window may
// sit in the notification area).

#include "support/fakes.h"
#include "ui/about/aboutwindow.h"
#include "ui/editor/editorwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zlv;

class SecondaryWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void closing_hidesAndNeverQuits_data();
    void closing_hidesAndNeverQuits();
};

void SecondaryWindowsTest::closing_hidesAndNeverQuits_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("editor") << 2;
    QTest::newRow("about") << 3;
    QTest::newRow("replacements") << 4;
}

void SecondaryWindowsTest::closing_hidesAndNeverQuits()
{
    QFETCH(int, which);
    test::Sandbox box;
    std::unique_ptr<QWidget> window;
    if (which == 2)
        window = std::make_unique<TForm2>(box.services());
    else if (which == 3)
        window = std::make_unique<TForm3>(box.services());
    else
        window = std::make_unique<TForm4>(box.services());

    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Closed inside a running event loop, where quitting on the last window
    // would end the loop with 0 before the timer ends it with 7.
    QTimer::singleShot(50, window.get(), &QWidget::close);
    QTimer::singleShot(400, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(window->isHidden());
    QCOMPARE(lastClosed.count(), 0);
}

QTEST_MAIN(SecondaryWindowsTest)
#include "tst_secondarywindows.moc"
