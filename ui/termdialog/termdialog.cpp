// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/termdialog/termdialog.h"

#include "domain/studycalendar.h"
#include "ui/common/controlkit.h"
#include "ui/common/datefield.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Edits the first and last day of a term, or switches the term off, in a modal dialog. The
// checkbox and both date fields all feed choiceChanged, which enables the fields, sets the problem
// text and gates OK, so an accepted choice has passed its checks. choice() turns the widgets back
// into TermDates, and askTermDates wraps the whole exchange without storing anything.
TermDialog::TermDialog(const TermDates &current, const QDate &today, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TermDialog"_s);
    setWindowTitle(u"Семестр"_s);

    // With no term stored, the fields get a half-year worked out from today as a suggestion. The
    // box stays unticked, so pressing OK at once still returns no term.
    const TermDates offered = current.isSet() ? current : halfYearOf(today);
    m_set = new QCheckBox(u"&Даты семестра заданы"_s, this);
    m_set->setObjectName(u"TermSet"_s);
    m_set->setChecked(current.isSet());
    m_first = createDateField(u"TermStart"_s, offered.first, this);
    m_last = createDateField(u"TermEnd"_s, offered.last, this);
    auto *note = new QLabel(u"Вне семестра программа показывает «Каникулы» и не напоминает о занятиях; "
                            u"выгрузка в календарь без дат берёт семестр."_s,
        this);
    note->setWordWrap(true);
    m_problem = new QLabel(this);
    m_problem->setObjectName(u"TermProblem"_s);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *form = new QFormLayout;
    form->addRow(u"&Первый день:"_s, m_first);
    form->addRow(u"П&оследний день:"_s, m_last);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_set);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_set, &QCheckBox::toggled, this, &TermDialog::choiceChanged);
    connect(m_first, &QDateEdit::dateChanged, this, &TermDialog::choiceChanged);
    connect(m_last, &QDateEdit::dateChanged, this, &TermDialog::choiceChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The initial values were set before the signals were connected, so this call gives the fields
    // and OK their first state.
    choiceChanged();
}

TermDates TermDialog::choice() const
{
    return m_set->isChecked() ? TermDates {m_first->date(), m_last->date()} : TermDates {};
}

// An unticked box leaves the problem empty, so OK stays available whatever the disabled fields
// hold.
void TermDialog::choiceChanged()
{
    m_first->setEnabled(m_set->isChecked());
    m_last->setEnabled(m_set->isChecked());
    QString problem;
    if (m_set->isChecked()) {
        // Equal dates pass as a one-day term. Both ends count, hence the + 1 below: dates 365 days
        // apart make 366 days and just pass.
        if (m_last->date() < m_first->date())
            problem = u"Последний день раньше первого."_s;
        else if (m_first->date().daysTo(m_last->date()) + 1 > MaxTermDays)
            problem = u"Семестр длиннее %1 дней."_s.arg(MaxTermDays);
    }
    m_problem->setText(problem);
    m_ok->setEnabled(problem.isEmpty());
}

std::optional<TermDates> askTermDates(QWidget *parent, const TermQuestion &question)
{
    TermDialog dialog(question.current, question.today, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace zlv
