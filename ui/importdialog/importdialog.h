// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "importer/calendarimport.h"
#include "ui/common/dialogs.h"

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
// weeks, and the start times that rows keep when the calendar gives fewer
// than six. The answer is the timetable read; nothing is written.
struct ImportQuestion
{
    StudyCalendar calendar;
    std::array<QString, LessonCount> startTimes {};

    using Answer = ScheduleValues;
};

// The import dialog; files: the dialogs it browses for a file with.
std::optional<ScheduleValues> askImport(QWidget *parent, const ImportQuestion &question, Dialogs &files);

// "Импорт из календаря": a calendar file or address is read, its summary
// shown; OK gives the timetable built from it. Nothing is written here.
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
        QString error;
    };

    void browse();
    void startImport(const QString &path, const QByteArray &text);
    void calendarArrived(const QByteArray &text, const QString &error);
    void importDone(const Outcome &outcome);
    void stopReading();
    void showText(const QString &text, bool reading);

    import::Request m_question;
    Dialogs &m_dialogs;
    Importer m_importer;
    import::FeedFetch *m_fetch = nullptr;
    QFutureWatcher<Outcome> *m_import = nullptr;
    // Set when the read that the worker serves is stopped: it builds no
    // timetable after reading the file.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::optional<import::Result> m_result;

    QLineEdit *m_source = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_read = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_summary = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace zlv
