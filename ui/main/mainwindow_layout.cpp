// The main window's controls, built from the tables of its layout.

#include "ui/main/mainwindow.h"

#include "platform/analogclock.h"
#include "platform/flatbutton.h"
#include "platform/panelstatusbar.h"
#include "platform/rotatedlabel.h"
#include "platform/wholebuttons.h"
#include "ui/common/controlkit.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
#include "ui/main/titleletters.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr int kClientWidth = 777;
constexpr int kClientHeight = 506;
const QColor kGreen {0, 128, 0};

} // namespace

void TForm1::buildLayout()
{
    setWindowTitle(u"ZELOVARIKA v 2.1"_s);
    auto *client = new QWidget(this);
    client->setObjectName(u"Form1"_s);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(makeFont(u"MS Sans Serif", 11));
    setCentralWidget(client);

    // Labels in green "Comic Sans MS"; "Label21" marks a text that start-up replaces.
    const ControlRow<QLabel> greenLabels[] = {
        {u"Label22"_s, {304, 8, 81, 23}, u"Сегодня - "_s},
        {u"Label21"_s, {384, 8, 369, 25}, u"Label21"_s, &Label21},
        {u"Label35"_s, {136, 80, 241, 23}, u"Вы лицезреете расписание на"_s, &Label35},
        {u"Label36"_s, {384, 80, 185, 23}, u"Label21"_s, &Label36},
        {u"Label46"_s, {512, 80, 153, 25}, u"Label21"_s, &Label46},
        {u"Label24"_s, {568, 432, 105, 33}, u"время"_s, &Label24},
    };
    for (const ControlRow<QLabel> &row : greenLabels) {
        QLabel *label = build(client, row);
        label->setFont(makeFont(u"Comic Sans MS", 16));
        setTextColor(label, kGreen);
    }

    auto *group = place(new QGroupBox(u"Числитель-Знаменатель"_s, client), u"GroupBox1"_s, {128, 8, 161, 57});
    const ControlRow<QRadioButton> radios[] = {
        {u"RadioButton1"_s, {8, 16, 81, 17}, u"Числитель"_s, &RadioButton1},
        {u"RadioButton2"_s, {8, 32, 89, 17}, u"Знаменатель"_s, &RadioButton2},
    };
    for (const ControlRow<QRadioButton> &row : radios)
        build<QRadioButton, WholeRadioButton>(group, row);
    RadioButton1->setChecked(true);

    const CommandRow<TForm1> commands[] = {
        {{u"Button8"_s, {296, 32, 75, 41}, u"Сегодня"_s, &Button8}, &TForm1::Button8Click},
        {{u"Button7"_s, {376, 32, 75, 41}, u"Завтра"_s, &Button7}, &TForm1::Button7Click},
        {{u"Button10"_s, {136, 400, 129, 41}, u"Редактор расписаний"_s, &Button10}, &TForm1::Button10Click},
        {{u"Button11"_s, {272, 400, 75, 41}, u"Свернуть"_s, &Button11}, &TForm1::Button11Click},
        {{u"Button9"_s, {352, 400, 73, 41}, u"Выход"_s, &Button9}, &TForm1::Button9Click},
    };
    for (const CommandRow<TForm1> &row : commands)
        buildCommand(m_services, this, client, row);

    // The day buttons, in the panel's order from top to bottom.
    auto *dayPanel = makePanel(client, u"Panel1"_s, {8, 8, 105, 409}, QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        place(button, numberedName(u"Button", row.number), row.normalPlace());
        button->setText(QString::fromUtf16(row.caption));
        button->setFont(makeFont(u"Impact", 32, i == 0));
        button->setAccessibleName(QString::fromUtf16(row.fullName));
        m_dayButtons[i] = button;
    }

    m_grid = std::make_unique<LessonGrid>(client);

    // The day-off banner lies over the grid once it is made 281 high.
    Panel32 = makePanel(client, u"Panel32"_s, {136, 112, 609, 9}, QFrame::Sunken);
    Panel32->setAutoFillBackground(true); // it must hide the grid beneath it
    Panel32->hide();
    DayOffLabel = place(new RotatedLabel(Panel32), u"DayOffLabel"_s, {160, 32, 241, 241});
    DayOffLabel->setText(u"ВЫХОДНОЙ"_s);
    DayOffLabel->setAccessibleName(u"ВЫХОДНОЙ"_s);
    DayOffLabel->setFont(makeFont(u"Verdana", 37, true));
    setTextColor(DayOffLabel, Qt::red);

    fsBitBtn1 = place(new FlatButton(client), u"fsBitBtn1"_s, {8, 424, 105, 41});
    fsBitBtn1->setText(u"Перезагрузить расписание"_s);
    fsBitBtn1->setAccessibleName(u"Перезагрузить расписание"_s);

    cl1 = place(new AnalogClock(client), u"cl1"_s, {688, 400, 80, 80});
    cl1->setAccessibleName(u"Часы"_s);

    m_title = std::make_unique<TitleLetters>(client);

    StBar1 = new PanelStatusBar({{200, Qt::AlignLeft}, {450, Qt::AlignLeft}, {50, Qt::AlignRight}}, client);
    place(StBar1, u"StBar1"_s, {0, 481, kClientWidth, 25});
    StBar1->panel(ComputerPanel)->setAccessibleDescription(u"Компьютер"_s);
    StBar1->panel(ScheduleFilePanel)->setAccessibleDescription(u"Файл расписания"_s);
    StBar1->panel(PointerPanel)->setAccessibleDescription(u"Положение указателя"_s);

    // Lessons, start times and file names are shown as they are, never read as markup.
    for (QLabel *label : client->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    buildMenu();
    // Single border, no maximise box, not resizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::buildMenu()
{
    const auto item = [](QMenu *menu, const QString &name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        return action;
    };
    menuBar()->setObjectName(u"MainMenu1"_s);
    // Alt+Ф and Alt+П open the menus from the keyboard.
    QMenu *file = menuBar()->addMenu(u"&Файл"_s);
    N3 = item(file, u"N3"_s, u"Редактор"_s);
    QMenu *perDay = file->addMenu(u"Занятий в день"_s);
    perDay->menuAction()->setObjectName(u"N6"_s);
    for (int count = 1; count <= LessonCount; ++count) {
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
    QMenu *service = menuBar()->addMenu(u"&Сервис"_s);
    service->menuAction()->setObjectName(u"ServiceMenu"_s);
    addServiceCommands(service);
    QMenu *help = menuBar()->addMenu(u"&Помощь"_s);
    N2 = item(help, u"N2"_s, u"О Программе"_s);
}

} // namespace zlv
