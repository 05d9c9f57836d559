#pragma once

// Tables of the main window shared by its layout and its handlers.

#include "storage/lesson.h"

#include <QColor>
#include <QFont>
#include <QRect>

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

constexpr DayButtonRow kDayButtons[] = {
    {1, u"ПН", 1, u"Понедельник", u"Понедельник", 16},
    {3, u"ВТ", 2, u"Вторник", u"Вторник", 80},
    {4, u"СР", 3, u"Среду", u"Среда", 144},
    {5, u"ЧТ", 4, u"Четверг", u"Четверг", 208},
    {6, u"ПТ", 5, u"Пятницу", u"Пятница", 272},
    {2, u"СБ", 6, u"Субботу", u"Суббота", 336},
};

// Index into kDayButtons of the button with that number, -1 for none.
constexpr int dayButtonIndex(int buttonNumber)
{
    for (int i = 0; i < 6; ++i)
        if (kDayButtons[i].number == buttonNumber)
            return i;
    return -1;
}

// Index into kDayButtons of the button showing a day (1 Monday .. 6 Saturday).
constexpr int dayButtonIndexOfDay(int day)
{
    return day - 1;
}

constexpr int kClientWidth = 777;
constexpr int kClientHeight = 506;
inline const QColor kMoneyGreen {192, 220, 192};
inline const QColor kGreen {0, 128, 0};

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

// The other single controls; places are in the client area, the radio
// buttons' in GroupBox1 and the banner's in Panel32.
constexpr CaptionedControl kParityGroup = {u"GroupBox1", {128, 8, 161, 57}, u"Числитель-Знаменатель"};
constexpr CaptionedControl kParityRadios[2] = {
    {u"RadioButton1", {8, 16, 81, 17}, u"Числитель"},
    {u"RadioButton2", {8, 32, 89, 17}, u"Знаменатель"},
};
constexpr CaptionedControl kDayPanel = {u"Panel1", {8, 8, 105, 409}, nullptr};
constexpr CaptionedControl kDayOffPanel = {u"Panel32", {136, 112, 609, 9}, nullptr};
constexpr CaptionedControl kDayOffBanner = {u"DayOffLabel", {160, 32, 241, 241}, u"ВЫХОДНОЙ"};
constexpr CaptionedControl kReloadButton = {u"fsBitBtn1", {8, 424, 105, 41}, u"Перезагрузить расписание"};
constexpr CaptionedControl kClockFace = {u"cl1", {688, 400, 80, 80}, u"Часы"};
constexpr CaptionedControl kStatusBar = {u"StBar1", {0, 481, kClientWidth, 25}, nullptr};

struct StatusPanelLook
{
    int width;
    Qt::AlignmentFlag alignment;
    const char16_t *role; // for screen readers
};
constexpr StatusPanelLook kStatusPanels[3] = {
    {200, Qt::AlignLeft, u"Компьютер"},
    {450, Qt::AlignLeft, u"Файл расписания"},
    {50, Qt::AlignRight, u"Положение указателя"},
};

struct FontLook
{
    const char16_t *family;
    int pixelSize;
    bool bold;
};
constexpr FontLook kWindowFont = {u"MS Sans Serif", 11, false};
constexpr FontLook kGreenLabelFont = {u"Comic Sans MS", 16, false};
constexpr FontLook kDayButtonFont = {u"Impact", 32, false}; // "ПН" in bold
constexpr FontLook kDayOffFont = {u"Verdana", 37, true};
constexpr const char16_t *kTitleFamily = u"Comic Sans MS";

constexpr const char16_t *kWindowCaption = u"ZELOVARIKA v 2.1";
// The menu bar's menus, left to right; additions go into "Сервис".
constexpr const char16_t *kMenuTitles[3] = {u"&Файл", u"&Сервис", u"&Помощь"};

struct TitleLetter
{
    int labelNumber;
    char16_t letter;
    int left;
};

constexpr TitleLetter kTitleLetters[10] = {
    {23, u'Z', 464},
    {37, u'E', 480},
    {38, u'L', 504},
    {39, u'O', 528},
    {40, u'V', 560},
    {41, u'A', 584},
    {42, u'R', 608},
    {43, u'I', 632},
    {44, u'K', 656},
    {45, u'A', 680},
};

// A letter's look by its distance from the letter under the pointer; the
// last row is also the resting look. Heights are full character cells.
struct TitleLook
{
    int green;
    int cellHeight;
    int top;
};

constexpr TitleLook kTitleLooks[] = {
    {255, 62, 10},
    {200, 57, 15},
    {150, 52, 20},
    {100, 48, 24},
    {50, 45, 27},
    {0, 42, 30},
    {0, 38, 32},
};
constexpr int RestingLook = 6;
constexpr int LaidOutLook = -1; // as built: resting size in the system's text colour

constexpr int titleLookFor(int distance)
{
    return distance < RestingLook ? distance : RestingLook;
}

// The title font whose character cell is the look's height.
const QFont &titleLookFont(int look);

} // namespace zlv
