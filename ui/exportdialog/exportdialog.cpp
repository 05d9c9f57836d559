// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exportdialog/exportdialog.h"

#include "exporters/calendarexport.h"
#include "ui/common/controlkit.h"
#include "ui/common/datefield.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Builds the modal dialog that asks for the dates, lesson length and reminder of an export.
// askExport runs it and turns a cancel into an empty optional. A change of either date goes
// through rangeChanged, which runs the caller's check and sets the message, the OK button and the
// list of weeks from its answer, so the three agree.
QString reminderText(int minutes)
{
    return minutes == 0 ? u"нет"_s : u"за "_s + QString::number(minutes) + u" минут"_s;
}

} // namespace

ExportDialog::ExportDialog(const ExportQuestion &question, QWidget *parent)
    : QDialog(parent)
    , m_anchor(question.anchor)
    , m_rangeProblem(question.rangeProblem)
{
    setObjectName(u"ExportDialog"_s);
    setWindowTitle(u"Экспорт в календарь"_s);
    const ExportRequest &initial = question.initial;

    m_from = createDateField(u"FromDate"_s, initial.from, this);
    m_to = createDateField(u"ToDate"_s, initial.to, this);
    m_length = new QSpinBox(this);
    m_length->setObjectName(u"LengthMinutes"_s);
    // The limits come before the value: a new QSpinBox spans 0 to 99 and would cut a larger length
    // to 99.
    m_length->setRange(ProgramSettings::MinLessonLength, ProgramSettings::MaxLessonLength);
    m_length->setValue(initial.lengthMinutes);
    m_reminder = new QComboBox(this);
    m_reminder->setObjectName(u"Reminder"_s);
    for (const int minutes : ics::ReminderChoices) {
        // The minutes travel as item data, which request() reads back, so the wording is free to
        // change: 10 would show as "за 10 минут" and return 10, while 0 shows as "нет".
        m_reminder->addItem(reminderText(minutes), minutes);
        // The item just added is the last, hence count() - 1. When no choice equals the minutes
        // asked for, the box stays on its first item.
        if (minutes == initial.reminderMinutes)
            m_reminder->setCurrentIndex(m_reminder->count() - 1);
    }
    m_weeks = new QListWidget(this);
    m_weeks->setObjectName(u"WeekList"_s);
    m_problem = new QLabel(this);
    m_problem->setObjectName(u"RangeProblem"_s);
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_buttons = makeOkCancelButtons(this);

    auto *form = new QFormLayout;
    form->addRow(u"&С:"_s, m_from);
    form->addRow(u"&По:"_s, m_to);
    form->addRow(u"&Длительность занятия, минут:"_s, m_length);
    form->addRow(u"&Напоминание до занятия:"_s, m_reminder);
    auto *weeksLabel = new QLabel(u"Н&едели и их тип:"_s, this);
    weeksLabel->setBuddy(m_weeks);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(weeksLabel);
    layout->addWidget(m_weeks);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    connect(m_from, &QDateEdit::dateChanged, this, &ExportDialog::rangeChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &ExportDialog::rangeChanged);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes last because it uses the label, the buttons and the list. The first dates were set
    // before the signals were connected, so nothing has judged them yet.
    rangeChanged();
}

ExportRequest ExportDialog::request() const
{
    return {m_from->date(), m_to->date(), m_length->value(), m_reminder->currentData().toInt()};
}

void ExportDialog::rangeChanged()
{
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // An empty text stands for a usable range, and a question without a check gives the same.
    const QString problem = m_rangeProblem ? m_rangeProblem(from, to) : QString();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());

    // Only a range that can be exported is listed, so a mistyped year never
    // fills the list with centuries of weeks.
    m_weeks->clear();
    // The order is tested apart from the check, which may be absent, so weeksOfRange is not called
    // with a start after the end.
    if (problem.isEmpty() && from <= to)
        m_weeks->addItems(ics::weeksOfRange(from, to, m_anchor));
}

std::optional<ExportRequest> askExport(QWidget *parent, const ExportQuestion &question)
{
    ExportDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

} // namespace zlv
