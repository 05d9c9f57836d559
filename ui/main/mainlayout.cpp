// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, built from the tables of its layout.

#include "ui/main/mainlayout.h"

#include "ui/common/controlkit.h"
#include "ui/common/readablecolor.h"
#include "ui/main/lessongrid.h"
#include "ui/main/titleletters.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/flatbutton.h"
#include "ui/widgets/panelstatusbar.h"
#include "ui/widgets/rotatedlabel.h"
#include "ui/widgets/wholebuttons.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// A table entry may have no name or caption; its null pointer becomes an empty string.
QString text(const char16_t *table)
{
    return table ? QString::fromUtf16(table) : QString();
}

// Turns a table entry into what build takes, with the address where the new control's pointer is
// to be stored. Without a member the control type cannot be deduced and must be named, as in
// row<QGroupBox>.
template<typename Control> ControlRow<Control> row(const LaidOutControl &control, Control **member = nullptr)
{
    return {text(control.name), control.place, text(control.caption), member};
}

} // namespace

// Defaulted here because destroying the grid and the title through std::unique_ptr needs their
// complete types, which this file includes.
MainControls::MainControls() = default;
MainControls::MainControls(MainControls &&) noexcept = default;
MainControls &MainControls::operator=(MainControls &&) noexcept = default;
MainControls::~MainControls() = default;

QWidget *setUpMainWindow(QMainWindow *window)
{
    window->setWindowTitle(text(WindowCaption));
    auto *client = new QWidget(window);
    client->setObjectName(u"Form1"_s);
    // Keeps the user from shrinking the window below the layout of the tables; layOutMainWindow
    // only has to spread what is beyond it.
    client->setMinimumSize(ClientWidth, ClientHeight);
    client->resize(ClientWidth, ClientHeight);
    // Children without a font of their own inherit this one.
    client->setFont(mainWindowFont(WindowFont));
    window->setCentralWidget(client);
    // Setting the flags hides a window already shown, so this belongs before the first show.
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    return client;
}

// Works from the table places each time, so growing and shrinking the window leaves no drift. For
// a client 101 wider and 50 higher, the subject gets 50 and the room 51, each of the six rows
// grows by 8, and what lies under the grid moves down by 48.
void layOutMainWindow(MainControls &c, QSize client)
{
    const int wider = std::max(0, client.width() - ClientWidth);
    const int higher = std::max(0, client.height() - ClientHeight);
    // The room is what a student looks up between lessons: it gets as much as the subject.
    const int subjectWider = wider / 2;
    // The division drops a remainder, so the controls below move by the rows' real growth, not by
    // the client's.
    const int rowHigher = higher / LessonCount;
    c.grid->setExtent(subjectWider, wider - subjectWider, rowHigher);
    const int down = rowHigher * LessonCount;

    // 281 is also the height of the rows as laid out, from 112 to 393, so it grows with them. It
    // is stored because a hidden panel is not given this height here.
    c.dayOffHeight = 281 + down;
    c.Panel32->setGeometry(DayOffPanel.place.adjusted(0, 0, wider, 0));
    // isHidden rather than isVisible: before the window itself is shown, isVisible would be false
    // even for a panel meant to be seen.
    if (!c.Panel32->isHidden())
        c.Panel32->resize(c.Panel32->width(), c.dayOffHeight);
    // Half the growth either way keeps the banner in the middle of the larger panel.
    c.DayOffLabel->move(DayOffBanner.place.topLeft() + QPoint(wider / 2, down / 2));

    // Moves a control from its table place by right and down, then widens it at its right edge by
    // grow.
    const auto below = [down](QWidget *control, const QRect &place, int right, int grow) {
        control->setGeometry(place.translated(right, down).adjusted(0, 0, grow, 0));
    };
    // The indexes must match the order of the commands array in buildMainLayout, as GreenLabels[5]
    // below must match greenMembers. The first two command buttons keep their places.
    below(c.Button10, CommandButtons[2].place, 0, 0);
    below(c.Button11, CommandButtons[3].place, 0, 0);
    below(c.Button9, CommandButtons[4].place, 0, 0);
    below(c.fsBitBtn1, ReloadButton.place, 0, 0);
    below(c.ReplacementLine, ReplacementLineRow.place, 0, wider);
    below(c.Label24, GreenLabels[5].place, wider, 0);
    below(c.cl1, ClockFace.place, wider, 0);
    // Moves by the whole height gained, so the bar stays at the bottom; the rows' remainder, 2 in
    // the example above, is left as a gap over it.
    c.StBar1->setGeometry(StatusBar.place.translated(0, higher).adjusted(0, 0, wider, 0));
}

