// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/homework/homeworkdialogs.h"

#include "ui/common/controlkit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Provides two modal dialogs that leave storing to their callers: one edits the homework of a
// lesson and returns the answer, the other lists homework and acts through the functions in its
// question. The list dialog keeps m_shown and the rows of m_list in the same order, so a row
// number is an index into both. After a tick, an opening or a removal it rebuilds both from the
// list function, so it shows what is stored and not what was clicked.
QString placeText(const LessonPlace &place)
{
    return place.date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(place.row);
}

} // namespace

HomeworkDialog::HomeworkDialog(const HomeworkQuestion &question, QWidget *parent)
    : QDialog(parent)
    , m_question(question)
    , m_place(question.place)
{
    setObjectName(u"HomeworkDialog"_s);
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(question.text, this);
    m_text->setObjectName(u"Text"_s);
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the text.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(360, 120);
    m_text->setAccessibleName(u"Текст задания"_s);
    layout->addWidget(m_text);
    m_done = new QCheckBox(u"&Выполнено"_s, this);
    m_done->setObjectName(u"Done"_s);
    m_done->setChecked(question.done);
    layout->addWidget(m_done);
    auto *row = new QHBoxLayout;
    m_next = new QPushButton(u"На &следующее занятие"_s, this);
    m_next->setObjectName(u"NextLesson"_s);
    // toNextLesson calls this function without a test, and an empty std::function throws when
    // called.
    m_next->setEnabled(bool(question.next));
    row->addWidget(m_next);
    m_noNext = new QLabel(this);
    m_noNext->setObjectName(u"NoNextLesson"_s);
    row->addWidget(m_noNext, 1);
    layout->addLayout(row);
    connect(m_next, &QPushButton::clicked, this, &HomeworkDialog::toNextLesson);
    QDialogButtonBox *buttons = makeOkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showPlace();
}

// The title is where the dialog names the lesson, as in "Домашнее задание: Физика, 12.03.2027,
// пара 2", so this must follow each change of m_place.
void HomeworkDialog::showPlace()
{
    setWindowTitle(u"Домашнее задание: "_s + m_question.lesson.trimmed() + u", "_s + placeText(m_place));
}

// Starts from m_place, so two presses go two lessons on. With no further lesson the place stays as
// it is and the label says so; a later move clears the label. Nothing is stored here, so
// cancelling the dialog drops the move.
void HomeworkDialog::toNextLesson()
{
    const std::optional<LessonPlace> next = m_question.next(m_place);
    if (!next) {
        m_noNext->setText(u"Следующего такого занятия нет."_s);
        return;
    }
    m_place = *next;
    m_noNext->clear();
    showPlace();
}

// The text is returned as typed; editHomework trims it to decide whether any homework is left.
HomeworkAnswer HomeworkDialog::answer() const
{
    return {m_place, m_text->toPlainText(), m_done->isChecked()};
}

std::optional<HomeworkAnswer> askHomework(QWidget *parent, const HomeworkQuestion &question)
{
    HomeworkDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

HomeworkListDialog::HomeworkListDialog(const HomeworkListQuestion &question, QWidget *parent)
    : QDialog(parent)
    , m_question(question)
{
    setObjectName(u"HomeworkListDialog"_s);
    setWindowTitle(u"Задания"_s);
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"Search"_s);
    m_search->setPlaceholderText(u"Поиск"_s);
    m_search->setAccessibleName(u"Поиск по заданиям"_s);
    m_search->setClearButtonEnabled(true);
    filters->addWidget(m_search, 1);
    m_withDone = new QCheckBox(u"Показывать &выполненные"_s, this);
    m_withDone->setObjectName(u"WithDone"_s);
    filters->addWidget(m_withDone);
    layout->addLayout(filters);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"Homework"_s);
    m_list->setMinimumSize(520, 240);
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    m_open = new QPushButton(u"&Открыть…"_s, this);
    m_open->setObjectName(u"Open"_s);
    m_remove = new QPushButton(u"&Удалить"_s, this);
    m_remove->setObjectName(u"Remove"_s);
    auto *close = new QPushButton(u"&Закрыть"_s, this);
    close->setObjectName(u"Close"_s);
    buttons->addWidget(m_open);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &HomeworkListDialog::refresh);
    connect(m_withDone, &QCheckBox::toggled, this, &HomeworkListDialog::refresh);
    // The row is -1 when no entry is current, and then there is nothing to open or remove.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_open->setEnabled(row >= 0);
        m_remove->setEnabled(row >= 0);
    });
    // QListWidget sends itemChanged for any change of an item, so the box is first compared with
    // the state in m_shown. The refresh after a tick puts the box back if the change was not
    // stored. It also deletes the items, so neither item nor row may be used after it.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row < 0 || row >= m_shown.size())
            return;
        const bool done = item->checkState() == Qt::Checked;
        if (done != m_shown[row].task.done) {
            m_question.tick(m_shown[row], done);
            refresh();
        }
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (const ListedHomework *homework = chosen()) {
            m_question.open(*homework);
            refresh();
        }
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (const ListedHomework *homework = chosen()) {
            m_question.remove(*homework);
            refresh();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

// simplified() turns line breaks and runs of spaces into single spaces, so a text on two lines,
// "упр. 5" and "упр. 9", takes one row as "упр. 5 упр. 9". The search looks through this same
// string, so it also finds a subject or "выполнено".
QString HomeworkListDialog::entryText(const ListedHomework &homework)
{
    return homework.where + u", "_s + homework.task.subject.trimmed() + u": "_s
        + homework.task.text.simplified() + (homework.task.done ? u" (выполнено)"_s : QString());
}

// The pointer leads into m_shown and is valid only until the next refresh(), so callers act on it
// first and refresh afterwards. It is null when no row is current.
const ListedHomework *HomeworkListDialog::chosen() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < m_shown.size() ? &m_shown[row] : nullptr;
}

void HomeworkListDialog::refresh()
{
    const QString search = m_search->text().trimmed();
    m_shown.clear();
    for (const ListedHomework &homework : m_question.list(m_withDone->isChecked()))
        if (search.isEmpty() || entryText(homework).contains(search, Qt::CaseInsensitive))
            m_shown.append(homework);
    // Setting the check states below would otherwise send itemChanged while the rows are still
    // being built, and its handler would run on a half-filled list.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const ListedHomework &homework : std::as_const(m_shown)) {
        auto *item = new QListWidgetItem(entryText(homework), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item has a check box only once a check state is set, so undone homework needs one
        // too.
        item->setCheckState(homework.task.done ? Qt::Checked : Qt::Unchecked);
    }
    // The blocker also holds back currentRowChanged, which normally switches these buttons, and
    // the refilled list has no current row.
    m_open->setEnabled(false);
    m_remove->setEnabled(false);
}

// How the dialog was closed does not matter: ticks, edits and removals have already gone through
// the question's functions, so there is nothing to confirm or undo.
std::optional<Shown> showHomeworkList(QWidget *parent, const HomeworkListQuestion &question)
{
    HomeworkListDialog dialog(question, parent);
    dialog.exec();
    return Shown {};
}

} // namespace zlv
