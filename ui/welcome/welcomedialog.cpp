// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/welcome/welcomedialog.h"

#include "domain/weekparity.h"
#include "ui/termdialog/termdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Asks in one modal window which of two alternating types a week has, optionally the term's dates,
// and what to do next. The constructor fixes today and the Monday asked about; chooseTerm may set
// the term in m_answer repeatedly, and the three buttons go through finish, which adds the week
// and the next step before accepting. askWelcome then returns the answer, or nullopt if the window
// was closed, which also drops a term already chosen.
QString shortDate(const QDate &date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

} // namespace

// Only Sunday steps a day forward first: Sunday the 7th gives Monday the 8th, while Saturday the
// 6th still gives Monday the 1st.
QDate WelcomeDialog::askedMonday(const QDate &today)
{
    return mondayOf(today.dayOfWeek() == Qt::Sunday ? today.addDays(1) : today);
}

WelcomeDialog::WelcomeDialog(const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_today(today)
    , m_monday(askedMonday(today))
{
    setObjectName(u"WelcomeDialog"_s);
    setWindowTitle(u"Добро пожаловать"_s);

    auto *intro = new QLabel(u"Программа показывает расписание на две недели — числитель и знаменатель. "
                             u"Чтобы каждая неделя была показана верно, скажите, какая идёт сейчас."_s,
        this);
    intro->setWordWrap(true);

    // Adding 5 days ends the range on Saturday: Monday the 1st is shown up to the 6th.
    auto *week = new QGroupBox(
        u"Какая неделя с %1 по %2?"_s.arg(shortDate(m_monday), shortDate(m_monday.addDays(5))), this);
    week->setObjectName(u"WelcomeWeek"_s);
    // Both radio buttons share the group box as parent, so Qt keeps them exclusive and finish need
    // only look at m_numerator.
    m_numerator = new QRadioButton(u"&Числитель"_s, week);
    m_numerator->setObjectName(u"WelcomeNumerator"_s);
    auto *denominator = new QRadioButton(u"&Знаменатель"_s, week);
    denominator->setObjectName(u"WelcomeDenominator"_s);
    // Offered as the built-in rule has it, so that a hurried "Позже" keeps
    // this week's type; from then on every second week has it.
    (parityOn(m_monday, WeekAnchor {}) == 1 ? m_numerator : denominator)->setChecked(true);
    auto *weekNote
        = new QLabel(u"Дальше недели чередуются. Изменить: «Сервис» → «Чётность недель…»."_s, week);
    weekNote->setWordWrap(true);
    auto *weekLayout = new QVBoxLayout(week);
    auto *radios = new QHBoxLayout;
    radios->addWidget(m_numerator);
    radios->addWidget(denominator);
    radios->addStretch();
    weekLayout->addLayout(radios);
    weekLayout->addWidget(weekNote);

    auto *termBox = new QGroupBox(u"Семестр (можно задать позже)"_s, this);
    m_term = new QLabel(u"Даты семестра не заданы."_s, termBox);
    m_term->setObjectName(u"WelcomeTerm"_s);
    auto *termButton = new QPushButton(u"Се&местр…"_s, termBox);
    termButton->setObjectName(u"WelcomeTermButton"_s);
    auto *termLayout = new QHBoxLayout(termBox);
    termLayout->addWidget(m_term, 1);
    termLayout->addWidget(termButton);

    auto *next = new QLabel(u"Расписание пока пустое: введите его в редакторе или прочитайте из календаря "
                            u"университета."_s,
        this);
    next->setWordWrap(true);

    // The three buttons share AcceptRole, so the box's accepted signal could not tell them apart.
    // It is left unconnected, and each button's own click names the next step.
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *editor = buttons->addButton(u"Открыть &редактор"_s, QDialogButtonBox::AcceptRole);
    editor->setObjectName(u"WelcomeEditor"_s);
    QPushButton *import = buttons->addButton(u"&Импорт из календаря…"_s, QDialogButtonBox::AcceptRole);
    import->setObjectName(u"WelcomeImport"_s);
    QPushButton *later = buttons->addButton(u"&Позже"_s, QDialogButtonBox::AcceptRole);
    later->setObjectName(u"WelcomeLater"_s);
    editor->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(week);
    layout->addWidget(termBox);
    layout->addWidget(next);
    layout->addWidget(buttons);

    connect(termButton, &QPushButton::clicked, this, &WelcomeDialog::chooseTerm);
    connect(editor, &QPushButton::clicked, this, [this] { finish(WelcomeNext::Editor); });
    connect(import, &QPushButton::clicked, this, [this] { finish(WelcomeNext::Import); });
    connect(later, &QPushButton::clicked, this, [this] { finish(WelcomeNext::Later); });
}

void WelcomeDialog::chooseTerm()
{
    // Opens on the term picked earlier in this window, so a second visit goes on from the first.
    // Cancelling keeps that term; accepting with no term clears it and restores the label's first
    // text.
    if (const std::optional<TermDates> chosen = askTermDates(this, {m_answer.term, m_today})) {
        m_answer.term = *chosen;
        m_term->setText(chosen->isSet()
                ? u"С %1 по %2."_s.arg(shortDate(chosen->first), shortDate(chosen->last))
                : u"Даты семестра не заданы."_s);
    }
}

void WelcomeDialog::finish(WelcomeNext next)
{
    // Type 1 belongs to m_numerator and 2 to the other button, matching the constructor's test of
    // parityOn against 1. The answer is completed before accept(), because askWelcome reads it
    // once exec() has ended.
    m_answer.week = {m_monday, m_numerator->isChecked() ? 1 : 2};
    m_answer.next = next;
    accept();
}

std::optional<WelcomeAnswer> askWelcome(QWidget *parent, const WelcomeQuestion &question)
{
    WelcomeDialog dialog(question.today, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

} // namespace zlv
