// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"
#include "storage/programsettings.h"
#include "ui/common/services.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zlv {

class PanelStatusBar;
struct Schedule;
namespace print {
struct Page;
}

// What the commands need of the main window.
struct ServiceContext
{
    std::function<QString()> scheduleFile; // the schedule file in use
    PanelStatusBar *status = nullptr; // says where an export went
    // Shows the editor holding an imported timetable, unsaved, its Save
    // offering offeredPath.
    std::function<void(const ScheduleValues &values, const QString &offeredPath)> holdInEditor;
};

// "Сервис": the commands added to the original program, built into the menu
// they are given. What changes the main window's view is told by a signal.
class ServiceCommands final : public QObject
{
    Q_OBJECT

public:
    ServiceCommands(const Services &services, QWidget *window, QMenu *service, const ServiceContext &context);

    // The marks of "Напоминать о занятиях" follow the stored choice.
    void setReminderMarks(int minutes);

    // Event handlers; they throw on failure and run through connectHandler.
    void ExportCalendarClick(); // "Экспорт в календарь…"
    void PrintClick(); // "Печать…": the print preview
    void SavePdfClick(); // "Сохранить в PDF…"
    void WeekTypeClick(); // "Чётность недель…"
    void RemindClick(int minutes); // "Напоминать о занятиях": off, 5, 10, 15 minutes
    void LessonLengthClick(); // "Длительность занятия…"
    void TermReplacementsClick(); // "Переносы и праздники…"
    void TermDatesClick(); // "Семестр…"
    void FollowTermClick(); // "Учитывать переносы и праздники"
    void AutostartClick(); // "Запускать при входе в систему": the session's autostart entry
    void ImportCalendarClick(); // "Импорт из календаря…": the editor opens on the timetable read
    void SyncCalendarClick(); // "Синхронизация с календарём…"

signals:
    // The week type rule changed: Today works the week out again.
    void weekRuleChanged();
    void lessonLengthChanged();
    void reminderChanged();
    // The term, its replacements or whether they count changed: Today again.
    void termChanged();

private:
    QAction *addCommand(
        QMenu *menu, const char16_t *name, const char16_t *text, void (ServiceCommands::*handler)());
    Schedule currentSchedule() const;
    print::Page printedPage() const;

    Services m_services;
    QWidget *m_window;
    ServiceContext m_context;
    std::array<QAction *, ProgramSettings::ReminderChoices.size()> m_remindItems {};
    int m_markedRemind = 0;
    QAction *m_followTerm = nullptr;
    QAction *m_autostartItem = nullptr;
};

} // namespace zlv