// The size is settled before the move, since the centre is reckoned from it. The available
// geometry leaves out taskbars and the like.
void centreOnScreen(QMainWindow *window)
{
    if (window->size().width() < window->minimumSizeHint().width()
        || window->size().height() < window->minimumSizeHint().height())
        window->adjustSize();
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
}

// Creation order matters twice: later siblings lie above earlier ones, and the loop over the
// labels at the end reaches only those that exist by then, nested ones included.
MainControls buildMainLayout(QWidget *client)
{
    MainControls c;
    // The first green label is kept in no member. These addresses point into the local c and are
    // used only while building, so returning c does not leave them in use.
    QLabel **const greenMembers[] = {nullptr, &c.Label21, &c.Label35, &c.Label36, &c.Label46, &c.Label24};
    static_assert(std::size(greenMembers) == std::size(GreenLabels));
    for (std::size_t i = 0; i < std::size(GreenLabels); ++i) {
        QLabel *label = build(client, row(GreenLabels[i], greenMembers[i]));
        label->setFont(mainWindowFont(GreenLabelFont));
        setReadableTextColor(label, Green);
    }

    auto *group = build(client, row<QGroupBox>(ParityGroup));
    build<QRadioButton, WholeRadioButton>(group, row(ParityRadios[0], &c.RadioButton1));
    build<QRadioButton, WholeRadioButton>(group, row(ParityRadios[1], &c.RadioButton2));
    // Radio buttons with the same parent exclude each other, so this leaves the second one
    // unchecked.
    c.RadioButton1->setChecked(true);

    QPushButton **const commands[] = {&c.Button8, &c.Button7, &c.Button10, &c.Button11, &c.Button9};
    static_assert(std::size(commands) == std::size(CommandButtons));
    for (std::size_t i = 0; i < std::size(CommandButtons); ++i)
        build(client, row(CommandButtons[i], commands[i]));

    // The day buttons, in the panel's order from top to bottom.
    auto *dayPanel = makePanel(client, text(DayPanel.name), DayPanel.place, QFrame::Sunken);
    // The first button alone is flat and bold; the index in dayButtons is the row in the table.
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &day = DayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        place(button, numberedName(u"Button", day.number), day.normalPlace());
        button->setText(QString::fromUtf16(day.caption));
        button->setFont(mainWindowFont(DayButtonFont.family, DayButtonFont.pixelSize, i == 0));
        button->setAccessibleName(QString::fromUtf16(day.fullName));
        c.dayButtons[i] = button;
    }

    c.grid = std::make_unique<LessonGrid>(client);

    // Built after the grid so that it lies above the rows. It starts hidden, and layOutMainWindow
    // tells by that whether to stretch it at once.
    c.Panel32 = makePanel(client, text(DayOffPanel.name), DayOffPanel.place, QFrame::Sunken);
    c.Panel32->setAutoFillBackground(true); // it must hide the grid beneath it
    c.Panel32->hide();
    c.DayOffLabel = place(new RotatedLabel(c.Panel32), text(DayOffBanner.name), DayOffBanner.place);
    c.DayOffLabel->setText(text(DayOffBanner.caption));
    c.DayOffLabel->setAccessibleName(text(DayOffBanner.caption));
    c.DayOffLabel->setFont(mainWindowFont(DayOffFont));
    setReadableTextColor(c.DayOffLabel, Qt::red);

    c.ReplacementLine = build(client, row<QLabel>(ReplacementLineRow));
    c.ReplacementLine->setWordWrap(true);
    c.ReplacementLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(c.ReplacementLine, Green);
    c.ReplacementLine->hide();

    c.ShownDate = build(client, row<QLabel>(ShownDateRow));
    c.ShownDate->setFont(mainWindowFont(GreenLabelFont));
    setReadableTextColor(c.ShownDate, Green);

    c.fsBitBtn1 = place(new FlatButton(client), text(ReloadButton.name), ReloadButton.place);
    c.fsBitBtn1->setText(text(ReloadButton.caption));
    c.fsBitBtn1->setAccessibleName(text(ReloadButton.caption));

    c.cl1 = place(new AnalogClock(client), text(ClockFace.name), ClockFace.place);
    c.cl1->setAccessibleName(text(ClockFace.caption));

    c.title = std::make_unique<TitleLetters>(client);

    // The bar takes its panels in the constructor, so the list is complete first; its indexes then
    // match StatusPanels when the descriptions are set.
    QList<PanelStatusBar::Panel> panels;
    for (const StatusPanelLook &look : StatusPanels)
        panels.append({look.width, look.alignment});
    c.StBar1 = place(new PanelStatusBar(panels, client), text(StatusBar.name), StatusBar.place);
    for (int i = 0; i < int(std::size(StatusPanels)); ++i)
        c.StBar1->panel(i)->setAccessibleDescription(text(StatusPanels[i].role));

    // Lessons, start times and file names are shown as they are, never read as markup.
    for (QLabel *label : client->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    return c;
}

