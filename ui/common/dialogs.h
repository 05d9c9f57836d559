// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/studycalendar.h"
#include "storage/lesson.h"
#include "storage/programsettings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

#include <functional>
#include <memory>
#include <optional>

class QPageLayout;
class QPagedPaintDevice;
class QWidget;

namespace zlv {

namespace ics {
struct Request;
}

// What a file dialog is asked: its title, a filter in the form
// "Name|*.ext", and the file name offered first (a bare name or a full path).
struct FileDialogRequest
{
    QString title;
    QString filter;
    QString initialPath;
};

// What the calendar export is asked for.
struct ExportRequest
{
    QDate from;
    QDate to;
    int lengthMinutes = ProgramSettings::DefaultLessonLength;
    int reminderMinutes = 0; // before each lesson; 0 none
};

// Why a range of dates cannot be exported, or an empty text when it can.
using RangeCheck = std::function<QString(const QDate &from, const QDate &to)>;

// The export dialog's first values, the week type rule its list of weeks
// follows, and the check of the range.
struct ExportQuestion
{
    ExportRequest initial;
    WeekAnchor anchor;
    RangeCheck rangeProblem;
};

// What "Переносы и праздники" opens on: the entries of "zam" as stored,
// today, and the term the holidays are offered for.
struct ReplacementsQuestion
{
    QList<StoredReplacement> stored;
    QDate today;
    TermDates term;
};

// What the calendar import is asked: the week rule that sorts the lessons
// into the two weeks, and the start times that rows keep when the calendar
// gives fewer than six.
struct ImportQuestion
{
    StudyCalendar calendar;
    std::array<QString, LessonCount> startTimes {};
};

// What the sync with a calendar server starts from: the stored server, user
// and calendar, the dates (the term, else the export's), the lesson length
// and reminder; the events of what is chosen, and where the choice is kept.
struct SyncQuestion
{
    ProgramSettings::CalendarServer server;
    ExportRequest initial;
    RangeCheck rangeProblem;
    QString timetableId;
    // What the calendar of the schedule file's events for these dates is
    // made from; throws UserError.
    std::function<ics::Request(const ExportRequest &)> events;
    // Keeps server, user and calendar in the settings; throws UserError.
    std::function<void(const ProgramSettings::CalendarServer &)> remember;
    // The timetable as the student knows it: the name of a calendar made for it.
    QString timetableName = {};
};

// Paints the pages on the printer it is given; it may throw.
using PagePainter = std::function<void(QPagedPaintDevice *printer)>;

// The file dialogs and message boxes of the program; tests answer them
// through scripted stand-ins instead of a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The chosen full path, or an empty text when the user cancels. The typed
    // name need not exist and gets no default extension.
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // Replaces an existing file without asking.
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // A modal box with the error icon and one OK button.
    virtual void showError(QWidget *parent, const QString &caption, const QString &text) = 0;
    // "Длительность занятия…": the minutes chosen, or nothing when cancelled.
    virtual std::optional<int> lessonLength(QWidget *parent, int minutes) = 0;
    // A modal box with the warning icon and one OK button: the command was
    // done, but not all of it.
    virtual void showWarning(QWidget *parent, const QString &caption, const QString &text) = 0;

    // The export dialog: the request, or nothing when the user cancels.
    virtual std::optional<ExportRequest> askExport(QWidget *parent, const ExportQuestion &question) = 0;
    // The week type dialog, opened on the stored choice: the choice to keep
    // (an anchor not set is the built-in rule), or nothing when cancelled.
    virtual std::optional<WeekAnchor> askWeekAnchor(
        QWidget *parent, const WeekAnchor &current, const QDate &today)
        = 0;
    // "Переносы и праздники": the entries to keep in order, or nothing when cancelled.
    virtual std::optional<QList<StoredReplacement>> editReplacements(
        QWidget *parent, const ReplacementsQuestion &question)
        = 0;
    // "Семестр", opened on the stored term: the term to keep (not set: no
    // term), or nothing when cancelled.
    virtual std::optional<TermDates> askTermDates(
        QWidget *parent, const TermDates &current, const QDate &today)
        = 0;
    // The calendar import: the timetable read from the student's calendar, or
    // nothing when the user cancels. Nothing is written.
    virtual std::optional<ScheduleValues> askImport(QWidget *parent, const ImportQuestion &question) = 0;
    // "Синхронизация с календарём": the window stays until the student
    // closes it; what it syncs is told in it.
    virtual void showSync(QWidget *parent, const SyncQuestion &question) = 0;
    // The print preview with its print button, on pages of the given layout.
    // A failure of the painter closes the preview and is thrown from here.
    virtual void showPrintPreview(QWidget *parent, const QPageLayout &page, const PagePainter &paint) = 0;
};

} // namespace zlv
