// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/changes.h"
#include "ui/common/dialogs.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class QListWidget;
class QPushButton;

namespace zlv {

// "Другая аудитория на эту дату…": the room of one lesson on one date.
struct RoomQuestion
{
    QString lesson; // "Физика, 12.03.2027, пара 2"
    QString room; // as the timetable has it

    using Answer = QString;
};
std::optional<QString> askRoom(QWidget *parent, const RoomQuestion &question);

// "Перенести…": where one lesson goes, to a row of another date or of the
// same one, or to another start time in its own row.
struct MoveAnswer
{
    QDate date;
    int row = 0;
    std::optional<QString> start; // another start time, in the lesson's own row
};
struct MoveQuestion
{
    QString lesson;
    QDate date;
    int row = 0;
    std::array<QString, LessonCount> startTimes {};

    using Answer = MoveAnswer;
};
std::optional<MoveAnswer> askMove(QWidget *parent, const MoveQuestion &question);

// "Добавить занятие на эту дату…": a lesson of its own in an empty row.
struct ExtraLessonQuestion
{
    QString place; // "12.03.2027, пара 2"

    using Answer = LessonFields;
};
std::optional<LessonFields> askExtraLesson(QWidget *parent, const ExtraLessonQuestion &question);

// "Изменения расписания…": every change, newest last; the answer is the
// changes to take back.
struct ChangesQuestion
{
    QList<ListedChange> changes;

    using Answer = QList<qint64>;
};
std::optional<QList<qint64>> askChanges(QWidget *parent, const ChangesQuestion &question);

// The list of changes, each to be taken back with "Удалить".
class ChangesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangesDialog)

public:
    explicit ChangesDialog(const QList<ListedChange> &changes, QWidget *parent = nullptr);

    // "12.03.2027, пара 2, Физика: Отменено на эту дату".
    static QString entryText(const ListedChange &change);
    // The changes taken back so far.
    const QList<qint64> &removed() const { return m_removed; }

private:
    void removeChosen();

    QList<ListedChange> m_changes;
    QList<qint64> m_removed;
    QListWidget *m_list = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace zlv
