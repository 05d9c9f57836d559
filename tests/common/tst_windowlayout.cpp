// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the four windows stands where the layout puts it, at the
// size it gives, and a check box or radio button answers all over its place.

#include "platform/fonts.h"
#include "support/fakes.h"
#include "ui/common/controlkit.h"
#include "ui/about/aboutwindow.h"
#include "ui/editor/editornames.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A control's place in its parent. An empty size stands for a control that
// is sized to its text, whose place alone the layout gives.
struct Place
{
    QString name;
    QRect rect;
};
using Layout = QList<Place>;

QRect at(int left, int top)
{
    return QRect(left, top, 0, 0);
}

Layout mainWindowLayout()
{
    Layout layout {
        {u"Label22"_s, {304, 8, 81, 23}},
        {u"Label21"_s, {384, 8, 369, 25}},
        {u"GroupBox1"_s, {128, 8, 161, 57}},
        {u"RadioButton1"_s, {8, 16, 81, 17}},
        {u"RadioButton2"_s, {8, 32, 89, 17}},
        {u"Button8"_s, {296, 32, 75, 41}},
        {u"Button7"_s, {376, 32, 75, 41}},
        {u"Label35"_s, {136, 80, 241, 23}},
        {u"Label36"_s, {384, 80, 185, 23}},
        {u"Label46"_s, {512, 80, 153, 25}},
        {u"Panel1"_s, {8, 8, 105, 409}},
        // The day-off view of a Sunday makes the banner 281 high over the grid.
        {u"Panel32"_s, {136, 112, 609, 281}},
        {u"DayOffLabel"_s, {160, 32, 241, 241}},
        {u"Button10"_s, {136, 400, 129, 41}},
        {u"Button11"_s, {272, 400, 75, 41}},
        {u"Button9"_s, {352, 400, 73, 41}},
        {u"fsBitBtn1"_s, {8, 424, 105, 41}},
        {u"Label24"_s, {568, 432, 105, 33}},
        {u"cl1"_s, {688, 400, 80, 80}},
        {u"StBar1"_s, {0, 481, 777, 25}},
    };
    // Day buttons in the panel's order ПН, ВТ, СР, ЧТ, ПТ, СБ.
    const int dayButtons[] = {1, 3, 4, 5, 6, 2};
    for (int i = 0; i < 6; ++i)
        layout.append({numberedName(u"Button", dayButtons[i]), {14, 16 + 64 * i, 75, 57}});
    // Title letters are sized to their text: the layout gives left edges and the top.
    const int letterLabels[] = {23, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    const int letterLefts[] = {464, 480, 504, 528, 560, 584, 608, 632, 656, 680};
    for (int i = 0; i < 10; ++i)
        layout.append({numberedName(u"Label", letterLabels[i]), at(letterLefts[i], 32)});
    // The lesson grid: per row the panels and labels of the columns number,
    // start time, subject, kind and room. A number label's size is not given.
    struct GridRow
    {
        int top;
        int panels[5];
        int labels[5];
    };
    const GridRow grid[] = {
        {112, {2, 26, 6, 10, 14}, {1, 29, 9, 13, 17}},
        {160, {4, 27, 7, 11, 15}, {3, 30, 10, 14, 18}},
        {208, {3, 28, 8, 12, 16}, {2, 31, 11, 15, 19}},
        {256, {5, 29, 9, 13, 17}, {4, 32, 12, 16, 20}},
        {304, {18, 30, 20, 22, 24}, {5, 33, 7, 25, 27}},
        {352, {19, 31, 21, 23, 25}, {6, 34, 8, 26, 28}},
    };
    const int lefts[] = {136, 200, 272, 608, 680};
    const int widths[] = {57, 65, 329, 65, 65};
    const QSize labelSizes[] = {QSize(), {49, 25}, {313, 25}, {49, 25}, {49, 25}};
    for (const GridRow &row : grid)
        for (int column = 0; column < 5; ++column) {
            layout.append(
                {numberedName(u"Panel", row.panels[column]), {lefts[column], row.top, widths[column], 41}});
            layout.append({numberedName(u"Label", row.labels[column]), QRect(QPoint(8, 8), labelSizes[column])});
        }
    return layout;
}

Layout editorLayout()
{
    Layout layout {
        {u"PageControl2"_s, {8, 0, 673, 305}},
        {u"PageControl1"_s, {0, 4, 657, 261}},
        {u"PageControl3"_s, {0, 4, 657, 261}},
        {u"Button2"_s, {16, 320, 75, 25}},
        {u"Button1"_s, {104, 320, 75, 25}},
        {u"Button3"_s, {392, 376, 75, 25}},
        // The caption "Время начала" and the numbers before the start times
        // are sized to their text.
        {u"Label73"_s, at(48, 392)},
    };
    for (int lesson = 1; lesson <= 6; ++lesson) {
        const int top = 328 + 24 * (lesson - 1);
        layout.append({numberedName(u"Label", 73 + lesson), at(232, top)});
        layout.append({numberedName(u"Edit", 144 + lesson), {256, top, 57, 21}});
    }
    for (int parity = 1; parity <= 2; ++parity)
        for (int day = 1; day <= 6; ++day)
            for (int lesson = 1; lesson <= 6; ++lesson) {
                const int top = 32 + 32 * (lesson - 1);
                layout.append(
                    {numberedName(u"Label", editor::lessonLabelNumber(parity, day, lesson)), {40, top, 17, 24}});
                layout.append(
                    {numberedName(u"Edit", editor::subjectEditNumber(parity, day, lesson)), {56, top, 121, 21}});
                layout.append({numberedName(u"ComboBox", editor::kindComboNumber(parity, day, lesson)),
                    {184, top, 73, 21}});
                layout.append(
                    {numberedName(u"Edit", editor::roomEditNumber(parity, day, lesson)), {264, top, 49, 21}});
                if (parity == 1)
                    layout.append({numberedName(u"CheckBox", editor::everyWeekBoxNumber(day, lesson)),
                        {320, top, 113, 17}});
            }
    return layout;
}

// Every label of the About window is sized to its text.
Layout aboutLayout()
{
    return {
        {u"Label1"_s, at(16, 16)},
        {u"Label8"_s, at(16, 48)},
        {u"Label9"_s, at(16, 64)},
        {u"Label4"_s, at(16, 112)},
        {u"Label2"_s, at(80, 112)},
        {u"Label5"_s, at(16, 144)},
        {u"Label3"_s, at(144, 144)},
        {u"Button1"_s, {169, 232, 75, 25}},
    };
}

Layout replacementsLayout()
{
    Layout layout {
        {u"ListBox1"_s, {400, 72, 241, 273}},
        {u"cal1"_s, {16, 72, 191, 154}},
        {u"Button1"_s, {232, 240, 129, 25}},
        {u"Button2"_s, {464, 352, 75, 25}},
        {u"Button3"_s, {552, 352, 75, 25}},
        {u"Panel1"_s, {232, 8, 185, 49}},
        {u"ch"_s, {16, 8, 113, 17}},
        {u"zn"_s, {16, 24, 113, 17}},
    };
    for (int i = 0; i < 7; ++i)
        layout.append({numberedName(u"r", i + 1), {240, 72 + 24 * i, 113, 17}});
    return layout;
}

// Brings the pages that hold a control to the front, so that it can be clicked.
void showPagesOf(QWidget *control)
{
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_standWhereTheLayoutPutsThem_data();
    void controls_standWhereTheLayoutPutsThem();
};

void WindowLayoutTest::initTestCase()
{
    installFontSubstitutes(); // the faces that the program lays its captions out in
}

void WindowLayoutTest::controls_standWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << u"main"_s;
    QTest::newRow("schedule editor") << u"editor"_s;
    QTest::newRow("About window") << u"about"_s;
    QTest::newRow("replacements dialog") << u"replacements"_s;
}

