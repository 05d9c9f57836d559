// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/schedule.h"
#include "model/term.h"
#include "storage/settingsfile.h"

#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zlv {

class SettingsLocation;

// Every key the program keeps in "zlv1.ini", declared once. The reads of
// one object answer from one read of the file, made at its first read; so
// each action (a handler, a tick, a command) makes one and uses it
// throughout, and what another program changes counts from the next action.
// A write asks for the path anew and edits the file as it is then; the next
// read reads the file again.
class ProgramSettings
{
public:
    explicit ProgramSettings(const SettingsLocation &location)
        : m_location(location)
    { }

    // "options": what the original windows keep.
    QString scheduleFileName() const; // "Fname", default "zlv.zlv"
    // Stores the full path as "fname". Throws UserError when the settings
    // file cannot hold it (characters outside code page 1251, a line break);
    // a path with blanks or quotes at an end is stored quoted so that it
    // reads back whole.
    void setScheduleFileName(const QString &path) const;
    int lessonsPerDay() const; // "par", default 6, any stored number
    void setLessonsPerDay(int count) const;

    // "zam": one replacement entry, its three keys written in order; a failed
    // write throws and leaves the later keys unwritten.
    static constexpr int ReplacementCapacity = 30;
    void writeReplacement(int entry, const Replacement &replacement) const;
    // A readable entry as writeReplacement writes it; an unreadable one with
    // its texts written back as they were read.
    void writeStoredReplacement(int entry, const StoredReplacement &stored) const;
    // All 30 entries: those given as entries 1, 2, ..., the rest as the
    // empty entry; a failed write throws and leaves the later keys unwritten.
    void writeReplacements(const QList<StoredReplacement> &entries) const;
    // All 30 entries in the order of their numbers, the file read once.
    QList<StoredReplacement> storedReplacements() const;
    // A replacement's date as it is written, the Russian short form
    // "04.11.2027" whatever the system's locale.
    static QString replacementDateText(const QDate &date);
    // That form, and YYYY-MM-DD; no date for anything else.
    static QDate readReplacementDate(const QString &text);

    // "extras": the additions to the original program, each written only
    // when the user changes it.
    static constexpr int DefaultLessonLength = DefaultLessonMinutes;
    static constexpr int MinLessonLength = MinLessonMinutes;
    static constexpr int MaxLessonLength = MaxLessonMinutes;
    int lessonLength() const; // "length" in minutes; missing, bad or out of range: 90
    void setLessonLength(int minutes) const;

    // "remind": one of zlv::ReminderChoices (model/schedule.h), the same as
    // the export's; anything else: 0.
    int reminderMinutes() const;
    void setReminderMinutes(int minutes) const;

    // "recent1" .. "recent5": the schedule files last opened, newest first,
    // by their full paths ("Недавние расписания"). A path the settings file
    // cannot hold is left out.
    static constexpr int RecentCount = 5;
    QStringList recentScheduleFiles() const;
    void setRecentScheduleFiles(const QStringList &paths) const;

    // A window the student made larger: "mainwidth" and "mainheight" for the
    // main window, "editorwidth" and "editorheight" for the editor, in
    // pixels. Missing or bad: an invalid size, the window's own.
    enum class SizedWindow { Main, Editor };
    QSize windowSize(SizedWindow window) const;
    void setWindowSize(SizedWindow window, const QSize &size) const;

    // "anchor" (YYYY-MM-DD) and "anchorparity" (1 or 2); a value that is no
    // date or no type gives an anchor that is not set.
    WeekAnchor weekAnchor() const;
    // An anchor that is not set stores an empty "anchor": the built-in rule.
    void setWeekAnchor(const WeekAnchor &anchor) const;

    // "termstart" and "termend" (YYYY-MM-DD); dates that are missing, no
    // dates or in the wrong order give a term that is not set.
    TermDates termDates() const;
    // A term that is not set stores empty dates: no term.
    void setTermDates(const TermDates &term) const;

    // "realterm": whether the replacements and the term count, 1 unless
    // stored as 0 ("Учитывать переносы и праздники").
    bool followsTerm() const;
    void setFollowsTerm(bool follows) const;

    // The calendar server that the sync writes to: "caldavserver", the
    // address the student typed; "caldavuser"; "caldavcalendar", the
    // calendar collection chosen there; "caldavca", a file of certificate
    // authorities trusted for it besides the system's; "caldavtasks", the
    // task list that takes the homework where the calendar takes no tasks.
    // Empty when not set; the password is never kept here, and an address is
    // written without the user name and password typed into it. A value the
    // settings file cannot hold throws UserError.
    struct CalendarServer
    {
        QString server;
        QString user;
        QString calendar;
        QString caFile = {};
        QString taskList = {};
    };
    CalendarServer calendarServer() const;
    void setCalendarServer(const CalendarServer &server) const;

private:
    QString path() const;
    void writeReplacementTexts(int entry, const std::array<QString, 3> &texts) const;
    const SettingsFile &file() const;

    const SettingsLocation &m_location;
    mutable std::optional<SettingsFile> m_file;
};

// Everything that the settings file keeps about the term, read once.
StudyCalendar readStudyCalendar(const ProgramSettings &settings);

} // namespace zlv
