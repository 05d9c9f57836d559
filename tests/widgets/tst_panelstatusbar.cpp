// SPDX-License-Identifier: GPL-3.0-or-later
// A passing message in a status bar panel gives the panel back afterwards.

#include "ui/widgets/panelstatusbar.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

class PanelStatusBarTest : public QObject
{
    Q_OBJECT

private slots:
    void message_givesThePanelBack_unlessItsTextChanged();
};

void PanelStatusBarTest::message_givesThePanelBack_unlessItsTextChanged()
{
    PanelStatusBar bar({{200, Qt::AlignLeft}, {450, Qt::AlignLeft}});
    bar.setPanelText(1, u"текущий файл: zlv.zlv"_s);
    bar.panel(1)->setToolTip(u"подсказка"_s);

    bar.showMessage(1, u"PDF сохранён: /tmp/a.pdf"_s, 20);
    QCOMPARE(bar.panelText(1), u"PDF сохранён: /tmp/a.pdf"_s);
    QCOMPARE(bar.panel(1)->toolTip(), u"PDF сохранён: /tmp/a.pdf"_s);
    bar.showMessage(1, u"PDF сохранён: /tmp/b.pdf"_s, 20); // a second message keeps the lasting text
    QTRY_COMPARE(bar.panelText(1), u"текущий файл: zlv.zlv"_s);
    QCOMPARE(bar.panel(1)->toolTip(), u"подсказка"_s);
    QCOMPARE(bar.panelText(0), QString());

    // A new lasting text ends the message at once, and stays.
    bar.showMessage(1, u"Календарь сохранён"_s, 20);
    bar.setPanelText(1, u"other.zlv"_s);
    QTest::qWait(60);
    QCOMPARE(bar.panelText(1), u"other.zlv"_s);
    QCOMPARE(bar.panel(1)->toolTip(), u"подсказка"_s);
}

QTEST_MAIN(PanelStatusBarTest)
#include "tst_panelstatusbar.moc"