void WindowLayoutTest::controls_standWhereTheLayoutPutsThem()
{
    QFETCH(QString, window);
    test::Sandbox box;
    box.time.set(QDateTime(QDate(2024, 1, 14), QTime(10, 0))); // a Sunday: no day button is enlarged
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    std::unique_ptr<QWidget> form;
    Layout layout;
    if (window == u"main") {
        form = std::make_unique<TForm1>(box.services());
        layout = mainWindowLayout();
    } else if (window == u"editor") {
        form = std::make_unique<TForm2>(box.services());
        layout = editorLayout();
    } else if (window == u"about") {
        form = std::make_unique<TForm3>(box.services());
        layout = aboutLayout();
    } else {
        form = std::make_unique<TForm4>(box.services());
        layout = replacementsLayout();
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    for (const Place &place : layout) {
        const QList<QWidget *> found = form->findChildren<QWidget *>(place.name);
        QVERIFY2(found.size() == 1, qPrintable(place.name + u": not exactly one control of that name"_s));
        QWidget *control = found.constFirst();
        const QRect actual
            = place.rect.size().isEmpty() ? QRect(control->pos(), place.rect.size()) : control->geometry();
        QVERIFY2(actual == place.rect,
            qPrintable(u"%1 at %2,%3 %4 × %5"_s.arg(place.name)
                           .arg(control->x())
                           .arg(control->y())
                           .arg(control->width())
                           .arg(control->height())));

        if (!qobject_cast<QCheckBox *>(control) && !qobject_cast<QRadioButton *>(control))
            continue;
        // A click in the far corner of the place, well away from the box and its caption.
        auto *button = static_cast<QAbstractButton *>(control);
        showPagesOf(button);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() - 2));
        QVERIFY2(clicked.count() == 1, qPrintable(place.name + u" does not answer at its right end"_s));
    }
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_windowlayout.moc"
