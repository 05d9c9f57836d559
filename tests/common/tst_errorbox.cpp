// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a window's handlers run: a failure becomes the standard error
// box at the event loop's edge, and a handler that calls another stops there.

#include "model/usererror.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "ui/common/errorbox.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A window whose Outer handler calls its Inner one, as Today calls a day button's.
class Window final : public QWidget
{
public:
    // The names in failing pick where step() throws; an empty list lets a handler run to its end.
    // The buttons are children of the window, which deletes them.
    explicit Window(const Services &services, QStringList failing)
        : m_failing(std::move(failing))
    {
        auto *outer = new QPushButton(this);
        outer->setObjectName(u"Outer"_s);
        connectHandler(services, this, outer, &QPushButton::clicked, &Window::OuterClick);
        // Clicker reaches Inner through its button, as Today reaches a day.
        m_inner = new QPushButton(this);
        // This button gets no object name, so the test can't click it by name; it is reached
        // through m_inner in ClickerClick().
        connectHandler(services, this, m_inner, &QPushButton::clicked, &Window::InnerClick);
        auto *clicker = new QPushButton(this);
        clicker->setObjectName(u"Clicker"_s);
        connectHandler(services, this, clicker, &QPushButton::clicked, &Window::ClickerClick);
        auto *checked = new QPushButton(this);
        checked->setObjectName(u"Checked"_s);
        checked->setCheckable(true);
        // clicked carries the new checked state, so a handler that takes a bool shows whether
        // connectHandler passes the argument on.
        connectHandler(services, this, checked, &QPushButton::clicked,
            [this](bool on) { step(on ? u"on"_s : u"off"_s); });
    }

    // InnerClick() runs here as a plain call, so a UserError thrown in it unwinds through this
    // method too and "after inner" is not recorded.
    void OuterClick()
    {
        step(u"outer"_s);
        InnerClick();
        step(u"after inner"_s);
    }
    // The inner handler runs through its button's own connection here, not as a plain call. The
    // rows still expect its failure to skip "after inner" and to give one error box, not two.
    void ClickerClick()
    {
        step(u"outer"_s);
        clickFromHandler(m_inner);
        step(u"after inner"_s);
    }
    void InnerClick() { step(u"inner"_s); }

    QStringList steps;

private:
    // The name is recorded before the throw, so a failing step is the last entry in steps.
    void step(const QString &name)
    {
        steps << name;
        if (m_failing.contains(name))
            throw UserError(u"Сбой: "_s + name);
    }

    QStringList m_failing;
    QPushButton *m_inner = nullptr;
};

} // namespace

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void failure_endsTheHandlerInTheErrorBox_data();
    void failure_endsTheHandlerInTheErrorBox();
};

void ErrorBoxTest::failure_endsTheHandlerInTheErrorBox_data()
{
    // The columns are the button to click, the steps that throw, the steps recorded and the error
    // texts shown. The expected texts end in a full stop that step() does not add.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("no failure") << u"Outer"_s << QStringList()
                                << QStringList {u"outer"_s, u"inner"_s, u"after inner"_s} << QStringList();
    QTest::newRow("the inner handler's failure stops the outer one")
        << u"Outer"_s << QStringList {u"inner"_s} << QStringList {u"outer"_s, u"inner"_s}
        << QStringList {u"Сбой: inner."_s};
    QTest::newRow("a failure before the inner handler")
        << u"Outer"_s << QStringList {u"outer"_s} << QStringList {u"outer"_s}
        << QStringList {u"Сбой: outer."_s};
    QTest::newRow("a button clicked from code stops the handler that clicked it")
        << u"Clicker"_s << QStringList {u"inner"_s} << QStringList {u"outer"_s, u"inner"_s}
        << QStringList {u"Сбой: inner."_s};
    QTest::newRow("a button clicked from code, no failure")
        << u"Clicker"_s << QStringList() << QStringList {u"outer"_s, u"inner"_s, u"after inner"_s}
        << QStringList();
    // The button starts unchecked, so the one click turns it on: the handler gets true and
    // step(u"on") throws.
    QTest::newRow("the signal's argument reaches the handler")
        << u"Checked"_s << QStringList {u"on"_s} << QStringList {u"on"_s} << QStringList {u"Сбой: on."_s};
}

void ErrorBoxTest::failure_endsTheHandlerInTheErrorBox()
{
    QFETCH(QString, control);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, errors);
    test::Sandbox box;
    // The window uses the sandbox's services, so it is declared after the sandbox and destroyed
    // before it.
    Window window(box.services(), failing);

    test::click(&window, control);
    QCOMPARE(window.steps, steps);
    QCOMPARE(box.dialogs.errors, errors);
    // One caption is expected for each error; with no failure both lists are empty.
    QCOMPARE(box.dialogs.errorCaptions, QStringList(errors.size(), u"ZELOVARIKA"_s));
}

QTEST_MAIN(ErrorBoxTest)
#include "tst_errorbox.moc"
