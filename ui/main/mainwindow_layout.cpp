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

QFont makeFont(const FontLook &look)
{
    return makeFont(QString::fromUtf16(look.family), look.pixelSize, look.bold);
}

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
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
    setWindowTitle(text(kWindowCaption));
    auto *client = new QWidget(this);
    client->setObjectName(u"Form1"_s);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(makeFont(kWindowFont));
    setCentralWidget(client);

    for (const CaptionedControl &row : kGreenLabels) {
        auto *label = place(new QLabel(QString::fromUtf16(row.caption), client), QString::fromUtf16(row.name),
            row.place.rect());
        label->setFont(makeFont(kGreenLabelFont));
        setTextColor(label, kGreen);
    }
    Label21 = client->findChild<QLabel *>(u"Label21"_s);
    Label24 = client->findChild<QLabel *>(u"Label24"_s);
    Label35 = client->findChild<QLabel *>(u"Label35"_s);
    Label36 = client->findChild<QLabel *>(u"Label36"_s);
    Label46 = client->findChild<QLabel *>(u"Label46"_s);

    auto *group = place(new QGroupBox(text(kParityGroup.caption), client), text(kParityGroup.name),
        kParityGroup.place.rect());
    QRadioButton *radios[2];
    for (int i = 0; i < 2; ++i)
        radios[i] = place(new QRadioButton(text(kParityRadios[i].caption), group),
            text(kParityRadios[i].name), kParityRadios[i].place.rect());
    RadioButton1 = radios[0];
    RadioButton2 = radios[1];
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
    auto *dayPanel = panel(client, text(kDayPanel.name), kDayPanel.place.rect(), QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        place(button, numbered(u"Button", row.number), row.normalPlace());
        button->setText(QString::fromUtf16(row.caption));
        button->setFont(makeFont(text(kDayButtonFont.family), kDayButtonFont.pixelSize, i == 0));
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
    Panel32 = panel(client, text(kDayOffPanel.name), kDayOffPanel.place.rect(), QFrame::Sunken);
    Panel32->setAutoFillBackground(true); // it must hide the grid beneath it
    Panel32->hide();
    DayOffLabel = place(new RotatedLabel(Panel32), text(kDayOffBanner.name), kDayOffBanner.place.rect());
    DayOffLabel->setText(text(kDayOffBanner.caption));
    DayOffLabel->setAccessibleName(text(kDayOffBanner.caption));
    DayOffLabel->setFont(makeFont(kDayOffFont));
    setTextColor(DayOffLabel, Qt::red);

    fsBitBtn1 = place(new FlatButton(client), text(kReloadButton.name), kReloadButton.place.rect());
    fsBitBtn1->setText(text(kReloadButton.caption));
    fsBitBtn1->setAccessibleName(text(kReloadButton.caption));

    cl1 = place(new AnalogClock(client), text(kClockFace.name), kClockFace.place.rect());
    cl1->setAccessibleName(text(kClockFace.caption));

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

    QList<PanelStatusBar::Panel> panels;
    for (const StatusPanelLook &look : kStatusPanels)
        panels.append({look.width, look.alignment});
    StBar1 = place(new PanelStatusBar(panels, client), text(kStatusBar.name), kStatusBar.place.rect());
    for (int i = 0; i < 3; ++i)
        StBar1->panel(i)->setAccessibleDescription(text(kStatusPanels[i].role));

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
    QMenu *file = menuBar()->addMenu(text(kMenuTitles[0]));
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
    QMenu *service = menuBar()->addMenu(text(kMenuTitles[1]));
    service->menuAction()->setObjectName(u"ServiceMenu"_s);
    QMenu *help = menuBar()->addMenu(text(kMenuTitles[2]));
    item(help, u"N2"_s, u"О Программе"_s);
}

} // namespace zlv
