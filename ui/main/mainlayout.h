// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's layout: its tables, and the controls built from them
// without any handler, for the window and for the start-up benchmark's twin.
// The fonts and colours they are drawn in are in mainlook.h.

#include "buildinfo.h"
#include "domain/weekparity.h"
#include "model/lesson.h"
#include "ui/common/controlkit.h"
#include "ui/main/mainlook.h"

#include <QColor>
#include <QRect>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QRadioButton;

namespace zlv {

// The day buttons in the panel's order. The view code is the button's own
// number, which does not follow the order of the days.
struct DayButtonRow
{
    int number; // ButtonN, and the view code
    const char16_t *caption;
    int day; // 1 Monday .. 6 Saturday
    const char16_t *dayName; // completes "Вы лицезреете расписание на"
    const char16_t *fullName; // what a screen reader says for the caption
    int top;

    QRect normalPlace() const { return QRect(14, top, 75, 57); }
    QRect enlargedPlace() const { return normalPlace().adjusted(-5, -5, 5, 5); }
};

inline constexpr DayButtonRow DayButtons[] = {
    {1, u"ПН", 1, u"Понедельник", u"Понедельник", 16},
    {3, u"ВТ", 2, u"Вторник", u"Вторник", 80},
    {4, u"СР", 3, u"Среду", u"Среда", 144},
    {5, u"ЧТ", 4, u"Четверг", u"Четверг", 208},
    {6, u"ПТ", 5, u"Пятницу", u"Пятница", 272},
    {2, u"СБ", 6, u"Субботу", u"Суббота", 336},
};

// Index into DayButtons of the button with that number, -1 for none.
constexpr int dayButtonIndex(int buttonNumber)
{
    for (int i = 0; i < 6; ++i)
        if (DayButtons[i].number == buttonNumber)
            return i;
    return -1;
}

// Index into DayButtons of the button showing a day (1 Monday .. 6 Saturday).
constexpr int dayButtonIndexOfDay(int day)
{
    return day - 1;
}

// The status bar's panels, left to right.
enum class StatusPanel { ComputerPanel, ScheduleFilePanel, PointerPanel };

inline constexpr const char16_t *WindowCaption = buildinfo::WindowCaption;
inline constexpr int ClientWidth = 777;
inline constexpr int ClientHeight = 506;
// A control of the layout: its name from the original window, its place in
// the client area (or in the parent named beside it) and its caption.
struct LaidOutControl
{
    const char16_t *name;
    QRect place;
    const char16_t *caption;
};

// Labels in green "Comic Sans MS"; "Label21" marks a text that start-up replaces.
inline constexpr LaidOutControl GreenLabels[] = {
    {u"Label22", {304, 8, 81, 23}, u"Сегодня - "},
    {u"Label21", {384, 8, 369, 25}, u"Label21"},
    {u"Label35", {136, 80, 241, 23}, u"Вы лицезреете расписание на"},
    {u"Label36", {384, 80, 185, 23}, u"Label21"},
    {u"Label46", {512, 80, 153, 25}, u"Label21"},
    {u"Label24", {568, 432, 105, 33}, u"время"},
};

inline constexpr LaidOutControl ParityGroup = {u"GroupBox1", {128, 8, 161, 57}, u"Числитель-Знаменатель"};
inline constexpr LaidOutControl ParityRadios[] = {
    // in GroupBox1
    {u"RadioButton1", {8, 16, 81, 17}, parityTitle(1)},
    {u"RadioButton2", {8, 32, 89, 17}, parityTitle(2)},
};

inline constexpr LaidOutControl CommandButtons[] = {
    {u"Button8", {296, 32, 75, 41}, u"Сегодня"},
    {u"Button7", {376, 32, 75, 41}, u"Завтра"},
    {u"Button10", {136, 400, 129, 41}, u"Редактор расписаний"},
    {u"Button11", {272, 400, 75, 41}, u"Свернуть"},
    {u"Button9", {352, 400, 73, 41}, u"Выход"},
};

inline constexpr LaidOutControl DayPanel = {u"Panel1", {8, 8, 105, 409}, nullptr};
// The day-off banner lies over the grid once it is made 281 high.
inline constexpr LaidOutControl DayOffPanel = {u"Panel32", {136, 112, 609, 9}, nullptr};
inline constexpr LaidOutControl DayOffBanner
    = {u"DayOffLabel", {160, 32, 241, 241}, u"ВЫХОДНОЙ"}; // in Panel32
// Under a day that Today or Tomorrow shows by a replacement, the line that names it.
inline constexpr LaidOutControl ReplacementLineRow = {u"ReplacementLine", {432, 400, 249, 30}, nullptr};
// After the week's word in the header, the date of the day shown.
inline constexpr LaidOutControl ShownDateRow = {u"ShownDate", {616, 80, 157, 25}, nullptr};
inline constexpr LaidOutControl ReloadButton = {u"fsBitBtn1", {8, 424, 105, 41}, u"Перезагрузить расписание"};
inline constexpr LaidOutControl ClockFace = {u"cl1", {688, 400, 80, 80}, u"Часы"};
inline constexpr LaidOutControl StatusBar = {u"StBar1", {0, 481, ClientWidth, 25}, nullptr};

struct StatusPanelLook
{
    int width;
    Qt::AlignmentFlag alignment;
    const char16_t *role; // for screen readers
};
inline constexpr StatusPanelLook StatusPanels[] = {
    {200, Qt::AlignLeft, u"Компьютер"},
    {450, Qt::AlignLeft, u"Файл расписания"},
    {50, Qt::AlignRight, u"Положение указателя"},
};

// The menu bar's menus, left to right; additions go into "Сервис".
inline constexpr std::array<QStringView, 3> MenuTitles {u"&Файл", u"&Сервис", u"&Помощь"};

class AnalogClock;
class FlatButton;
class LessonGrid;
class PanelStatusBar;
class RotatedLabel;
class TitleLetters;

// The controls of the client area, as buildMainLayout leaves them.
struct MainControls
{
    MainControls();
    MainControls(MainControls &&) noexcept;
    MainControls &operator=(MainControls &&) noexcept;
    ~MainControls();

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
    std::array<QPushButton *, DayCount> dayButtons {}; // in panel order ПН .. СБ
    FlatButton *fsBitBtn1 = nullptr;
    QFrame *Panel32 = nullptr;
    RotatedLabel *DayOffLabel = nullptr;
    QLabel *ReplacementLine = nullptr;
    QLabel *ShownDate = nullptr;
    AnalogClock *cl1 = nullptr;
    PanelStatusBar *StBar1 = nullptr;
    std::unique_ptr<LessonGrid> grid;
    std::unique_ptr<TitleLetters> title;
    int dayOffHeight = 281; // the banner over the grid, as high as the rows
};

// The window's frame: caption, a client area of the layout's size and font.
// The window opens at that size and may be made larger. Returns the client area.
QWidget *setUpMainWindow(QMainWindow *window);
// The controls for a client area of that size (at least the layout's): the
// extra width goes to the subject and room columns, the extra height to the
// lessons' rows; what lies below the grid goes down with it, the clock and
// the time to the right, the status bar to the bottom.
void layOutMainWindow(MainControls &controls, QSize client);
// Every control of the client area from the tables, none connected yet.
MainControls buildMainLayout(QWidget *client);
// The first frame's place: the middle of the desktop.
void centreOnScreen(QMainWindow *window);

// The menus of the menu bar; "Сервис" is filled by the commands added to
// the program.
struct MainMenu
{
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N7 = nullptr;
    QAction *N2 = nullptr;
    QAction *Exit1 = nullptr;
    std::array<QAction *, LessonCount> lessonsPerDay {}; // N11 .. N61
    QMenu *recent = nullptr; // "Недавние расписания", filled as it opens
    QMenu *service = nullptr;
};
MainMenu buildMainMenu(QMenuBar *bar);

} // namespace zlv
