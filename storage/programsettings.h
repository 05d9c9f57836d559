// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/settingsfile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zlv {

class SettingsLocation;

// One date replacement: the date follows the plan of a weekday (1..6) in a
// week parity (1, 2), or is a day off (day code 7). Codes 0 and 0 mark an
// entry never filled, whatever its date.
struct Replacement
{
    static constexpr int DayOff = 7;

    QDate Date {1899, 12, 30};
    quint16 DayCode = 0;
    quint16 ParityCode = 0;

    bool isEmpty() const { return DayCode == 0 && ParityCode == 0; }
    bool isDayOff() const { return DayCode == DayOff; }
    bool operator==(const Replacement &other) const
    {
        return Date == other.Date && DayCode == other.DayCode && ParityCode == other.ParityCode;
    }
};

// An entry of "zam" as it is stored: its three texts, and the replacement
// they name when they read as one. An empty entry is readable.
struct StoredReplacement
{
    int entry = 0; // 1 .. 30
    QString dateText;
    QString dayText;
    QString parityText;
    bool readable = false;
    Replacement replacement;

    bool operator==(const StoredReplacement &other) const
    {
        return entry == other.entry && dateText == other.dateText && dayText == other.dayText
            && parityText == other.parityText && readable == other.readable
            && replacement == other.replacement;
    }
    bool operator!=(const StoredReplacement &other) const { return !(*this == other); }
};

// The first and the last day of the term, both included.
struct TermDates
{
    QDate first;
    QDate last;

    bool isSet() const { return first.isValid() && last.isValid() && first <= last; }
    bool contains(const QDate &date) const { return date >= first && date <= last; }
};

// The week that the student named and its type; when it is not set, the
// built-in parity rule applies.
// The Monday of the week that holds the date; a week is kept by its Monday.
QDate mondayOf(const QDate &date);

struct WeekAnchor
{
    QDate monday; // the Monday of the named week
    int parity = 0; // 1 numerator, 2 denominator

    bool isSet() const { return monday.isValid() && (parity == 1 || parity == 2); }
};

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
    static constexpr int DefaultLessonLength = 90;
    static constexpr int MinLessonLength = 10;
    static constexpr int MaxLessonLength = 240;
    int lessonLength() const; // "length" in minutes; missing, bad or out of range: 90
    void setLessonLength(int minutes) const;

    // The choices of the reminder before a lesson, 0 for none.
    static constexpr std::array<int, 4> ReminderChoices {0, 5, 10, 15};
    int reminderMinutes() const; // "remind": one of ReminderChoices; anything else: 0
    void setReminderMinutes(int minutes) const;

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
    // authorities trusted for it besides the system's. Empty when not set;
    // the password is never kept here, and an address is written without
    // the user name and password typed into it. A value the settings file
    // cannot hold throws UserError.
    struct CalendarServer
    {
        QString server;
        QString user;
        QString calendar;
        QString caFile = {};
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

} // namespace zlv
