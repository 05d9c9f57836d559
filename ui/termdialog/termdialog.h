// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zlv {

// "Семестр…", opened on the stored term: the term to keep (not set: no term).
struct TermQuestion
{
    TermDates current;
    QDate today;

    using Answer = TermDates;
};

std::optional<TermDates> askTermDates(QWidget *parent, const TermQuestion &question);

// "Семестр": the first and the last day of the term, or no term. Outside it
// the day views show "Каникулы" and the exports default to it. The dialog
// only edits; the caller keeps what OK chose.
class TermDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TermDialog)

public:
    static constexpr int MaxTermDays = 366;

    TermDialog(const TermDates &current, const QDate &today, QWidget *parent = nullptr);

    // A term not set: no term.
    TermDates choice() const;

private:
    void choiceChanged();

    QCheckBox *m_set = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace zlv
