// The main window's own floor: its controls, texts and fonts as they look
// once start-up has shown today, built straight from the window's layout
// tables, ending at the first painted frame. It reads no file and no
// settings, connects no handler, starts no timer and builds no other window,
// so the program's time beyond it is what the program does besides showing
// this window.

#include "bench/benchdata.h"
#include "bench/firstframe.h"
#include "components/clock.h"
#include "components/dayplan.h"
#include "components/sysinfo.h"
#include "components/timesource.h"
#include "components/weekparity.h"
#include "platform/analogclock.h"
#include "platform/flatbutton.h"
#include "platform/fonts.h"
#include "platform/panelstatusbar.h"
#include "platform/rotatedlabel.h"
#include "ui/main/mainlayout.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

QFont font(const QString &family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont font(const FontLook &look)
{
    return font(text(look.family), look.pixelSize, look.bold);
}

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

template<typename Widget> Widget *place(Widget *widget, const char16_t *name, const QRect &rect)
{
    widget->setObjectName(text(name));
    widget->setGeometry(rect);
    return widget;
}

QFrame *panel(QWidget *parent, const char16_t *name, const QRect &rect, QFrame::Shadow shadow)
{
    auto *frame = place(new QFrame(parent), name, rect);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setLineWidth(1);
    return frame;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();

    // Today as start-up shows it, from the timetable the program reads.
    const SystemTimeSource time;
    const TClock clock(time);
    const QDate today = time.now().date();
    const Schedule schedule = Schedule::fromValues(bench::realisticSchedule());
    const int parity = parityOn(today, WeekAnchor());
    const int weekday = today.dayOfWeek(); // 7 Sunday

    QMainWindow window;
    window.setWindowTitle(text(kWindowCaption));
    auto *client = new QWidget(&window);
    client->setObjectName(u"Form1"_s);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(font(kWindowFont));
    window.setCentralWidget(client);

    for (const CaptionedControl &row : kGreenLabels) {
        QString caption = text(row.caption);
        const QStringView name(row.name);
        if (name == u"Label21")
            caption = clock.GetDTFormat(2);
        else if (name == u"Label35" && weekday == Qt::Sunday)
            caption = u"Вы можете отдыхать - сегодня"_s;
        else if (name == u"Label36")
            caption = weekday == Qt::Sunday ? u"Выходной!!!"_s : text(kDayButtons[weekday - 1].dayName);
        else if (name == u"Label46")
            caption = weekday == Qt::Sunday ? QString() : text(parityWord(parity));
        auto *label = place(new QLabel(caption, client), row.name, row.place.rect());
        label->setFont(font(kGreenLabelFont));
        setColor(label, QPalette::WindowText, kGreen);
    }

    auto *group = place(
        new QGroupBox(text(kParityGroup.caption), client), kParityGroup.name, kParityGroup.place.rect());
    for (int i = 0; i < 2; ++i) {
        auto *radio = place(new QRadioButton(text(kParityRadios[i].caption), group), kParityRadios[i].name,
            kParityRadios[i].place.rect());
        radio->setChecked(i == 0);
    }
    for (const CaptionedControl &row : kPushButtons)
        place(new QPushButton(text(row.caption), client), row.name, row.place.rect());

    auto *dayPanel = panel(client, kDayPanel.name, kDayPanel.place.rect(), QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        button->setObjectName(u"Button"_s + QString::number(row.number));
        button->setGeometry(row.day == weekday ? row.enlargedPlace() : row.normalPlace());
        button->setText(text(row.caption));
        button->setFont(font(text(kDayButtonFont.family), kDayButtonFont.pixelSize, i == 0));
    }

    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const GridRow &row = kGridRows[lesson - 1];
        const TPara para = weekday == Qt::Sunday ? TPara() : schedule.Timetable.at(parity, weekday, lesson);
        const QString texts[5]
            = {QString::number(lesson), schedule.StartTimes[lesson - 1], para.Subject, para.Kind, para.Room};
        for (int column = 0; column < 5; ++column) {
            const GridColumnLook &look = kGridColumns[column];
            auto *frame = new QFrame(client);
            frame->setGeometry(look.left, row.top, look.width, kGridPanelHeight);
            frame->setFrameStyle(QFrame::Panel | (look.lessonField ? QFrame::Sunken : QFrame::Raised));
            frame->setLineWidth(1);
            if (look.lessonField) {
                setColor(frame, QPalette::Window, kMoneyGreen);
                frame->setAutoFillBackground(true);
            }
            auto *label = new QLabel(texts[column], frame);
            label->setGeometry(8, 8, look.labelWidth, 25);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(font(text(look.family), look.pixelSize, look.bold));
        }
    }

    QFrame *dayOff = panel(client, kDayOffPanel.name, kDayOffPanel.place.rect(), QFrame::Sunken);
    dayOff->setAutoFillBackground(true);
    auto *banner = place(new RotatedLabel(dayOff), kDayOffBanner.name, kDayOffBanner.place.rect());
    banner->setText(text(kDayOffBanner.caption));
    banner->setFont(font(kDayOffFont));
    setColor(banner, QPalette::WindowText, Qt::red);
    if (weekday == Qt::Sunday) {
        dayOff->resize(dayOff->width(), 281);
        dayOff->raise();
    } else {
        dayOff->hide();
    }

    // The reload button's text as start-up sets it.
    place(new FlatButton(client), kReloadButton.name, kReloadButton.place.rect())
        ->setText(u"Перезагрузить\r\nрасписание"_s);
    place(new AnalogClock(client), kClockFace.name, kClockFace.place.rect())->setTime(time.now().time());

    for (const TitleLetter &letter : kTitleLetters) {
        auto *label = new QLabel(QString(QChar(letter.letter)), client);
        label->setFont(titleLookFont(RestingLook));
        label->move(letter.left, kTitleLooks[RestingLook].top);
        label->adjustSize();
        label->raise();
    }

    QList<PanelStatusBar::Panel> panels;
    for (const StatusPanelLook &look : kStatusPanels)
        panels.append({look.width, look.alignment});
    auto *status = place(new PanelStatusBar(panels, client), kStatusBar.name, kStatusBar.place.rect());
    status->setPanelText(0, SYSInfo().ComputerName());
    status->setPanelText(1, u"текущий файл: zlv.zlv"_s);

    for (QLabel *label : client->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    for (const char16_t *title : kMenuTitles)
        window.menuBar()->addMenu(text(title));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    window.adjustSize();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    const bench::FirstFrameWatch watch(&window);
    return QApplication::exec();
}
