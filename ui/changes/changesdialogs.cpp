// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/changes/changesdialogs.h"

#include "domain/dayplan.h"
#include "ui/common/controlkit.h"
#include "ui/common/datefield.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// A small dialog of fields in a form, OK and Cancel under them.
class FormDialog final : public QDialog
{
public:
    FormDialog(QWidget *parent, const QString &name, const QString &title, const QString &about)
        : QDialog(parent)
    {
        setObjectName(name);
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        if (!about.isEmpty()) {
            auto *label = new QLabel(about, this);
            label->setObjectName(u"About"_s);
            label->setWordWrap(true);
            layout->addWidget(label);
        }
        // The form goes in empty and ahead of the buttons, so rows added later still appear above
        // them.
        m_form = new QFormLayout;
        layout->addLayout(m_form);
        QDialogButtonBox *buttons = makeOkCancelButtons(this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // Returns the field with its own type, so a caller can create, add and keep it in one
    // expression. The form already belongs to the dialog's layout, so addRow makes the dialog the
    // field's parent, and the field is deleted with it.
    template<typename Field> Field *add(const QString &label, const QString &name, Field *field)
    {
        field->setObjectName(name);
        m_form->addRow(label, field);
        return field;
    }

private:
    QFormLayout *m_form = nullptr;
};

QLineEdit *lineEdit(const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setMinimumWidth(240);
    return edit;
}

// Blank text counts as no answer: "  " gives nullopt, while " 12:00 " gives "12:00".
std::optional<QString> given(const QLineEdit *edit)
{
    return edit->text().trimmed().isEmpty() ? std::nullopt : std::optional(edit->text().trimmed());
}

} // namespace

// OK with a blank field counts as Cancel, so a returned room is never empty.
std::optional<QString> askRoom(QWidget *parent, const RoomQuestion &question)
{
    FormDialog dialog(parent, u"RoomDialog"_s, u"Другая аудитория на эту дату"_s, question.lesson);
    QLineEdit *room = dialog.add(u"&Аудитория:"_s, u"Room"_s, lineEdit(question.room.trimmed()));
    room->selectAll();
    if (dialog.exec() != QDialog::Accepted || room->text().trimmed().isEmpty())
        return std::nullopt;
    return room->text().trimmed();
}

// Runs the same dialog again until it is cancelled or the answer can be used, so what was typed
// survives a rejected try. question.row counts from 1 and must lie within 1..LessonCount.
std::optional<MoveAnswer> askMove(QWidget *parent, const MoveQuestion &question)
{
    FormDialog dialog(parent, u"MoveDialog"_s, u"Перенести занятие"_s, question.lesson);
    QDateEdit *date = dialog.add(u"&Дата:"_s, u"Date"_s, createDateField(u"Date"_s, question.date, &dialog));
    auto *row = dialog.add(u"&Пара:"_s, u"Row"_s, new QComboBox);
    // Rows count from 1 but startTimes from 0: row 2 shows startTimes[1]. The row number is kept
    // as the item's data, so reading the answer needs no shift.
    for (int number = 1; number <= LessonCount; ++number)
        row->addItem(u"%1 (%2)"_s.arg(number).arg(question.startTimes[number - 1].trimmed()), number);
    row->setCurrentIndex(question.row - 1);
    auto *start = dialog.add(u"&Начало:"_s, u"Start"_s, lineEdit(QString()));
    start->setPlaceholderText(u"как у пары, или своё, например 12:00"_s);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        MoveAnswer answer {date->date(), row->currentData().toInt(), given(start)};
        const bool samePlace = answer.date == question.date && answer.row == question.row;
        // A typed start has to parse as lesson times; otherwise the dialog reopens with the cursor
        // in that field.
        if (answer.start && !parseLessonTimes(*answer.start))
            start->setFocus();
        else if (samePlace && !answer.start)
            date->setFocus();
        else
            return answer;
    }
}

