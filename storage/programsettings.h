#pragma once

#include <QDate>
#include <QString>

namespace zlv {

class SettingsLocation;

// The week that the student named and its type; when it is not set, the
// built-in parity rule applies.
struct WeekAnchor
{
    QDate monday; // the Monday of the named week
    int parity = 0; // 1 numerator, 2 denominator

    bool isSet() const { return monday.isValid() && (parity == 1 || parity == 2); }
};

// Every key the program keeps in "zlv1.ini", declared once. The path is asked
// for anew by every read and write, and nothing is cached: each call opens
// the file and lets go of it.
class ProgramSettings
{
public:
    explicit ProgramSettings(const SettingsLocation &location)
        : m_location(location)
    { }

    // "options": what the specified windows keep.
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
    void writeReplacement(int entry, const QString &dateText, int dayCode, int parityCode) const;

    // "extras": the additions to the specified program, each written only
    // when the user changes it.
    static constexpr int DefaultLessonLength = 90;
    static constexpr int MinLessonLength = 10;
    static constexpr int MaxLessonLength = 240;
    int lessonLength() const; // "length" in minutes; missing, bad or out of range: 90
    void setLessonLength(int minutes) const;

    int reminderMinutes() const; // "remind": 0 off, 5, 10 or 15; anything else: 0
    void setReminderMinutes(int minutes) const;

    // "anchor" (YYYY-MM-DD) and "anchorparity" (1 or 2); a value that is no
    // date or no type gives an anchor that is not set.
    WeekAnchor weekAnchor() const;
    // An anchor that is not set stores an empty "anchor": the built-in rule.
    void setWeekAnchor(const WeekAnchor &anchor) const;

private:
    QString path() const;

    const SettingsLocation &m_location;
};

} // namespace zlv
