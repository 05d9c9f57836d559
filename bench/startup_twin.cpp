// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own floor: its controls, texts and fonts as they look
// once start-up has shown today, built by the window's own layout builder,
// ending at the first painted frame. It reads no file and no settings,
// connects no handler, starts no timer and builds no other window, so the
// program's time beyond it is what the program does besides showing this
// window.

#include "bench/firstframe.h"
#include "components/clock.h"
#include "components/sysinfo.h"
#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "platform/fonts.h"
#include "support/sampletimetable.h"
#include "ui/common/windowstyle.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/flatbutton.h"
#include "ui/widgets/panelstatusbar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    useWindowStyle();

    // Today as start-up shows it, from the timetable the program reads.
    const SystemTimeSource time;
    const TClock clock(time);
    const QDate today = time.now().date();
    const Schedule schedule = Schedule::fromValues(test::sampleTimetable());
    const int parity = parityOn(today, WeekAnchor());
    const bool dayOff = today.dayOfWeek() == Qt::Sunday;

    // The window's own layout, filled in as start-up fills it.
    QMainWindow window;
    const MainControls c = buildMainLayout(setUpMainWindow(&window));
    buildMainMenu(window.menuBar());
    c.Label21->setText(clock.GetDTFormat(2));
    if (dayOff) {
        c.Label35->setText(u"Вы можете отдыхать - сегодня"_s);
        c.Label36->setText(u"Выходной!!!"_s);
        c.Panel32->resize(c.Panel32->width(), 281);
        c.Panel32->show();
        c.Panel32->raise();
    } else {
        const int shown = dayButtonIndexOfDay(today.dayOfWeek());
        c.Label36->setText(QString::fromUtf16(DayButtons[shown].dayName));
        c.Label46->setText(QString::fromUtf16(parityWord(parity)));
        c.dayButtons[shown]->setGeometry(DayButtons[shown].enlargedPlace());
    }
    // A day off leaves the grid as it was built, as the program's does.
    if (!dayOff)
        c.grid->show(weekdayPlan(today.dayOfWeek(), parity, schedule, LessonCount));
    c.grid->setStartTimes(schedule.StartTimes);
    // The reload button's text as start-up sets it.
    c.fsBitBtn1->setText(u"Перезагрузить\r\nрасписание"_s);
    c.cl1->setTime(time.now().time());
    c.StBar1->setPanelText(static_cast<int>(StatusPanel::ComputerPanel), SYSInfo().ComputerName());
    c.StBar1->setPanelText(static_cast<int>(StatusPanel::ScheduleFilePanel), u"текущий файл: zlv.zlv"_s);

    centreOnScreen(&window);
    window.show();
    const bench::FirstFrameWatch watch(&window);
    return QApplication::exec();
}