// Only the subject is required; OK with a blank one counts as Cancel.
std::optional<LessonFields> askExtraLesson(QWidget *parent, const ExtraLessonQuestion &question)
{
    FormDialog dialog(parent, u"ExtraLessonDialog"_s, u"Добавить занятие на эту дату"_s, question.place);
    QLineEdit *subject = dialog.add(u"&Предмет:"_s, u"Subject"_s, lineEdit(QString()));
    auto *kind = dialog.add(u"&Вид:"_s, u"Kind"_s, new QComboBox);
    kind->setEditable(true);
    kind->addItems({u"-"_s, u"лекция"_s, u"упр"_s, u"лаба"_s});
    QLineEdit *room = dialog.add(u"&Аудитория:"_s, u"Room"_s, lineEdit(QString()));
    QLineEdit *teacher = dialog.add(u"П&реподаватель:"_s, u"Teacher"_s, lineEdit(QString()));
    if (dialog.exec() != QDialog::Accepted || subject->text().trimmed().isEmpty())
        return std::nullopt;
    // The values follow the order subject, kind, room, start, teacher. A blank room becomes "-", a
    // blank teacher stays without a value, and the start is never asked for here. The kind is
    // passed on as shown, untrimmed.
    return LessonFields {given(subject), kind->currentText(),
        room->text().trimmed().isEmpty() ? u"-"_s : room->text().trimmed(), std::nullopt, given(teacher)};
}

ChangesDialog::ChangesDialog(const QList<ListedChange> &changes, QWidget *parent)
    : QDialog(parent)
    , m_changes(changes)
{
    setObjectName(u"ChangesDialog"_s);
    setWindowTitle(u"Изменения расписания"_s);
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"Changes"_s);
    m_list->setMinimumSize(520, 240);
    // Row i of the list shows m_changes[i]. removeChosen finds changes by row number, so the two
    // must keep the same order and length.
    for (const ListedChange &change : m_changes)
        m_list->addItem(entryText(change));
    layout->addWidget(m_list);
    if (m_changes.isEmpty()) {
        auto *none = new QLabel(
            u"Изменений нет: их делают из меню пары в главном окне (правая кнопка мыши)."_s, this);
        none->setObjectName(u"NoChanges"_s);
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    m_remove = new QPushButton(u"&Удалить"_s, this);
    m_remove->setObjectName(u"Remove"_s);
    m_remove->setEnabled(false);
    layout->addWidget(m_remove, 0, Qt::AlignLeft);
    // The row is -1 when nothing is current, for example once the last entry is gone, and the
    // button is then disabled again.
    connect(
        m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_remove->setEnabled(row >= 0); });
    connect(m_remove, &QPushButton::clicked, this, &ChangesDialog::removeChosen);
    QDialogButtonBox *buttons = makeOkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString ChangesDialog::entryText(const ListedChange &change)
{
    // The lesson and the text go in through one arg call, so a "%4" typed in a lesson's name is
    // not taken for a placeholder.
    return u"%1, пара %2, %3: %4"_s.arg(change.change.date.toString(u"dd.MM.yyyy"_s))
        .arg(change.change.row)
        .arg(change.lesson.trimmed(), change.text);
}

// Only marks the change: the entry leaves the list and its id joins m_removed. The timetable is
// touched by the caller after OK, so Cancel drops the marks.
void ChangesDialog::removeChosen()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // A move goes whole: its other half leaves the list with it.
    const LessonChange gone = m_changes.takeAt(row).change;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    m_removed << gone.id;
    // Going from the end keeps the indexes still to be visited valid after a removal. With ids 5,
    // 7 and 9, where 7 has move 9, removing 7 leaves 5 and 9; then 9 goes too, and only 7 is in
    // m_removed. A move of 0 matches nothing.
    for (qsizetype i = m_changes.size() - 1; i >= 0; --i)
        if (gone.move != 0 && m_changes[i].change.id == gone.move) {
            m_changes.removeAt(i);
            delete m_list->takeItem(int(i));
        }
}

// OK with nothing removed gives an empty list, which differs from the nullopt of Cancel.
std::optional<QList<qint64>> askChanges(QWidget *parent, const ChangesQuestion &question)
{
    ChangesDialog dialog(question.changes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.removed();
}

} // namespace zlv
