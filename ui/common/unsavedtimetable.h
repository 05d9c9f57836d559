// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"
#include "model/schedule.h"
#include "ui/common/dialogs.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace zlv {

// A window that can be handed a timetable to hold unsaved, such as one read
// from a calendar: nothing is written until the student saves it. Typed
// work is never dropped without a word: before the window or the program
// closes the student is asked, and when the session ends it goes to the
// recovery file beside the schedule file.
class UnsavedTimetable
{
public:
    virtual ~UnsavedTimetable() = default;
    // Fills the fields with values and extras; a save first offers offeredPath.
    virtual void holdUnsaved(
        const ScheduleValues &values, const TimetableExtras &extras, const QString &offeredPath)
        = 0;
    // Whether the fields hold what was never saved.
    virtual bool hasUnsavedChanges() const = 0;
    // Asks whether to save what is unsaved; false when the student keeps the
    // window open ("Отмена", or no file chosen). Throws UserError when the
    // save fails. asker is what the question belongs to.
    virtual bool settleUnsaved(QWidget *asker) = 0;
    // The session is ending: what is unsaved goes to the recovery file
    // without a question. Throws UserError.
    virtual void keepForRecovery() = 0;
};

// "Сохранить изменения в расписании?": "Сохранить", "Не сохранять" or
// "Отмена" (no answer).
enum class UnsavedChoice { Save, Discard };
struct UnsavedChangesQuestion
{
    using Answer = UnsavedChoice;
};

// An imported timetable saved to a file of its own: whether the main window
// opens it now.
struct OpenSavedQuestion
{
    QString path;

    using Answer = Shown;
};

// A recovery file from a session that ended with work unsaved: "Открыть в
// редакторе" or "Удалить"; no answer leaves it for the next start.
enum class RecoveryChoice { Open, Remove };
struct RecoveryQuestion
{
    QString path;
    QDateTime saved;

    using Answer = RecoveryChoice;
};

// The recovery file of a schedule file: "zlv-несохранённое.zlv" beside "zlv.zlv".
QString recoveryFileOf(const QString &scheduleFile);

// The message boxes of the three questions.
std::optional<UnsavedChoice> askUnsavedChanges(QWidget *parent, const UnsavedChangesQuestion &question);
std::optional<Shown> askOpenSaved(QWidget *parent, const OpenSavedQuestion &question);
std::optional<RecoveryChoice> askRecovery(QWidget *parent, const RecoveryQuestion &question);

} // namespace zlv
