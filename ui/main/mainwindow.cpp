#include "ui/main/mainwindow.h"

#include "components/clock.h"
#include "components/mousecontrol.h"
#include "components/sysinfo.h"
#include "domain/timesource.h"
#include "storage/fileerror.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "ui/common/appicon.h"
#include "ui/common/errorbox.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
#include "ui/main/titleletters.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/flatbutton.h"
#include "ui/widgets/panelstatusbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

const QString kScheduleFilter = u"Расписание|*.zlv"_s;

// The locale's long time format without the time zone, which Qt adds to it.
QString longTimeFormat()
{
    static const QString format = [] {
        QString f = QLocale().timeFormat(QLocale::LongFormat);
        f.remove(QRegularExpression(u"\\s*\\bt+\\b"_s));
        return f.trimmed();
    }();
    return format;
}

} // namespace

TForm1::TForm1(const Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    Clock1 = new TClock(*m_services.time, this);
    Clock1->setObjectName(u"Clock1"_s);
    Clock1->setFirstDayWeek(dwMonday);
    mc1 = new TMouseControl(this);
    mc1->setObjectName(u"mc1"_s);
    SYSInfo1 = new SYSInfo(this);
    SYSInfo1->setObjectName(u"SYSInfo1"_s);

    buildLayout();
    // First shown in the middle of the desktop.
    adjustSize();
    move(screen()->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    // The full icon follows once the window is on the screen (titleBarProgramIcon).
    setWindowIcon(titleBarProgramIcon());

    connectHandlers();
    buildNowNext();
    watchPointerMoves();
    Timer1->start();
    run([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

template<typename Handler> void TForm1::run(Handler &&handler)
{
    runHandler(m_services, this, std::forward<Handler>(handler));
}

template<typename Sender, typename Signal, typename Handler>
void TForm1::onSignal(const Sender *sender, Signal signal, Handler handler)
{
    connectHandler(m_services, this, sender, signal, handler);
}

void TForm1::connectHandlers()
{
    for (int i = 0; i < DayCount; ++i)
        onSignal(m_dayButtons[i], &QPushButton::clicked,
            [this, number = kDayButtons[i].number] { DayButtonClick(number); });
    const QRadioButton *radios[] = {RadioButton1, RadioButton2};
    for (int parity = 1; parity <= 2; ++parity)
        onSignal(radios[parity - 1], &QRadioButton::toggled, [this, parity](bool selected) {
            if (selected)
                RadioButtonClick(parity);
        });

    onSignal(fsBitBtn1, &QAbstractButton::clicked, &TForm1::fsBitBtn1Click);

    onSignal(N3, &QAction::triggered, &TForm1::N3Click);
    onSignal(N4, &QAction::triggered, &TForm1::N4Click);
    onSignal(N7, &QAction::triggered, &TForm1::N7Click);
    onSignal(N2, &QAction::triggered, &TForm1::N2Click);
    onSignal(Exit1, &QAction::triggered, &TForm1::Exit1Click);
    for (int count = 1; count <= LessonCount; ++count)
        onSignal(m_lessonsPerDayItems[count - 1], &QAction::triggered, [this, count] {
            // The menu ticks a checkable item by itself; the handler alone decides the marks.
            for (int i = 0; i < LessonCount; ++i)
                m_lessonsPerDayItems[i]->setChecked(i + 1 == m_markedLessonsPerDay);
            LessonsPerDayClick(count);
        });

    onSignal(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
}

QSystemTrayIcon *TForm1::trayIcon()
{
    // Made at the first minimise, so that start-up asks nothing of the
    // notification area.
    if (!TrayIcon1) {
        TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
        TrayIcon1->setObjectName(u"TrayIcon1"_s);
        TrayIcon1->setToolTip(u"Расписание"_s);
        onSignal(TrayIcon1, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            // A press soon after the one before, even on an icon shown since,
            // comes as a double click; it is a left press all the same.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                restoreFromTray();
        });
        refreshTrayHint();
    }
    return TrayIcon1;
}

void TForm1::watchPointerMoves()
{
    QWidget *client = centralWidget();
    client->setMouseTracking(true);
    client->installEventFilter(this);
    for (QWidget *widget : client->findChildren<QWidget *>()) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        if (qobject_cast<QAbstractButton *>(widget))
            widget->setAttribute(Qt::WA_NoMousePropagation);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return QMainWindow::eventFilter(watched, event);

    const int letter = m_title->indexOf(watched);
    if (letter >= 0) {
        run([&] { LetterMouseMove(letter); });
        return true;
    }
    // The clock and the frames of the last three subject fields have no
    // pointer handler; the move stops there instead of reaching the window.
    const QObject *silent[] = {cl1, m_grid->panel(4, GridColumn::Subject),
        m_grid->panel(5, GridColumn::Subject), m_grid->panel(6, GridColumn::Subject)};
    if (std::find(std::begin(silent), std::end(silent), watched) != std::end(silent))
        return true;
    run([this] { FormMouseMove(); });
    // A button still needs the move to track a press dragged off it; it does
    // not pass the move on to its parent, so the read-out runs once.
    return !qobject_cast<QAbstractButton *>(watched);
}

void TForm1::readScheduleFile()
{
    const ScheduleValues values = schedulefile::read(m_state.ScheduleFileName);
    m_state.Timetable.assign(values);
    m_grid->setStartTimes(values);
}

void TForm1::FormCreate()
{
    Label46->clear();
    fsBitBtn1->setText(u"Перезагрузить\r\nрасписание"_s);
    cl1->setTime(m_services.time->now().time());

    {
        const ProgramSettings settings(*m_services.settings);
        m_state.ScheduleFileName = settings.scheduleFileName();
        m_state.LessonsPerDay = settings.lessonsPerDay();
    }
    if (m_state.LessonsPerDay >= 1 && m_state.LessonsPerDay <= LessonCount)
        LessonsPerDayClick(m_state.LessonsPerDay);

    StBar1->setPanelText(ScheduleFilePanel, u"текущий файл: "_s + m_state.ScheduleFileName);
    StBar1->setPanelText(ComputerPanel, SYSInfo1->ComputerName());

    // A file that exists but cannot be read is reported by the read below
    // and left as it is; only a missing file is replaced by an empty one.
    const QString &name = m_state.ScheduleFileName;
    if (!QFileInfo::exists(name)) {
        m_services.dialogs->showError(this, u"Ошибка"_s,
            u"Файл расписания "_s + name + u" не найден!\r\nБудет создан пустой файл "_s + name);
        schedulefile::createEmpty(name);
    }
    readScheduleFile();
    Button8Click();
}

void TForm1::fsBitBtn1Click()
{
    m_state.ScheduleFileName = ProgramSettings(*m_services.settings).scheduleFileName();
    readScheduleFile();
    if (dayButtonIndex(m_state.ViewCode) >= 0)
        DayButtonClick(m_state.ViewCode);
    StBar1->setPanelText(ScheduleFilePanel, m_state.ScheduleFileName);
}

void TForm1::LessonsPerDayClick(int count)
{
    ProgramSettings(*m_services.settings).setLessonsPerDay(count);
    for (int i = 0; i < LessonCount; ++i)
        m_lessonsPerDayItems[i]->setChecked(i + 1 == count);
    m_markedLessonsPerDay = count;
    m_grid->showRows(count);
}

void TForm1::N4Click()
{
    const QString chosen = m_services.dialogs->openFileName(this, {QString(), kScheduleFilter, QString()});
    if (chosen.isEmpty())
        return;
    ProgramSettings(*m_services.settings).setScheduleFileName(QFileInfo(chosen).absoluteFilePath());
}

void TForm1::bringToFront(SecondaryWindow which) const
{
    QWidget *window = m_secondary ? m_secondary->window(which) : nullptr;
    if (!window)
        return;
    window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void TForm1::Button10Click()
{
    bringToFront(SecondaryWindow::Editor);
}

void TForm1::N3Click()
{
    Button10->click();
}

void TForm1::N2Click()
{
    bringToFront(SecondaryWindow::About);
}

void TForm1::N7Click()
{
    bringToFront(SecondaryWindow::Replacements);
}

void TForm1::Button11Click()
{
    // With a notification area the program goes straight there. A minimise
    // request to the window manager, withdrawn a moment later, would leave the
    // window marked to start iconic, and the first restore would only put it
    // back into the tray.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        minimizeToTray();
    else
        showMinimized();
}

void TForm1::Button9Click()
{
    close();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Timer1Timer()
{
    Label24->setText(QLocale().toString(m_services.time->now().time(), longTimeFormat()));
    if (Clock1->Sec() == 0)
        cl1->setTime(m_services.time->now().time());
}

void TForm1::FormMouseMove()
{
    StBar1->setPanelText(PointerPanel, QString::number(mc1->PosX()) + u',' + QString::number(mc1->PosY()));
    m_title->rest();
}

void TForm1::LetterMouseMove(int index)
{
    m_title->pointerOver(index);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        run([this] { minimizeToTray(); });
}

void TForm1::minimizeToTray()
{
    // The whole program goes: the editor, About or replacements window that
    // is open goes with the main window and comes back with it.
    m_putAwayWithMain.clear();
    for (int i = 0; m_secondary && i < SecondaryWindowCount; ++i)
        if (QWidget *window = m_secondary->existing(SecondaryWindow(i)); window && window->isVisible())
            m_putAwayWithMain.append(window);

    // Without a notification area the windows are ordinary minimised
    // windows, so that they can always be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        for (QWidget *window : std::as_const(m_putAwayWithMain))
            window->showMinimized();
        m_putAwayWithMain.clear();
        return;
    }
    for (QWidget *window : std::as_const(m_putAwayWithMain))
        window->hide();
    trayIcon()->show();
    // Hiding drops the taskbar entry; done once the minimise has settled.
    QTimer::singleShot(0, this, [this] {
        if (TrayIcon1->isVisible())
            hide();
    });
}

void TForm1::restoreFromTray()
{
    trayIcon()->hide();
    for (QWidget *window : std::as_const(m_putAwayWithMain))
        window->show();
    m_putAwayWithMain.clear();
    showNormal();
    raise();
    activateWindow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program at once, hidden windows and all.
    if (TrayIcon1)
        TrayIcon1->hide();
    event->accept();
    QCoreApplication::quit();
}

} // namespace zlv
