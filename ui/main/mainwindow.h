// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"
#include "ui/common/services.h"
#include "ui/main/mainlayout.h"
#include "ui/main/secondarywindows.h"
#include "ui/main/todaytracker.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class QMenu;
class QTimer;

namespace zlv {

class ServiceMenu;
class SYSInfo;
class TClock;
class TMouseControl;
class TrayPresence;
class UnsavedTimetable;

// What the main window keeps for the whole run: the view. The timetable and
// its file are the timetable in use (services.timetable).
struct MainWindowState
{
    int LessonsPerDay = 0;
    int Parity = 0; // 1 numerator, 2 denominator
    QString ParityWord; // the parity Today worked out, as a word
    int ViewCode = 0; // number of the last day button shown, 8 after Today's day off
    bool TodayMode = false; // the next day view keeps the computed parity
    // The week the day buttons show: the one Today or Tomorrow chose, whose
    // type its radio button shows; the other radio button shows the week after.
    QDate BaseMonday;
    int BaseParity = 0;
    // The term and its replacements as Today or Tomorrow last read them: a
    // day button needs no settings of its own.
    StudyCalendar Calendar;
    std::optional<DayPlan> Planned; // what Today or Tomorrow has the day button show
    std::optional<DayPlan> Shown; // the day on the grid; none while Today's day off is shown
};

// The main window: one day of lessons, the week parity, and the commands.
// What is added to the original window lives in parts beside it: the tray
// presence, now and next on today, and the "Сервис" commands.
class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TForm1(const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    // Where the commands get the windows they show; it outlives this one.
    void setSecondaryWindows(SecondaryWindows *windows);

    const MainWindowState &state() const { return m_state; }
    // What now and next are worked out from.
    ShownDay shownDay() const;

    // Event handlers. They throw on failure; their connections run them
    // through connectHandler, which shows the standard error box.
    void FormCreate(); // start-up: settings, the schedule file, then Today
    void fsBitBtn1Click(); // "Перезагрузить расписание": the file named in the settings
    void DayButtonClick(int buttonNumber); // Button1Click .. Button6Click: that day in the chosen parity
    void RadioButtonClick(int parity); // RadioButton1Click, RadioButton2Click: the day again in that parity
    void Button8Click(); // "Сегодня": today in its own week's parity
    void Button7Click(); // "Завтра": tomorrow in its own week's parity
    void LessonsPerDayClick(int count); // N11Click .. N61Click: rows shown, kept in the settings
    void N4Click(); // "Файл по умолчанию": the file the next reload and start-up read
    // "Недавние расписания": that file, as if chosen with "Файл по умолчанию".
    void RecentClick(const QString &path);
    void Button10Click(); // "Редактор расписаний"
    void N3Click(); // "Редактор": as Button10
    void N2Click(); // "О Программе"
    void N7Click(); // "Переносы"
    void Button11Click(); // "Свернуть": into the notification area
    void Button9Click(); // "Выход"
    void Exit1Click(); // "Выход" in the menu
    void Timer1Timer(); // each second while shown: the time label, the clock face each minute
    void FormMouseMove(); // the pointer's position in the status bar; the title at rest
    void LetterMouseMove(int index); // Label23MouseMove, Label37MouseMove .. Label45MouseMove
    // The right button on a lesson's cells: the menu of its changes for the date shown.
    void LessonMenuRequest(int lesson, const QPoint &globalPosition);
    // That menu, filled for the day shown; empty when the day has no such row.
    QMenu *lessonMenu(int lesson);

    // Once the window is on the screen: the welcome at a first start (no
    // settings file and no schedule file), else the recovery file that the
    // end of a session left with the editor's unsaved work.
    void greetStudent();
    void Welcome();
    void OfferRecovery();
    // The session is ending: the editor's unsaved work goes to the recovery file.
    void sessionEnding();
    bool isFirstStart() const { return m_firstStart; }

    // Started with the session (--minimized): straight into the notification
    // area, or shown where there is none.
    void startInTray();
    // Another start of the program: the window comes to the front, out of the
    // notification area if it sits there, and keeps its state.
    void comeForward();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template<typename Sender, typename Signal, typename Handler>
    void wire(const Sender *sender, Signal signal, Handler handler);
    void connectHandlers();
    void watchPointerMoves();
    void showDayOff(const QString &header, bool holidays = false);
    // The banner over the grid: "ВЫХОДНОЙ", or "Каникулы" outside the term.
    void showBanner(bool holidays);
    // The plan of a date on the grid, or its banner, with the replacement's line.
    void showPlan(const DayPlan &plan);
    // The date a day button shows: its weekday in the week the radio buttons choose.
    QDate dateOfDay(int day) const;
    // Today or Tomorrow: the plan of its date, shown through its day button,
    // or the day off with header.
    void showChosenDay(const DayPlan &plan, int radioParity, const QString &dayOffHeader);
    // Today's plan, or tomorrow's as "Завтра" shows it, with all six rows.
    DayPlan dayPlanOf(const QDate &today, bool tomorrow, const StudyCalendar &calendar) const;
    void selectParityButton(int parity);
    void tellExtrasProblem();
    void bringToFront(SecondaryWindow which) const;
    // The file chosen is shown, and read at the next start.
    void useScheduleFile(const QString &path);
    // Another file in use: it and the one before go first in the recent files.
    void rememberSwitch(const QString &previous, const QString &current);
    void fillRecentMenu();
    // The editor, when it was built: it may hold unsaved work.
    UnsavedTimetable *builtEditor() const;

    Services m_services;
    MainWindowState m_state;

    TClock *Clock1 = nullptr;
    TMouseControl *mc1 = nullptr;
    SYSInfo *SYSInfo1 = nullptr;
    QTimer *Timer1 = nullptr; // the clock, while the window is shown
    bool m_clockBehind = false; // hidden since the clock last moved

    MainControls m_controls;
    MainMenu m_menu;
    int m_markedLessonsPerDay = 0;

    TrayPresence *m_tray = nullptr;
    TodayTracker *m_today = nullptr;
    ServiceMenu *m_service = nullptr;
    SecondaryWindows *m_secondary = nullptr;
    bool m_firstStart = false;
    QString m_shownFile; // the schedule file the status bar names
    QSize m_openedSize; // kept again at the end only when the student changed it
};

} // namespace zlv
