// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/dayplan.h"

#include <QString>

#include <array>

class QFrame;
class QLabel;
class QWidget;

namespace zlv {

// The grid's columns, left to right.
enum class GridColumn { Number, StartTime, Subject, Kind, Room };
inline constexpr int GridColumnCount = 5;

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

    // A window made larger than its layout: the subject and room columns
    // that much wider, each row that much higher (0, 0, 0: as laid out).
    void setExtent(int subjectWider, int roomWider, int rowHigher);
    // Where the rows end, below the last one.
    int bottom() const;

    // The first row is always shown; the rows after count are hidden.
    void showRows(int count);
    void setStartTimes(const std::array<QString, LessonCount> &texts);
    // Subject, kind and room of the plan's rows; rows it lacks are left as they are.
    void show(const DayPlan &plan);
    // The start time texts of lessons 1 to 6, as shown.
    std::array<QString, LessonCount> startTimes() const;

    // The lesson in progress: its number panel in the highlight colours of
    // the system; 0 marks none.
    void markInProgress(int lesson);
    int markedInProgress() const { return m_inProgress; }

private:
    static QString describe(int lesson, int column);
    static void setCell(QLabel *label, const QString &text);

    std::array<std::array<QFrame *, GridColumnCount>, LessonCount> m_panels {};
    std::array<std::array<QLabel *, GridColumnCount>, LessonCount> m_labels {};
    int m_rowHigher = 0;
    int m_inProgress = 0;
};

} // namespace zlv
