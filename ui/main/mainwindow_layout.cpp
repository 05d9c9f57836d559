// The main window's controls, built from the tables of its layout.

#include "ui/main/mainwindow.h"

#include "ui/common/controlkit.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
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
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <iterator>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Builds the main window's controls and menus from the layout's tables. Each table row becomes a
// ControlRow, and build makes the widget and fills the member pointer given with it, if there is
// one. Members and handlers are matched to rows by position, so an array here and its table must
// keep the same order. buildLayout makes the client area first, then the controls inside it, and
// calls buildMenu near the end. The menus carry object names by which other methods find them
// later.
QString text(const char16_t *table)
{
    return table ? QString::fromUtf16(table) : QString();
}

// Without a member the control is still built, but no pointer to it is kept in the window. The
// control type is then written out in the call, as nothing else lets the compiler deduce it.
template<typename Control> ControlRow<Control> row(const LaidOutControl &control, Control **member = nullptr)
{
    return {text(control.name), control.place, text(control.caption), member};
}

} // namespace

void TForm1::buildLayout()
{
    setWindowTitle(text(kWindowCaption));
    auto *client = new QWidget(this);
    client->setObjectName(u"Form1"_s);
    // The client never changes size, so the places in the tables can be fixed coordinates.
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(mainWindowFont(kWindowFont));
    setCentralWidget(client);

    // The members and handlers beside the rows of the layout's tables.
    QLabel **const greenMembers[] = {nullptr, &Label21, &Label35, &Label36, &Label46, &Label24};
    // This catches a row added on one side only; a changed order still compiles and would put a
    // label in the wrong member.
    static_assert(std::size(greenMembers) == std::size(kGreenLabels));
    for (std::size_t i = 0; i < std::size(kGreenLabels); ++i) {
        QLabel *label = build(client, row(kGreenLabels[i], greenMembers[i]));
        label->setFont(mainWindowFont(kGreenLabelFont));
        setTextColor(label, kGreen);
    }

    auto *group = build(client, row<QGroupBox>(kParityGroup));
    // The second type is the widget really made; the member keeps it as a plain QRadioButton.
    build<QRadioButton, WholeRadioButton>(group, row(kParityRadios[0], &RadioButton1));
    build<QRadioButton, WholeRadioButton>(group, row(kParityRadios[1], &RadioButton2));
    // One button is checked from the start, so DayButtonClick has a parity to read.
    RadioButton1->setChecked(true);

    // Each pair belongs to the command button at the same position in kCommandButtons, so swapping
    // two pairs would give buttons each other's handlers.
    const std::pair<QPushButton **, void (TForm1::*)()> commands[] = {
        {&Button8, &TForm1::Button8Click},
        {&Button7, &TForm1::Button7Click},
        {&Button10, &TForm1::Button10Click},
        {&Button11, &TForm1::Button11Click},
        {&Button9, &TForm1::Button9Click},
    };
    static_assert(std::size(commands) == std::size(kCommandButtons));
    for (std::size_t i = 0; i < std::size(kCommandButtons); ++i)
        buildCommand(m_services, this, client,
            CommandRow<TForm1> {row(kCommandButtons[i], commands[i].first), commands[i].second});

    // The day buttons, in the panel's order from top to bottom.
    auto *dayPanel = makePanel(client, text(kDayPanel.name), kDayPanel.place, QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        // Inside this loop the name hides the row helper above.
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        // Every button starts at its normal place; DayButtonClick enlarges the one whose day it
        // shows.
        place(button, numberedName(u"Button", row.number), row.normalPlace());
        button->setText(QString::fromUtf16(row.caption));
        button->setFont(mainWindowFont(kDayButtonFont.family, kDayButtonFont.pixelSize, i == 0));
        button->setAccessibleName(QString::fromUtf16(row.fullName));
        // The index must match the one in kDayButtons, because DayButtonClick uses a single index
        // for both.
        m_dayButtons[i] = button;
    }

    m_grid = std::make_unique<LessonGrid>(client);

    // The panel shares its parent with the grid and is made after it, so it starts above it;
    // showDayOff raises it again each time.
    Panel32 = makePanel(client, text(kDayOffPanel.name), kDayOffPanel.place, QFrame::Sunken);
    Panel32->setAutoFillBackground(true); // it must hide the grid beneath it
    // Being hidden also has a meaning for markLessonInProgress, which marks a lesson only while
    // this panel is hidden.
    Panel32->hide();
    // As a child of the panel, the label appears and disappears with it.
    DayOffLabel = place(new RotatedLabel(Panel32), text(kDayOffBanner.name), kDayOffBanner.place);
    DayOffLabel->setText(text(kDayOffBanner.caption));
    DayOffLabel->setAccessibleName(text(kDayOffBanner.caption));
    DayOffLabel->setFont(mainWindowFont(kDayOffFont));
    setTextColor(DayOffLabel, Qt::red);

    ReplacementLine = build(client, row<QLabel>(kReplacementLine));
    ReplacementLine->setWordWrap(true);
    ReplacementLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(ReplacementLine, kGreen);
    // It stays hidden until showTermDay has a replacement to name.
    ReplacementLine->hide();

    fsBitBtn1 = place(new FlatButton(client), text(kReloadButton.name), kReloadButton.place);
    fsBitBtn1->setText(text(kReloadButton.caption));
    fsBitBtn1->setAccessibleName(text(kReloadButton.caption));

    cl1 = place(new AnalogClock(client), text(kClockFace.name), kClockFace.place);
    cl1->setAccessibleName(text(kClockFace.caption));

    // Controls that hold labels belong before the loop over labels below, which reaches only those
    // that already exist under the client.
    m_title = std::make_unique<TitleLetters>(client);

    QList<PanelStatusBar::Panel> panels;
    for (const StatusPanelLook &look : kStatusPanels)
        panels.append({look.width, look.alignment});
    // The bar's panels follow the order of kStatusPanels, and the loop below relies on that to
    // give each its own description.
    StBar1 = place(new PanelStatusBar(panels, client), text(kStatusBar.name), kStatusBar.place);
    for (int i = 0; i < int(std::size(kStatusPanels)); ++i)
        StBar1->panel(i)->setAccessibleDescription(text(kStatusPanels[i].role));

    // Lessons, start times and file names are shown as they are, never read as markup.
    for (QLabel *label : client->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    buildMenu();
    // Single border, no maximise box, not resizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The window takes exactly the size its layout asks for, the fixed client and the menu bar
    // together, and cannot be dragged to another.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::buildMenu()
{
    // The menu owns the action it makes, so the members set from this hold plain pointers.
    const auto item = [](QMenu *menu, const QString &name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        return action;
    };
    menuBar()->setObjectName(u"MainMenu1"_s);
    // Alt+Ф and Alt+П open the menus from the keyboard.
    QMenu *file = menuBar()->addMenu(text(kMenuTitles[0]));
    N3 = item(file, u"N3"_s, u"Редактор"_s);
    QMenu *perDay = file->addMenu(u"Занятий в день"_s);
    perDay->menuAction()->setObjectName(u"N6"_s);
    for (int count = 1; count <= LessonCount; ++count) {
        // The number is ten times the count plus one, while the array counts from zero: 3 lessons
        // give number 31 and index 2.
        QAction *action = item(perDay, numberedName(u"N", count * 10 + 1), QString::number(count));
        action->setCheckable(true);
        m_lessonsPerDayItems[count - 1] = action;
    }
    N4 = item(file, u"N4"_s, u"Файл по умолчанию"_s);
    Exit1 = item(file, u"Exit1"_s, u"Выход"_s);
    N7 = item(file, u"N7"_s, u"Переносы"_s);
    N7->setVisible(false);
    // Additions to the specified program have a menu of their own, so the
    // specified menus stay as they are.
    QMenu *service = menuBar()->addMenu(text(kMenuTitles[1]));
    // buildNowNext and buildSessionCommands look this action up by its name and use its menu
    // without a check, so they must run after this and the name must stay the same.
    service->menuAction()->setObjectName(u"ServiceMenu"_s);
    // These commands come first in the menu; the two methods that look it up add theirs below,
    // after separators.
    addServiceCommands(service);
    QMenu *help = menuBar()->addMenu(text(kMenuTitles[2]));
    N2 = item(help, u"N2"_s, u"О Программе"_s);
}

} // namespace zlv
