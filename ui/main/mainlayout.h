#pragma once

// Tables of the main window shared by its layout and its handlers.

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

// The status bar's panels, left to right.
enum StatusPanel : int { ComputerPanel, ScheduleFilePanel, PointerPanel };

} // namespace zlv
