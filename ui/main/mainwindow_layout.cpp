// The main window's controls, built from the tables of its layout.

#include "ui/main/mainwindow.h"

#include "platform/analogclock.h"
#include "platform/flatbutton.h"
#include "platform/panelstatusbar.h"
#include "platform/rotatedlabel.h"
#include "ui/main/mainlayout.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr int kClientWidth = 777;
constexpr int kClientHeight = 506;
const QColor kMoneyGreen {192, 220, 192};
const QColor kGreen {0, 128, 0};

struct Place
{
    int left, top, width, height;
    QRect rect() const { return QRect(left, top, width, height); }
};

struct CaptionedControl
{
    const char16_t *name;
    Place place;
    const char16_t *caption;
};

// Labels in green "Comic Sans MS"; "Label21" marks a text that start-up replaces.
constexpr CaptionedControl kGreenLabels[] = {
    {u"Label22", {304, 8, 81, 23}, u"Сегодня - "},
    {u"Label21", {384, 8, 369, 25}, u"Label21"},
    {u"Label35", {136, 80, 241, 23}, u"Вы лицезреете расписание на"},
    {u"Label36", {384, 80, 185, 23}, u"Label21"},
    {u"Label46", {512, 80, 153, 25}, u"Label21"},
    {u"Label24", {568, 432, 105, 33}, u"время"},
};

constexpr CaptionedControl kPushButtons[] = {
    {u"Button8", {296, 32, 75, 41}, u"Сегодня"},
    {u"Button7", {376, 32, 75, 41}, u"Завтра"},
    {u"Button10", {136, 400, 129, 41}, u"Редактор расписаний"},
    {u"Button11", {272, 400, 75, 41}, u"Свернуть"},
    {u"Button9", {352, 400, 73, 41}, u"Выход"},
};

// The lesson grid: per row its top and the numbers of its five panels and
// their labels, in the column order number, start time, subject, kind, room.
struct GridRow
{
    int top;
    int panels[5];
    int labels[5];
};
constexpr GridRow kGridRows[LessonCount] = {
    {112, {2, 26, 6, 10, 14}, {1, 29, 9, 13, 17}},
    {160, {4, 27, 7, 11, 15}, {3, 30, 10, 14, 18}},
    {208, {3, 28, 8, 12, 16}, {2, 31, 11, 15, 19}},
    {256, {5, 29, 9, 13, 17}, {4, 32, 12, 16, 20}},
    {304, {18, 30, 20, 22, 24}, {5, 33, 7, 25, 27}},
    {352, {19, 31, 21, 23, 25}, {6, 34, 8, 26, 28}},
};
enum GridColumn { NumberColumn, StartTimeColumn, SubjectColumn, KindColumn, RoomColumn };

struct GridColumnLook
{
    const char16_t *role; // for screen readers, after the lesson number
    int left, width;
    int labelWidth;
    const char16_t *family;
    int pixelSize;
    bool bold;
    bool lessonField; // lowered and money green
};
constexpr GridColumnLook kGridColumns[5] = {
    {u"номер", 136, 57, 41, u"MS Sans Serif", 19, false, false},
    {u"начало", 200, 65, 49, u"Arial", 13, true, false},
    {u"предмет", 272, 329, 313, u"Arial", 16, true, true},
    {u"вид занятия", 608, 65, 49, u"Arial", 13, true, true},
    {u"аудитория", 680, 65, 49, u"Arial", 13, true, true},
};
constexpr int kGridPanelHeight = 41;

QString numbered(const char16_t *prefix, int number)
{
    return QString::fromUtf16(prefix) + QString::number(number);
}

