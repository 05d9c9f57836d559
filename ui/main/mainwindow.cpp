// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/mainwindow.h"

#include "components/clock.h"
#include "components/mousecontrol.h"
#include "components/sysinfo.h"
#include "document/timetabledocument.h"
#include "domain/dayplan.h"
#include "domain/studycalendar.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "model/extras.h"
#include "model/usererror.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "storage/settingslocation.h"
#include "storage/timetabledatabase.h"
#include "ui/changes/changecommands.h"
#include "ui/common/appicon.h"
#include "ui/common/errorbox.h"
#include "ui/common/readablecolor.h"
#include "ui/common/unsavedtimetable.h"
#include "ui/homework/homeworkcommands.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"
#include "ui/main/servicemenu.h"
#include "ui/main/titleletters.h"
#include "ui/main/traypresence.h"
#include "ui/welcome/welcomedialog.h"
#include "ui/widgets/analogclock.h"
#include "ui/widgets/fittedlabel.h"
#include "ui/widgets/flatbutton.h"
#include "ui/widgets/panelstatusbar.h"
#include "ui/widgets/rotatedlabel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

const QString ScheduleFilter = u"Расписание|*.zlv"_s;
// How long the status bar says where an export went.
constexpr int SavedMessageMs = 15000;
constexpr int DayOffViewCode = 8;

// The locale's long time format without the time zone, which Qt adds to it:
// each word of t's goes, with the blanks before it.
QString longTimeFormat()
{
    // Worked out once, on the first call, because the timer asks for it each second; a later
    // change of the default locale is not picked up.
    static const QString format = [] {
        QString f = QLocale().timeFormat(QLocale::LongFormat);
        // Positions before the start and past the end count as outside a word, so the callers may
        // pass at - 1 and end unchecked.
        const auto inWord = [&f](qsizetype at) {
            return at >= 0 && at < f.size() && (f[at].isLetterOrNumber() || f[at] == u'_');
        };
        // For "HH:mm:ss tttt" the run is found at 9 and ends at 13; the blank moves the start back
        // to 8, and removing 5 characters leaves "HH:mm:ss".
        for (qsizetype at = f.indexOf(u't'); at >= 0; at = f.indexOf(u't', at)) {
            qsizetype end = at;
            while (end < f.size() && f[end] == u't')
                ++end;
            // A t inside a longer word belongs to literal text, not to the time zone. Going on
            // from end steps past the whole run, so the loop cannot find it again.
            if (inWord(at - 1) || inWord(end)) {
                at = end;
                continue;
            }
            while (at > 0 && f[at - 1].isSpace())
                --at;
            // The text after the run moves down to at, so the next search starts there without
            // skipping anything.
            f.remove(at, end - at);
        }
        // A format that begins with the zone, such as "t HH:mm:ss", still has its leading blank
        // here.
        return f.trimmed();
    }();
    return format;
}

// "25 февраля 2027 г.": the date of the day shown, beside its name; in the
// term, the study week's number instead of the year, "25 февр., 3-я неделя",
// short enough for the header.
QString dateText(const QDate &date, const TermDates &term)
{
    // As QLocale writes "d MMM" and "d MMMM yyyy", without reading a format
    // at every day button.
    static const QLocale russian(QLocale::Russian);
    const QString day = QString::number(date.day()) + u' ';
    if (const int week = LessonWeeks::termWeek(date, term); week > 0 && term.contains(date))
        return day + russian.monthName(date.month(), QLocale::ShortFormat) + u", "_s + QString::number(week)
            + u"-я неделя"_s;
    return day + russian.monthName(date.month(), QLocale::LongFormat) + u' '
        + QString::number(date.year()).rightJustified(4, u'0') + u" г."_s;
}

// The line under the day: a moved day's, or the holiday's own name.
QString dayLine(const DayPlan &plan)
{
    QString name = plan.dayOff() == DayPlan::DayOff::Holiday ? holidayName(plan.date) : QString();
    return name.isEmpty() ? replacementLine(plan) : name;
}

} // namespace

