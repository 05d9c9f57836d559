#pragma once

#include "domain/reminders.h"
#include "storage/lesson.h"
#include "ui/common/services.h"
#include "ui/main/secondarywindows.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSystemTrayIcon;
class QTimer;

namespace zlv {

class AnalogClock;
class FlatButton;
class LessonGrid;
class PanelStatusBar;
class RotatedLabel;
class SYSInfo;
class TClock;
class TMouseControl;
class TitleLetters;
struct DayPlan;
struct Schedule;
namespace print {
struct Page;
}

// What the main window keeps for the whole run.
struct MainWindowState
{
    zlv::Timetable Timetable;
    QString ScheduleFileName;
    int LessonsPerDay = 0;
    int Parity = 0; // 1 numerator, 2 denominator
    QString ParityWord; // the parity Today worked out, as a word
    int ViewCode = 0; // number of the last day button shown, 8 after Today's day off
    bool TodayMode = false; // the next day view keeps the computed parity
};

// The main window: one day of lessons, the week parity, and the commands.
class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TForm1(const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    // Where the commands get the windows they show; it outlives this one.
    void setSecondaryWindows(SecondaryWindows *windows) { m_secondary = windows; }

    const MainWindowState &state() const { return m_state; }

    // Event handlers. They throw on failure; their connections run them
    // through connectHandler, which shows the standard error box.
    void FormCreate();
    void fsBitBtn1Click();
    void DayButtonClick(int buttonNumber); // Button1Click .. Button6Click
    void RadioButtonClick(int parity); // RadioButton1Click, RadioButton2Click
    void Button8Click(); // Today
    void Button7Click(); // Tomorrow
    void LessonsPerDayClick(int count); // N11Click .. N61Click
    void N4Click();
    void Button10Click();
    void N3Click();
    void N2Click();
    void N7Click();
    void Button11Click();
    void Button9Click();
    void Exit1Click();
    void Timer1Timer();
    void FormMouseMove();
    void LetterMouseMove(int index); // Label23MouseMove, Label37MouseMove .. Label45MouseMove

    // Now and next: "Сервис" → "Напоминать о занятиях" and "Длительность
    // занятия…", and what the one-second tick does at each minute's turn.
    void RemindClick(int minutes);
    void LessonLengthClick();
    void NowNextTick();
    // The tray icon's hint for now; run again whenever the icon is made.
    void refreshTrayHint();
    // "Сервис": the additions to the specified program.
    void ExportCalendarClick();
    void PrintClick();
    void SavePdfClick();
    void WeekTypeClick();
    void TermReplacementsClick(); // "Переносы и праздники…"
    void TermDatesClick(); // "Семестр…"
    void FollowTermClick(); // "Учитывать переносы и праздники"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    void addServiceCommands(QMenu *service);
    void showTermChange();
    Schedule currentSchedule() const;
    print::Page printedPage() const;
    void connectHandlers();
    void watchPointerMoves();

    template<typename Handler> void run(Handler &&handler);
    template<typename Sender, typename Signal, typename Handler>
    void onSignal(const Sender *sender, Signal signal, Handler handler);

    void readScheduleFile();
    void showDayOff(const QString &header, bool holidays = false);
    // The term's view of a date: "Каникулы" in the banner's place, or the
    // replacement's line under the day shown; false when neither applies.
    bool showTermDay(const DayPlan &plan, const QString &header);
    DayPlan plannedDay(const QDate &date, bool tomorrow) const;
    void selectParityButton(int parity);
    void buildNowNext();
    struct NowNextInputs;
    NowNextInputs nowNextInputs() const;
    void markLessonInProgress();
    void markLessonInProgress(const NowNextInputs &in);
    void setTrayHint(const NowNextInputs &in);
    void remindDueLessons(const NowNextInputs &in);
    void setRemindMarks(int minutes);
    QSystemTrayIcon *trayIcon();
    void minimizeToTray();
    void restoreFromTray();
    void bringToFront(SecondaryWindow which) const;

    Services m_services;
    MainWindowState m_state;

    TClock *Clock1 = nullptr;
    TMouseControl *mc1 = nullptr;
    SYSInfo *SYSInfo1 = nullptr;

    // Controls by their places in the window's tables.
    std::array<QPushButton *, DayCount> m_dayButtons {}; // in panel order ПН .. СБ
    std::unique_ptr<LessonGrid> m_grid;
    std::unique_ptr<TitleLetters> m_title;
    std::array<QAction *, LessonCount> m_lessonsPerDayItems {};
    int m_markedLessonsPerDay = 0;

    QLabel *Label21 = nullptr;
    QLabel *Label24 = nullptr;
    QLabel *Label35 = nullptr;
    QLabel *Label36 = nullptr;
    QLabel *Label46 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button11 = nullptr;
    FlatButton *fsBitBtn1 = nullptr;
    QFrame *Panel32 = nullptr;
    QLabel *ReplacementLine = nullptr;
    RotatedLabel *DayOffLabel = nullptr;
    AnalogClock *cl1 = nullptr;
    PanelStatusBar *StBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QSystemTrayIcon *TrayIcon1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N7 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *m_followTermItem = nullptr;

    LessonReminders m_reminders;
    QDateTime m_nowNextMinute; // the minute the tick last acted on
    std::array<QAction *, 4> m_remindItems {}; // off, 5, 10, 15 minutes
    int m_markedRemind = 0;

    SecondaryWindows *m_secondary = nullptr;
    QList<QWidget *> m_putAwayWithMain; // secondary windows hidden in the tray with the main one
};

} // namespace zlv