QFont makeFont(const QString &family, int pixelSize, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

template<typename Widget> Widget *place(Widget *widget, const QString &name, const QRect &rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

QFrame *panel(QWidget *parent, const QString &name, const QRect &rect, QFrame::Shadow shadow)
{
    auto *frame = place(new QFrame(parent), name, rect);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setLineWidth(1);
    return frame;
}

} // namespace

void TForm1::buildLayout()
{
    setWindowTitle(u"ZELOVARIKA v 2.1"_s);
    auto *client = new QWidget(this);
    client->setObjectName(u"Form1"_s);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(makeFont(u"MS Sans Serif"_s, 11));
    setCentralWidget(client);

    for (const CaptionedControl &row : kGreenLabels) {
        auto *label = place(new QLabel(QString::fromUtf16(row.caption), client), QString::fromUtf16(row.name),
            row.place.rect());
        label->setFont(makeFont(u"Comic Sans MS"_s, 16));
        setTextColor(label, kGreen);
    }
    Label21 = client->findChild<QLabel *>(u"Label21"_s);
    Label24 = client->findChild<QLabel *>(u"Label24"_s);
    Label35 = client->findChild<QLabel *>(u"Label35"_s);
    Label36 = client->findChild<QLabel *>(u"Label36"_s);
    Label46 = client->findChild<QLabel *>(u"Label46"_s);

    auto *group = place(new QGroupBox(u"Числитель-Знаменатель"_s, client), u"GroupBox1"_s, {128, 8, 161, 57});
    RadioButton1 = place(new QRadioButton(u"Числитель"_s, group), u"RadioButton1"_s, {8, 16, 81, 17});
    RadioButton2 = place(new QRadioButton(u"Знаменатель"_s, group), u"RadioButton2"_s, {8, 32, 89, 17});
    RadioButton1->setChecked(true);

    for (const CaptionedControl &row : kPushButtons)
        place(new QPushButton(QString::fromUtf16(row.caption), client), QString::fromUtf16(row.name),
            row.place.rect());
    Button8 = client->findChild<QPushButton *>(u"Button8"_s);
    Button7 = client->findChild<QPushButton *>(u"Button7"_s);
    Button10 = client->findChild<QPushButton *>(u"Button10"_s);
    Button11 = client->findChild<QPushButton *>(u"Button11"_s);
    Button9 = client->findChild<QPushButton *>(u"Button9"_s);

    // The day buttons, in the panel's order from top to bottom.
    auto *dayPanel = panel(client, u"Panel1"_s, {8, 8, 105, 409}, QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        place(button, numbered(u"Button", row.number), row.normalPlace());
        button->setText(QString::fromUtf16(row.caption));
        button->setFont(makeFont(u"Impact"_s, 32, i == 0));
        button->setAccessibleName(QString::fromUtf16(row.fullName));
        m_dayButtons[i] = button;
    }

    for (int lesson = 0; lesson < LessonCount; ++lesson) {
        const GridRow &row = kGridRows[lesson];
        for (int column = 0; column < 5; ++column) {
            const GridColumnLook &look = kGridColumns[column];
            QFrame *frame = panel(client, numbered(u"Panel", row.panels[column]),
                {look.left, row.top, look.width, kGridPanelHeight},
                look.lessonField ? QFrame::Sunken : QFrame::Raised);
            if (look.lessonField) {
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, kMoneyGreen);
                frame->setPalette(palette);
                frame->setAutoFillBackground(true);
            }
            const QString text = column == NumberColumn ? QString::number(lesson + 1) : u"Label9"_s;
            auto *label = place(
                new QLabel(text, frame), numbered(u"Label", row.labels[column]), {8, 8, look.labelWidth, 25});
            label->setAlignment(Qt::AlignCenter);
            label->setFont(makeFont(QString::fromUtf16(look.family), look.pixelSize, look.bold));
            label->setAccessibleDescription(
                u"Пара "_s + QString::number(lesson + 1) + u", "_s + QString::fromUtf16(look.role));
            m_gridPanels[lesson][column] = frame;
            if (column == StartTimeColumn)
                m_startTimeLabels[lesson] = label;
            else if (column >= SubjectColumn)
                m_lessonLabels[lesson][column - SubjectColumn] = label;
        }
    }

    // The day-off banner lies over the grid once it is made 281 high.
    Panel32 = panel(client, u"Panel32"_s, {136, 112, 609, 9}, QFrame::Sunken);
    Panel32->setAutoFillBackground(true); // it must hide the grid beneath it
    Panel32->hide();
    DayOffLabel = place(new RotatedLabel(Panel32), u"DayOffLabel"_s, {160, 32, 241, 241});
    DayOffLabel->setText(u"ВЫХОДНОЙ"_s);
    DayOffLabel->setAccessibleName(u"ВЫХОДНОЙ"_s);
    DayOffLabel->setFont(makeFont(u"Verdana"_s, 37, true));
    setTextColor(DayOffLabel, Qt::red);

    fsBitBtn1 = place(new FlatButton(client), u"fsBitBtn1"_s, {8, 424, 105, 41});
    fsBitBtn1->setText(u"Перезагрузить расписание"_s);
    fsBitBtn1->setAccessibleName(u"Перезагрузить расписание"_s);

    cl1 = place(new AnalogClock(client), u"cl1"_s, {688, 400, 80, 80});
    cl1->setAccessibleName(u"Часы"_s);

    // Title letters: fixed left edges; each is sized to its text, and later
    // letters lie above earlier ones.
    for (int i = 0; i < int(m_titleLetters.size()); ++i) {
        const TitleLetter &letter = kTitleLetters[i];
        auto *label = new QLabel(QString(QChar(letter.letter)), client);
        label->setAccessibleDescription(u"ZELOVARIKA"_s);
        label->setObjectName(numbered(u"Label", letter.labelNumber));
        label->setFont(titleLookFont(RestingLook));
        label->move(letter.left, kTitleLooks[RestingLook].top);
        label->adjustSize();
        label->raise();
        m_titleLetters[i] = label;
        m_titleLook[i] = LaidOutLook;
    }

    StBar1 = new PanelStatusBar({{200, Qt::AlignLeft}, {450, Qt::AlignLeft}, {50, Qt::AlignRight}}, client);
    place(StBar1, u"StBar1"_s, {0, 481, kClientWidth, 25});
    const char16_t *panelRoles[] = {u"Компьютер", u"Файл расписания", u"Положение указателя"};
    for (int i = 0; i < 3; ++i)
        StBar1->panel(i)->setAccessibleDescription(QString::fromUtf16(panelRoles[i]));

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
    const auto item = [this](QMenu *menu, const QString &name, const QString &text) {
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
        QAction *action = item(perDay, numbered(u"N", count * 10 + 1), QString::number(count));
        action->setCheckable(true);
        m_lessonsPerDayItems[count - 1] = action;
    }
    item(file, u"N4"_s, u"Файл по умолчанию"_s);
    item(file, u"Exit1"_s, u"Выход"_s);
    item(file, u"N7"_s, u"Переносы"_s)->setVisible(false);
    // Additions to the specified program have a menu of their own, so the
    // specified menus stay as they are.
    QMenu *service = menuBar()->addMenu(u"&Сервис"_s);
    service->menuAction()->setObjectName(u"ServiceMenu"_s);
    addServiceCommands(service);
    QMenu *help = menuBar()->addMenu(u"&Помощь"_s);
    item(help, u"N2"_s, u"О Программе"_s);
}

} // namespace zlv
