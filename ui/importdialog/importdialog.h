// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "importer/calendarimport.h"
#include "ui/common/dialogs.h"
#include "ui/common/services.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
template<typename T> class QFutureWatcher;

namespace zlv {

namespace import {
class FeedFetch;
}

// "Импорт из календаря…": the week rule that sorts the lessons into the two
// weeks, the start times that rows keep when the calendar gives fewer than
// six, and what the dialog's buttons do beyond it, each throwing UserError.
struct ImportQuestion
{
    StudyCalendar calendar;
    std::array<QString, LessonCount> startTimes {};
    // The name "Сохранить…" offers.
    QString offeredPath = {};
    // Writes the timetable read to path: the schedule file and its database.
    std::function<void(const QString &path, const import::Result &imported)> save = {};
    // Makes the schedule file at path the program's, and the window shows it.
    std::function<void(const QString &path)> open = {};
    // Sets the week type the feed implies, and the window follows it.
    std::function<void(const WeekAnchor &weeks)> setWeeks = {};

    using Answer = Shown;
};

// The import dialog; dialogs: those it asks for a file with and shows errors in.
std::optional<Shown> askImport(QWidget *parent, const ImportQuestion &question, Dialogs &dialogs);

// "Импорт из календаря": a calendar file or address is read, its summary
// shown; "Сохранить…" writes the timetable built from it to a file of the
// student's choosing, with its database, and "Открыть это расписание" then
// makes it the program's. Where the feed's weeks alternate otherwise than
// the program's week type, one button sets the week type the feed implies
// and reads the feed again by it.
// The file is read and the timetable built on a worker thread, the address
// fetched in the background, so that the window, the tray and the reminders
// go on meanwhile; a progress bar shows it, and "Отмена" stops it and drops
// whatever it would have brought.
class ImportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportDialog)

public:
    // What builds the timetable; it runs on a worker thread, on its own
    // copy of the request.
    using Importer = std::function<import::Result(const import::Request &request)>;

    // The range is the term when it counts, else the calendar's first year.
    ImportDialog(const ImportQuestion &question, Dialogs &dialogs, QWidget *parent = nullptr,
        Importer importer = import::importCalendar);
    ~ImportDialog() override; // a read still running is dropped, never waited for

    // The timetable read last; nothing until a read succeeded.
    const std::optional<import::Result> &imported() const { return m_result; }

    // "Прочитать": starts reading the file, or fetching the address.
    void read();
    // True from "Прочитать" until the summary or the reason is shown.
    bool isReading() const;
    // "Отмена": stops a read that runs, else closes the dialog.
    void reject() override;

private:
    struct Outcome
    {
        std::optional<import::Result> result;
        QByteArray source; // as read, to be read again by another week type
        QString error;
    };

    void browse();
    void startImport(const QString &path, const QByteArray &text);
    void calendarArrived(const QByteArray &text, const QString &error);
    void importDone(const Outcome &outcome);
    void stopReading();
    void showText(const QString &text, bool reading);
    void dropResult();
    // "Сохранить…", "Открыть это расписание" and the week type's button.
    void save();
    void openSaved();
    void takeFeedWeeks();

    ImportQuestion m_asked;
    import::Request m_question;
    Dialogs &m_dialogs;
    Services m_services; // the dialogs alone, for the error box of the buttons' handlers
    Importer m_importer;
    import::FeedFetch *m_fetch = nullptr;
    QFutureWatcher<Outcome> *m_import = nullptr;
    // Set when the read that the worker serves is stopped: it builds no
    // timetable after reading the file.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::optional<import::Result> m_result;
    QByteArray m_sourceText; // of the result
    QString m_notice; // said above the summary: the week type just set
    QString m_savedPath; // where the result was saved; empty before

    QLineEdit *m_source = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_read = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_summary = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_weeks = nullptr;
};

} // namespace zlv
