// The main window's own floor: its controls, texts and fonts as they look
// once start-up has shown today, built straight from the window's layout
// tables and its grid and title classes, ending at the first painted frame.
// It reads no file and no settings, connects no handler, starts no timer
// and builds no other window, so the program's time beyond it is what the
// program does besides showing this window.

#include "bench/firstframe.h"
#include "components/clock.h"
#include "components/sysinfo.h"
#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "platform/fonts.h"
#include "support/sampletimetable.h"
#include "ui/common/controlkit.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
#include "ui/main/titleletters.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/flatbutton.h"
#include "ui/widgets/panelstatusbar.h"
#include "ui/widgets/rotatedlabel.h"

#include <QApplication>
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
    return table ? QString::fromUtf16(table) : QString();
}

template<typename Control> Control *build(QWidget *parent, const LaidOutControl &row)
{
    return zlv::build(parent, ControlRow<Control> {text(row.name), row.place, text(row.caption)});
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
    const Schedule schedule = Schedule::fromValues(test::sampleTimetable());
    const int parity = parityOn(today, WeekAnchor());
    const bool dayOff = today.dayOfWeek() == Qt::Sunday;

    QMainWindow window;
    window.setWindowTitle(text(kWindowCaption));
    auto *client = new QWidget(&window);
    client->setObjectName(u"Form1"_s);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFont(mainWindowFont(kWindowFont));
    window.setCentralWidget(client);

    for (const LaidOutControl &row : kGreenLabels) {
        auto *label = build<QLabel>(client, row);
        label->setFont(mainWindowFont(kGreenLabelFont));
        setTextColor(label, kGreen);
        const QStringView name(row.name);
        if (name == u"Label21")
            label->setText(clock.GetDTFormat(2));
        else if (name == u"Label35" && dayOff)
            label->setText(u"Вы можете отдыхать - сегодня"_s);
        else if (name == u"Label36")
            label->setText(dayOff ? u"Выходной!!!"_s : text(kDayButtons[today.dayOfWeek() - 1].dayName));
        else if (name == u"Label46")
            label->setText(dayOff ? QString() : text(parityWord(parity)));
    }

    auto *group = build<QGroupBox>(client, kParityGroup);
    build<QRadioButton>(group, kParityRadios[0])->setChecked(true);
    build<QRadioButton>(group, kParityRadios[1]);
    for (const LaidOutControl &row : kCommandButtons)
        build<QPushButton>(client, row);

    QFrame *dayPanel = makePanel(client, text(kDayPanel.name), kDayPanel.place, QFrame::Sunken);
    for (int i = 0; i < DayCount; ++i) {
        const DayButtonRow &row = kDayButtons[i];
        QPushButton *button = i == 0 ? new FlatButton(dayPanel) : new QPushButton(dayPanel);
        place(button, numberedName(u"Button", row.number),
            row.day == today.dayOfWeek() ? row.enlargedPlace() : row.normalPlace());
        button->setText(text(row.caption));
        button->setFont(mainWindowFont(kDayButtonFont.family, kDayButtonFont.pixelSize, i == 0));
    }

    LessonGrid grid(client);
    ScheduleValues startTimes {};
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        startTimes[startTimeValueIndex(lesson)] = schedule.StartTimes[lesson - 1];
        grid.setLesson(lesson, dayOff ? TPara() : schedule.Timetable.at(parity, today.dayOfWeek(), lesson));
    }
    grid.setStartTimes(startTimes);

    QFrame *dayOffPanel = makePanel(client, text(kDayOffPanel.name), kDayOffPanel.place, QFrame::Sunken);
    dayOffPanel->setAutoFillBackground(true);
    auto *banner = place(new RotatedLabel(dayOffPanel), text(kDayOffBanner.name), kDayOffBanner.place);
    banner->setText(text(kDayOffBanner.caption));
    banner->setFont(mainWindowFont(kDayOffFont));
    setTextColor(banner, Qt::red);
    if (dayOff) {
        dayOffPanel->resize(dayOffPanel->width(), 281);
        dayOffPanel->raise();
    } else {
        dayOffPanel->hide();
    }

    // The reload button's text as start-up sets it.
    place(new FlatButton(client), text(kReloadButton.name), kReloadButton.place)
        ->setText(u"Перезагрузить\r\nрасписание"_s);
    place(new AnalogClock(client), text(kClockFace.name), kClockFace.place)->setTime(time.now().time());
    const TitleLetters title(client);

    QList<PanelStatusBar::Panel> panels;
    for (const StatusPanelLook &look : kStatusPanels)
        panels.append({look.width, look.alignment});
    auto *status = place(new PanelStatusBar(panels, client), text(kStatusBar.name), kStatusBar.place);
    status->setPanelText(ComputerPanel, SYSInfo().ComputerName());
    status->setPanelText(ScheduleFilePanel, u"текущий файл: zlv.zlv"_s);

    for (QLabel *label : client->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    for (const char16_t *menu : kMenuTitles)
        window.menuBar()->addMenu(text(menu));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    window.adjustSize();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    const bench::FirstFrameWatch watch(&window);
    return QApplication::exec();
}
