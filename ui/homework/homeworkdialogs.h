// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/homework.h"
#include "ui/common/dialogs.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zlv {

// "Домашнее задание…" of a lesson: its text, whether it is done, and the
// lesson it is for, which "На следующее занятие" moves on to the next one.
struct HomeworkAnswer
{
    LessonPlace place;
    QString text; // empty: no homework
    bool done = false;
};
struct HomeworkQuestion
{
    QString lesson; // "Физика"
    LessonPlace place;
    QString text;
    bool done = false;
    // The next lesson of the same subject and kind after a place; nothing when there is none.
    std::function<std::optional<LessonPlace>(const LessonPlace &)> next;

    using Answer = HomeworkAnswer;
};
std::optional<HomeworkAnswer> askHomework(QWidget *parent, const HomeworkQuestion &question);

// "Задания…": every homework from today on, by date, with its lesson; the
// dialog ticks, opens and removes them through these, each of which shows
// its own failure.
struct HomeworkListQuestion
{
    std::function<QList<ListedHomework>(bool withDone)> list;
    std::function<void(const ListedHomework &, bool done)> tick;
    std::function<void(const ListedHomework &)> open;
    std::function<void(const ListedHomework &)> remove;

    using Answer = Shown;
};
std::optional<Shown> showHomeworkList(QWidget *parent, const HomeworkListQuestion &question);

class HomeworkDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkDialog)

public:
    explicit HomeworkDialog(const HomeworkQuestion &question, QWidget *parent = nullptr);
    HomeworkAnswer answer() const;
    // "На следующее занятие".
    void toNextLesson();

private:
    void showPlace();

    HomeworkQuestion m_question;
    LessonPlace m_place;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_done = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_noNext = nullptr;
};

class HomeworkListDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkListDialog)

public:
    explicit HomeworkListDialog(const HomeworkListQuestion &question, QWidget *parent = nullptr);
    // "12.03.2027, пара 2, Физика: упр. 5–9".
    static QString entryText(const ListedHomework &homework);
    void refresh();

private:
    const ListedHomework *chosen() const;

    HomeworkListQuestion m_question;
    QList<ListedHomework> m_shown;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_withDone = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace zlv