TForm1::TForm1(const Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    Clock1 = new TClock(*m_services.time, this);
    Clock1->setObjectName(u"Clock1"_s);
    Clock1->setFirstDayWeek(TDW::dwMonday);
    mc1 = new TMouseControl(this);
    mc1->setObjectName(u"mc1"_s);
    SYSInfo1 = new SYSInfo(this);
    SYSInfo1->setObjectName(u"SYSInfo1"_s);

    m_controls = buildMainLayout(setUpMainWindow(this));
    m_menu = buildMainMenu(menuBar());
    m_today = new TodayTracker(
        m_services, [this] { return shownDay(); }, this);
    m_tray = new TrayPresence(m_services, this, [this] { return m_today->hint(); });
    m_service = new ServiceMenu(
        {m_services, this,
            [this](const QString &message) {
                m_controls.StBar1->showMessage(
                    static_cast<int>(StatusPanel::ScheduleFilePanel), message, SavedMessageMs);
            }},
        m_menu.service);
    centreOnScreen(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    // The full icon follows once the window is on the screen (titleBarProgramIcon).
    setWindowIcon(titleBarProgramIcon());

    connectHandlers();
    watchPointerMoves();
    runHandler(m_services, this, [this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::setSecondaryWindows(SecondaryWindows *windows)
{
    // Until this call bringToFront finds no window and does nothing. The pointer is only borrowed.
    m_secondary = windows;
    m_tray->setSecondaryWindows(windows);
}

ShownDay TForm1::shownDay() const
{
    return {m_state.Shown ? &*m_state.Shown : nullptr, m_markedLessonsPerDay};
}

// The body stands in this source file, so a call from another one would not link without an
// explicit instantiation.
template<typename Sender, typename Signal, typename Handler>
void TForm1::wire(const Sender *sender, Signal signal, Handler handler)
{
    connectHandler(m_services, this, sender, signal, handler);
}

void TForm1::connectHandlers()
{
    const MainControls &c = m_controls;
    for (int i = 0; i < DayCount; ++i)
        wire(c.dayButtons[i], &QPushButton::clicked,
            [this, number = DayButtons[i].number] { DayButtonClick(number); });
    const QRadioButton *radios[] = {c.RadioButton1, c.RadioButton2};
    for (int parity = 1; parity <= 2; ++parity)
        wire(radios[parity - 1], &QRadioButton::toggled, [this, parity](bool selected) {
            if (selected)
                RadioButtonClick(parity);
        });
    wire(c.Button8, &QPushButton::clicked, &TForm1::Button8Click);
    wire(c.Button7, &QPushButton::clicked, &TForm1::Button7Click);
    wire(c.Button10, &QPushButton::clicked, &TForm1::Button10Click);
    wire(c.Button11, &QPushButton::clicked, &TForm1::Button11Click);
    wire(c.Button9, &QPushButton::clicked, &TForm1::Button9Click);
    wire(c.fsBitBtn1, &QAbstractButton::clicked, &TForm1::fsBitBtn1Click);

    wire(m_menu.N3, &QAction::triggered, &TForm1::N3Click);
    wire(m_menu.N4, &QAction::triggered, &TForm1::N4Click);
    wire(m_menu.N7, &QAction::triggered, &TForm1::N7Click);
    wire(m_menu.N2, &QAction::triggered, &TForm1::N2Click);
    wire(m_menu.Exit1, &QAction::triggered, &TForm1::Exit1Click);
    wire(m_menu.recent, &QMenu::aboutToShow, &TForm1::fillRecentMenu);
    // Keys beside the menu's: F5 reloads as the reload button does, Ctrl+Q leaves.
    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setObjectName(u"ReloadKey"_s);
    connect(reload, &QShortcut::activated, m_controls.fsBitBtn1, &QAbstractButton::click);
    m_menu.Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (int count = 1; count <= LessonCount; ++count)
        wire(m_menu.lessonsPerDay[count - 1], &QAction::triggered, [this, count] {
            // The menu ticks a checkable item by itself; the handler alone decides the marks.
            for (int i = 0; i < LessonCount; ++i)
                m_menu.lessonsPerDay[i]->setChecked(i + 1 == m_markedLessonsPerDay);
            LessonsPerDayClick(count);
        });

    wire(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    // What was saved, reloaded or changed for a date is shown at once; the
    // start times stand beside every day, the day off's included.
    wire(m_services.timetable, &TimetableDocument::changed, [this] {
        // Another file chosen or saved to is named as a reload names it.
        if (m_services.timetable->fileName() != m_shownFile) {
            rememberSwitch(m_shownFile, m_services.timetable->fileName());
            m_shownFile = m_services.timetable->fileName();
            m_controls.StBar1->setPanelText(static_cast<int>(StatusPanel::ScheduleFilePanel), m_shownFile);
        }
        m_controls.grid->setStartTimes(m_services.timetable->schedule().StartTimes);
        if (dayButtonIndex(m_state.ViewCode) >= 0) {
            DayButtonClick(m_state.ViewCode);
            m_today->refresh();
        }
    });
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        for (const GridColumn column : {GridColumn::Subject, GridColumn::Kind, GridColumn::Room}) {
            QFrame *cell = m_controls.grid->panel(lesson, column);
            cell->setContextMenuPolicy(Qt::CustomContextMenu);
            wire(cell, &QWidget::customContextMenuRequested,
                [this, lesson, cell](const QPoint &at) { LessonMenuRequest(lesson, cell->mapToGlobal(at)); });
        }

    // The parts beside the window.
    wire(m_today, &TodayTracker::lessonMarked,
        [this](int lesson) { m_controls.grid->markInProgress(lesson); });
    wire(m_today, &TodayTracker::hintChanged, [this](const QString &hint) { m_tray->setHint(hint); });
    connect(m_today, &TodayTracker::reminderMinutesRead, &m_service->events(),
        &ServiceEvents::reminderMinutesRead);
    wire(m_today, &TodayTracker::reminderNotShown,
        [this](const QString &summary, const QString &body, const QDateTime &start) {
            m_tray->showBalloon(summary, body, start);
        });
    const ServiceEvents *service = &m_service->events();
    wire(service, &ServiceEvents::weekRuleChanged, &TForm1::Button8Click);
    wire(service, &ServiceEvents::scheduleFileChosen, &TForm1::fsBitBtn1Click);
    wire(service, &ServiceEvents::termChanged, [this] {
        Button8Click();
        m_today->refresh();
    });
    wire(service, &ServiceEvents::lessonLengthChanged, [this] { m_today->refresh(); });
    wire(service, &ServiceEvents::reminderChanged, [this] { m_today->remindNow(); });
}

void TForm1::watchPointerMoves()
{
    QWidget *client = centralWidget();
    // Without tracking, Qt reports moves only while a mouse button is held. The setting is not
    // inherited, so each child below gets it too.
    client->setMouseTracking(true);
    client->installEventFilter(this);
    // The search goes through all levels but sees only the children that exist now; a widget added
    // later is not watched.
    for (QWidget *widget : client->findChildren<QWidget *>()) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        if (qobject_cast<QAbstractButton *>(widget))
            widget->setAttribute(Qt::WA_NoMousePropagation);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOutMainWindow(m_controls, static_cast<QResizeEvent *>(event)->size());
    if (event->type() != QEvent::MouseMove)
        return QMainWindow::eventFilter(watched, event);

    const int letter = m_controls.title->indexOf(watched);
    if (letter >= 0) {
        runHandler(m_services, this, [&] { LetterMouseMove(letter); });
        return true;
    }
    // The clock and the frames of the last three subject fields have no
    // pointer handler; the move stops there instead of reaching the window.
    const QObject *silent[] = {m_controls.cl1, m_controls.grid->panel(4, GridColumn::Subject),
        m_controls.grid->panel(5, GridColumn::Subject), m_controls.grid->panel(6, GridColumn::Subject)};
    if (std::find(std::begin(silent), std::end(silent), watched) != std::end(silent))
        return true;
    runHandler(m_services, this, [this] { FormMouseMove(); });
    // A button still needs the move to track a press dragged off it; it does
    // not pass the move on to its parent, so the read-out runs once.
    return !qobject_cast<QAbstractButton *>(watched);
}

void TForm1::FormCreate()
{
    m_controls.Label46->clear();
    m_controls.fsBitBtn1->setText(u"Перезагрузить\r\nрасписание"_s);
    m_controls.cl1->setTime(m_services.time->now().time());

    // A first start has neither the settings file nor the schedule file.
    const bool settingsExisted = QFileInfo::exists(m_services.settings->settingsFilePath());
    QString name;
    {
        const ProgramSettings settings(*m_services.settings);
        name = settings.scheduleFileName();
        m_state.LessonsPerDay = settings.lessonsPerDay();
        // As large as the student left it, never smaller than its layout.
        if (const QSize kept = settings.windowSize(ProgramSettings::SizedWindow::Main); kept.isValid()) {
            resize(kept.expandedTo(minimumSizeHint()));
            centreOnScreen(this);
        }
        m_openedSize = size();
    }
    if (m_state.LessonsPerDay >= 1 && m_state.LessonsPerDay <= LessonCount)
        LessonsPerDayClick(m_state.LessonsPerDay);

    m_controls.StBar1->setPanelText(
        static_cast<int>(StatusPanel::ScheduleFilePanel), u"текущий файл: "_s + name);
    m_controls.StBar1->setPanelText(static_cast<int>(StatusPanel::ComputerPanel), SYSInfo1->ComputerName());

    // A file that exists but cannot be read is reported by the read below
    // and left as it is; only a missing file is replaced by an empty one.
    // A first start is greeted instead, once the window is shown (greetStudent).
    if (!QFileInfo::exists(name)) {
        m_firstStart = !settingsExisted;
        if (!m_firstStart)
            m_services.dialogs->showError(this, u"Ошибка"_s,
                u"Файл расписания "_s + name + u" не найден!\r\nБудет создан пустой файл "_s + name);
        schedulefile::createEmpty(name);
    }
    m_shownFile = name;
    m_services.timetable->open(name);
    Button8Click();
    tellExtrasProblem();
}

void TForm1::tellExtrasProblem()
{
    // The timetable shows without what its database keeps; the student is told why once.
    if (const QString &problem = m_services.timetable->extrasProblem(); !problem.isEmpty())
        m_services.dialogs->showWarning(this, applicationTitle(), problem);
}

void TForm1::fsBitBtn1Click()
{
    // The day shown follows the timetable read (changed()).
    m_services.timetable->reload();
    tellExtrasProblem();
    m_controls.StBar1->setPanelText(
        static_cast<int>(StatusPanel::ScheduleFilePanel), m_services.timetable->fileName());
}

void TForm1::DayButtonClick(int buttonNumber)
{
    const int shown = dayButtonIndex(buttonNumber);
    const DayButtonRow &row = DayButtons[shown];

    m_controls.Label35->setText(u"Вы лицезреете расписание на"_s);
    m_controls.Label36->setText(QString::fromUtf16(row.dayName));
    for (int i = 0; i < DayCount; ++i)
        m_controls.dayButtons[i]->setGeometry(
            i == shown ? DayButtons[i].enlargedPlace() : DayButtons[i].normalPlace());
    m_state.ViewCode = buttonNumber;
    if (!m_state.TodayMode) {
        if (m_controls.RadioButton1->isChecked())
            m_state.Parity = 1;
        if (m_controls.RadioButton2->isChecked())
            m_state.Parity = 2;
    }
    // Rows hidden by the lessons-per-day choice are filled too.
    const DayPlan plan = m_state.TodayMode && m_state.Planned
        ? *m_state.Planned
        : planFor(dateOfDay(row.day), m_services.timetable->schedule(), LessonCount, m_state.Calendar);
    m_state.Planned.reset();
    showPlan(plan);
    m_state.TodayMode = false;
    m_today->markLesson();
}

QDate TForm1::dateOfDay(int day) const
{
    // Before Today or Tomorrow ever chose a week (a start-up that stopped
    // early), the buttons show this week.
    const QDate base
        = m_state.BaseMonday.isValid() ? m_state.BaseMonday : mondayOf(m_services.time->now().date());
    const QDate monday = m_state.Parity == m_state.BaseParity ? base : base.addDays(7);
    return monday.addDays(day - 1);
}

void TForm1::showPlan(const DayPlan &plan)
{
    m_state.Shown = plan;
    m_controls.ShownDate->setText(dateText(plan.date, m_state.Calendar.term));
    if (plan.isDayOff()) {
        showBanner(plan.holidays);
        m_controls.Label46->clear();
    } else {
        m_controls.Panel32->hide();
        m_controls.grid->show(plan);
        // A weekday without a lesson says so where the first one would stand, as the command line does.
        if (std::none_of(
                plan.rows.begin(), plan.rows.end(), [](const PlannedRow &row) { return row.isLesson(); }))
            static_cast<FittedLabel *>(m_controls.grid->label(1, GridColumn::Subject))
                ->setWholeText(u"Занятий нет"_s);
        // The header names the week of the lessons below it.
        m_controls.Label46->setText(QString::fromUtf16(parityWord(plan.parity)));
    }
    m_controls.ReplacementLine->setText(dayLine(plan));
    m_controls.ReplacementLine->setVisible(plan.replacement.has_value());
}

void TForm1::RadioButtonClick(int parity)
{
    // With the day off on show, the parity chosen here does not last: Button8Click works it out
    // from the date again and moves the selection back.
    m_state.Parity = parity;
    if (dayButtonIndex(m_state.ViewCode) >= 0)
        DayButtonClick(m_state.ViewCode);
    else if (m_state.ViewCode == DayOffViewCode)
        Button8Click();
}

void TForm1::selectParityButton(int parity)
{
    // Only the selection follows: the radio handler would show the day again.
    const QSignalBlocker blockFirst(m_controls.RadioButton1);
    // Either button may be the one switched on, so both are silenced; the blockers restore their
    // signals when the function returns.
    const QSignalBlocker blockSecond(m_controls.RadioButton2);
    (parity == 1 ? m_controls.RadioButton1 : m_controls.RadioButton2)->setChecked(true);
}

void TForm1::showBanner(bool holidays)
{
    m_controls.Panel32->resize(m_controls.Panel32->width(), m_controls.dayOffHeight);
    m_controls.DayOffLabel->setText(holidays ? u"Каникулы"_s : u"ВЫХОДНОЙ"_s);
    m_controls.DayOffLabel->setAccessibleName(m_controls.DayOffLabel->text());
    m_controls.Panel32->show();
    m_controls.Panel32->raise();
}

void TForm1::showDayOff(const QString &header, bool holidays)
{
    showBanner(holidays);
    m_controls.ReplacementLine->hide();
    m_state.Shown.reset();
    m_controls.Label35->setText(header);
    m_controls.Label36->setText(holidays ? u"Каникулы"_s : u"Выходной!!!"_s);
    m_today->markLesson();
}

void TForm1::showChosenDay(const DayPlan &plan, int radioParity, const QString &dayOffHeader)
{
    // The day buttons show the chosen day's week from now on, under the type of its radio button.
    m_state.BaseMonday = mondayOf(plan.date);
    m_state.BaseParity = radioParity;
    m_state.Parity = radioParity;
    selectParityButton(radioParity);
    if (plan.isDayOff()) {
        showDayOff(dayOffHeader, plan.holidays);
        m_controls.Label46->clear();
        m_controls.ShownDate->setText(dateText(plan.date, m_state.Calendar.term));
        m_controls.ReplacementLine->setText(dayLine(plan));
        m_controls.ReplacementLine->setVisible(plan.replacement.has_value());
        return;
    }
    m_state.Planned = plan;
    clickFromHandler(m_controls.dayButtons[dayButtonIndexOfDay(plan.date.dayOfWeek())]);
}

void TForm1::Button8Click()
{
    m_state.ViewCode = DayOffViewCode;
    m_state.TodayMode = true;
    const quint16 day = Clock1->Day();
    const quint16 month = Clock1->Month();
    const quint16 year = Clock1->Year();
    m_controls.Label21->setText(Clock1->GetDTFormat(2));
    const quint16 dayOfWeek = Clock1->Day_Week();
    m_state.Calendar = readStudyCalendar(ProgramSettings(*m_services.settings));
    const StudyCalendar &calendar = m_state.Calendar;
    m_state.Parity = parityOn(day, dayOfWeek, year, month, calendar.anchor);
    m_state.ParityWord = QString::fromUtf16(parityWord(m_state.Parity));
    const DayPlan plan = dayPlanOf(QDate(year, month, day), false, calendar);
    // From Sunday on the student plans the coming week: its type is chosen.
    const bool sunday = dayOfWeek == Qt::Sunday;
    const int radio = sunday ? parityOn(plan.date.addDays(1), calendar.anchor)
        : plan.isMoved()     ? plan.parity
                             : m_state.Parity;
    showChosenDay(plan, radio, u"Вы можете отдыхать - сегодня"_s);
    if (sunday)
        m_state.BaseMonday = plan.date.addDays(1);
}

void TForm1::Button7Click()
{
    m_state.TodayMode = true;
    const quint16 day = Clock1->Day();
    const quint16 month = Clock1->Month();
    const quint16 year = Clock1->Year();
    const quint16 dayOfWeek = Clock1->Day_Week();
    m_state.Calendar = readStudyCalendar(ProgramSettings(*m_services.settings));
    const StudyCalendar &calendar = m_state.Calendar;
    const DayPlan plan = dayPlanOf(QDate(year, month, day), true, calendar);
    const int parity = plan.isMoved()
        ? plan.parity
        : tomorrowParity(parityOn(day, dayOfWeek, year, month, calendar.anchor), dayOfWeek);
    showChosenDay(plan, parity, u"Вы можете отдыхать - завтра"_s);
    m_controls.Label46->setText(QString::fromUtf16(parityWord(parity)));
}

DayPlan TForm1::dayPlanOf(const QDate &today, bool tomorrow, const StudyCalendar &calendar) const
{
    // Parts read at a turn of midnight may name no date: the day off it was, then.
    if (!today.isValid()) {
        DayPlan plan;
        plan.planDay = Qt::Sunday;
        return plan;
    }
    const Schedule &schedule = m_services.timetable->schedule();
    return tomorrow ? tomorrowPlanFor(today, schedule, LessonCount, calendar)
                    : planFor(today, schedule, LessonCount, calendar);
}

void TForm1::LessonsPerDayClick(int count)
{
    // Stored first, so if this throws, the ticks, the count and the rows all stay at the old
    // value.
    ProgramSettings(*m_services.settings).setLessonsPerDay(count);
    for (int i = 0; i < LessonCount; ++i)
        m_menu.lessonsPerDay[i]->setChecked(i + 1 == count);
    m_markedLessonsPerDay = count;
    m_controls.grid->showRows(count);
}

void TForm1::N4Click()
{
    const QString chosen = m_services.dialogs->openFileName(this, {QString(), ScheduleFilter, QString()});
    if (chosen.isEmpty())
        return;
    useScheduleFile(chosen);
}

void TForm1::useScheduleFile(const QString &path)
{
    ProgramSettings(*m_services.settings).setScheduleFileName(QFileInfo(path).absoluteFilePath());
    // The chosen timetable is the one shown from now on.
    fsBitBtn1Click();
}

void TForm1::RecentClick(const QString &path)
{
    useScheduleFile(path);
}

void TForm1::rememberSwitch(const QString &previous, const QString &current)
{
    if (previous.isEmpty())
        return;
    const ProgramSettings settings(*m_services.settings);
    QStringList recent = settings.recentScheduleFiles();
    const QStringList before = recent;
    for (const QString &path :
        {QFileInfo(previous).absoluteFilePath(), QFileInfo(current).absoluteFilePath()}) {
        recent.removeAll(path);
        recent.prepend(path);
    }
    if (recent != before)
        settings.setRecentScheduleFiles(recent);
}

void TForm1::fillRecentMenu()
{
    m_menu.recent->clear();
    const QString inUse = QFileInfo(m_services.timetable->fileName()).absoluteFilePath();
    int number = 0;
    for (const QString &path : ProgramSettings(*m_services.settings).recentScheduleFiles()) {
        // "&1 group.zlv", the folder in the tooltip.
        QAction *item
            = m_menu.recent->addAction(u'&' + QString::number(++number) + u' ' + QFileInfo(path).fileName());
        item->setObjectName(numberedName(u"Recent", number));
        item->setToolTip(path);
        item->setCheckable(true);
        item->setChecked(path == inUse);
        item->setEnabled(path != inUse);
        wire(item, &QAction::triggered, [this, path] { RecentClick(path); });
    }
    if (number == 0)
        m_menu.recent->addAction(u"Нет недавних расписаний"_s)->setEnabled(false);
}

void TForm1::bringToFront(SecondaryWindow which) const
{
    QWidget *window = m_secondary ? m_secondary->window(which) : nullptr;
    if (!window)
        return;
    window->show();
    // show() alone leaves a minimised window minimised.
    if (window->isMinimized())
        window->showNormal();
    // raise() only changes the stacking order; activateWindow() asks for the keyboard focus.
    window->raise();
    window->activateWindow();
}

void TForm1::Button10Click()
{
    bringToFront(SecondaryWindow::Editor);
}

void TForm1::N3Click()
{
    // Goes through the button, so the menu item and the button open the editor in the same way.
    clickFromHandler(m_controls.Button10);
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
    m_tray->minimize();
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
    // One look at the clock a tick: each asks the system for its time zone.
    const QDateTime now = m_services.time->now();
    m_controls.Label24->setText(QLocale().toString(now.time(), longTimeFormat()));
    if (now.time().second() == 0)
        m_controls.cl1->setTime(now.time());
    // Gets the same moment as the label above, so both work from one reading of the time.
    m_today->tick(now);
}

void TForm1::FormMouseMove()
{
    m_controls.StBar1->setPanelText(static_cast<int>(StatusPanel::PointerPanel),
        QString::number(mc1->PosX()) + u',' + QString::number(mc1->PosY()));
    m_controls.title->rest();
}

void TForm1::LetterMouseMove(int index)
{
    m_controls.title->pointerOver(index);
}

QMenu *TForm1::lessonMenu(int lesson)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"LessonMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_state.Shown && !m_state.Shown->isDayOff()) {
        fillHomeworkMenu(menu, m_service->context(), *m_state.Shown, lesson);
        if (!menu->isEmpty())
            menu->addSeparator();
        fillLessonMenu(menu, m_service->context(), *m_state.Shown, lesson);
    }
    return menu;
}

void TForm1::LessonMenuRequest(int lesson, const QPoint &globalPosition)
{
    QMenu *menu = lessonMenu(lesson);
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->popup(globalPosition);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Back from the tray or from being minimised: the clock is right in the
    // first frame, then ticks again.
    if (m_clockBehind) {
        m_clockBehind = false;
        runHandler(m_services, this, [this] {
            m_controls.cl1->setTime(m_services.time->now().time());
            // Without this the time label would keep its old text until the first tick, a second
            // later.
            Timer1Timer();
        });
    }
    // The only place the timer is started, so it first runs when the window is first shown, not
    // from the constructor.
    Timer1->start();
}

void TForm1::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Nobody sees the clock: the program sleeps but for the minute tick.
    Timer1->stop();
    // Tells the next showEvent to set the clock before the ticks resume.
    m_clockBehind = true;
}

void TForm1::startInTray()
{
    // Without a notification area there is nowhere to sit: the window shows.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The window has not been shown yet, so no hideEvent has set this.
        m_clockBehind = true; // right in the first frame it is brought out
        m_tray->minimizeToTray();
    } else {
        show();
    }
}

void TForm1::comeForward()
{
    // A window in the notification area is brought back by the tray part alone; the steps below
    // are for one that is minimised, covered or merely hidden.
    if (m_tray->isInTray()) {
        m_tray->restoreFromTray();
        return;
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Another desktop theme: the fixed text colours are worked out for it again.
    if (event->type() == QEvent::PaletteChange)
        refreshReadableText(this);
    // The same event also reports restoring and maximising, so the state is checked as well.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        runHandler(m_services, this, [this] { m_tray->minimizeToTray(); });
}

UnsavedTimetable *TForm1::builtEditor() const
{
    return m_secondary ? dynamic_cast<UnsavedTimetable *>(m_secondary->existing(SecondaryWindow::Editor))
                       : nullptr;
}

void TForm1::greetStudent()
{
    if (std::exchange(m_firstStart, false))
        Welcome();
    else
        OfferRecovery();
}

void TForm1::Welcome()
{
    const std::optional<WelcomeAnswer> answer
        = m_services.dialogs->ask(this, WelcomeQuestion {m_services.time->now().date()});
    if (!answer)
        return;
    {
        const ProgramSettings settings(*m_services.settings);
        settings.setWeekAnchor(answer->week);
        if (answer->term.isSet())
            settings.setTermDates(answer->term);
    }
    // Today under the week named, and the term, as after their own dialogs.
    emit m_service->events().termChanged();
    if (answer->next == WelcomeNext::Editor)
        Button10Click();
    else if (QAction *import = m_menu.service->findChild<QAction *>(u"ImportCalendar"_s);
             import && answer->next == WelcomeNext::Import)
        import->trigger();
}

void TForm1::OfferRecovery()
{
    const QString recovery = recoveryFileOf(m_services.timetable->fileName());
    const QFileInfo file(recovery);
    if (!file.exists())
        return;
    const std::optional<RecoveryChoice> choice
        = m_services.dialogs->ask(this, RecoveryQuestion {recovery, file.lastModified()});
    if (!choice)
        return;
    if (*choice == RecoveryChoice::Open) {
        const ReadTimetable read = TimetableDocument::read(recovery);
        QWidget *editor = m_secondary ? m_secondary->window(SecondaryWindow::Editor) : nullptr;
        auto *holder = dynamic_cast<UnsavedTimetable *>(editor);
        if (!holder)
            return;
        holder->holdUnsaved(read.schedule.values(), read.schedule.Extras,
            QFileInfo(m_services.timetable->fileName()).absoluteFilePath());
        bringToFront(SecondaryWindow::Editor);
    }
    // The editor holds it now, unsaved, or the student let it go.
    QFile::remove(TimetableDatabase::pathFor(recovery));
    QFile::remove(recovery);
}

void TForm1::sessionEnding()
{
    if (UnsavedTimetable *editor = builtEditor())
        editor->keepForRecovery();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Typed work in the editor is saved or let go first; "Отмена" keeps the program running.
    bool settled = true;
    if (UnsavedTimetable *editor = builtEditor()) {
        settled = false;
        runHandler(m_services, this, [&] { settled = editor->settleUnsaved(isVisible() ? this : nullptr); });
    }
    if (!settled) {
        event->ignore();
        return;
    }
    // The size the student gave it is kept for the next start.
    const QSize kept = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
    if (kept.isValid() && kept != m_openedSize)
        runHandler(m_services, this, [&] {
            ProgramSettings(*m_services.settings).setWindowSize(ProgramSettings::SizedWindow::Main, kept);
        });
    // Closing the main window ends the program at once, hidden windows and all.
    m_tray->leave();
    event->accept();
    QCoreApplication::quit();
}

} // namespace zlv
