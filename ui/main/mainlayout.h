#pragma once

// Tables of the main window shared by its layout and its handlers.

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