// Fills the menu bar and returns the actions that others need. The recent and service menus are
// returned without items, and no action is connected here.
MainMenu buildMainMenu(QMenuBar *bar)
{
    const auto item = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    MainMenu m;
    bar->setObjectName(u"MainMenu1"_s);
    // Alt+Ф and Alt+П open the menus from the keyboard.
    QMenu *file = bar->addMenu(MenuTitles[0].toString());
    m.N3 = item(file, u"N3"_s, u"Редактор"_s);
    QMenu *perDay = file->addMenu(u"Занятий в день"_s);
    perDay->menuAction()->setObjectName(u"N6"_s);
    for (int count = 1; count <= LessonCount; ++count) {
        // The counts 1 to 6 give the numbers 11, 21 and so on to 61; count 3 has number 31 and is
        // kept at index 2.
        QAction *action = item(perDay, numberedName(u"N", count * 10 + 1), QString::number(count));
        // The items share no action group, so checking one does not uncheck the others; whoever
        // sets the mark must clear the old one.
        action->setCheckable(true);
        m.lessonsPerDay[count - 1] = action;
    }
    m.N4 = item(file, u"N4"_s, u"Файл по умолчанию"_s);
    // An addition: switching between a group's and a subgroup's timetable in one click.
    m.recent = file->addMenu(u"Недавние расписания"_s);
    m.recent->menuAction()->setObjectName(u"RecentMenu"_s);
    m.Exit1 = item(file, u"Exit1"_s, u"Выход"_s);
    m.N7 = item(file, u"N7"_s, u"Переносы"_s);
    m.N7->setVisible(false);
    // Additions to the original program have a menu of their own, so the
    // original menus stay as they are.
    m.service = bar->addMenu(MenuTitles[1].toString());
    m.service->menuAction()->setObjectName(u"ServiceMenu"_s);
    QMenu *help = bar->addMenu(MenuTitles[2].toString());
    m.N2 = item(help, u"N2"_s, u"О Программе"_s);
    return m;
}

} // namespace zlv
