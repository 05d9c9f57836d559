#pragma once

#include "storage/lesson.h"

#include <array>

class QFrame;
class QLabel;
class QWidget;

namespace zlv {

// The grid's columns, left to right.
enum class GridColumn { Number, StartTime, Subject, Kind, Room };
constexpr int GridColumnCount = 5;

// The lesson grid of the main window: a row of five panels per lesson, each
// holding one label. Lessons count from 1.
class LessonGrid final
{
public:
    // Builds the panels and their labels as children of the window's client area.
    explicit LessonGrid(QWidget *client);

    QFrame *panel(int lesson, GridColumn column) const { return m_panels[lesson - 1][int(column)]; }
    QLabel *label(int lesson, GridColumn column) const { return m_labels[lesson - 1][int(column)]; }
    // The panel with the lesson's number, at the row's left.
    QFrame *numberPanel(int lesson) const { return panel(lesson, GridColumn::Number); }

    // The first row is always shown; the rows after count are hidden.
    void showRows(int count);
    void setStartTimes(const ScheduleValues &values);
    // Subject, kind and room of one lesson.
    void setLesson(int lesson, const TPara &para);

private:
    std::array<std::array<QFrame *, GridColumnCount>, LessonCount> m_panels {};
    std::array<std::array<QLabel *, GridColumnCount>, LessonCount> m_labels {};
};

} // namespace zlv
