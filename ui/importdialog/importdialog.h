// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "importer/calendarimport.h"
#include "ui/common/dialogs.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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
class ImportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportDialog)

public:
    // The range is the term when it counts, else the calendar's first year.
    ImportDialog(const ImportQuestion &question, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ImportDialog() override;

    // The timetable read last; nothing until a read succeeded.
    const std::optional<import::Result> &imported() const { return m_result; }

    // "Прочитать": reads the file, or starts fetching the address.
    void read();

private:
    void browse();
    void calendarArrived(const QByteArray &text, const QString &error);
    void showText(const QString &text, bool reading);

    import::Request m_question;
    Dialogs &m_dialogs;
    import::FeedFetch *m_fetch = nullptr;
    std::optional<import::Result> m_result;

    QLineEdit *m_source = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_read = nullptr;
    QPlainTextEdit *m_summary = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace zlv
