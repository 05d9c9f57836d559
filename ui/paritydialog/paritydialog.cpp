// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paritydialog/paritydialog.h"

#include "domain/weekparity.h"
#include "ui/common/controlkit.h"
#include "ui/common/datefield.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// The fields and the checked button get their starting values before any signal is connected, so
// none of this setup reaches choiceChanged(). The single call at the end then sets the enabled
// state and fills the list from finished fields. Connected earlier, choiceChanged() would run
// while later widgets are still null pointers.
ParityDialog::ParityDialog(const WeekAnchor &current, const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_currentMonday(mondayOf(today))
{
    setObjectName(u"ParityDialog"_s);
    setWindowTitle(u"Чётность недель"_s);

    m_builtIn = new QRadioButton(u"По &встроенному правилу"_s, this);
    m_builtIn->setObjectName(u"BuiltInRule"_s);
    m_counted = new QRadioButton(u"От в&ыбранной недели"_s, this);
    m_counted->setObjectName(u"CountedRule"_s);

    // Without a stored week the fields offer the current week with the type
    // the built-in rule gives it, so that choosing the counted rule alone
    // changes nothing about this week.
    const QDate monday = current.isSet() ? current.monday : m_currentMonday;
    const int parity = current.isSet() ? current.parity : parityOn(m_currentMonday, WeekAnchor {});
    m_date = createDateField(u"AnchorDate"_s, monday, this);
    auto *dateLabel = new QLabel(u"&Неделя, в которую входит"_s, this);
    dateLabel->setBuddy(m_date);
    m_parity = new QComboBox(this);
    m_parity->setObjectName(u"AnchorParity"_s);
    for (int p = 1; p <= 2; ++p)
        m_parity->addItem(QString::fromUtf16(parityWord(p)), p);
    // The rows are added in the order 1, 2, so a row is its parity less one: parity 2 selects row
    // 1.
    m_parity->setCurrentIndex(parity - 1);
    auto *parityLabel = new QLabel(u"&Тип этой недели:"_s, this);
    parityLabel->setBuddy(m_parity);
    m_swap = new QPushButton(u"Поменять &местами"_s, this);
    m_swap->setObjectName(u"SwapParity"_s);

    m_weeks = new QListWidget(this);
    m_weeks->setObjectName(u"WeekList"_s);
    auto *weeksLabel = new QLabel(u"&Десять недель с текущей:"_s, this);
    weeksLabel->setBuddy(m_weeks);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);

    auto *anchorRow = new QGridLayout;
    anchorRow->setContentsMargins(20, 0, 0, 0);
    anchorRow->addWidget(dateLabel, 0, 0);
    anchorRow->addWidget(m_date, 0, 1);
    anchorRow->addWidget(parityLabel, 1, 0);
    anchorRow->addWidget(m_parity, 1, 1);
    anchorRow->addWidget(m_swap, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_builtIn);
    layout->addWidget(m_counted);
    layout->addLayout(anchorRow);
    layout->addWidget(weeksLabel);
    layout->addWidget(m_weeks);
    layout->addWidget(buttons);

    (current.isSet() ? m_counted : m_builtIn)->setChecked(true);

    // Watching one button is enough: radio buttons under one parent exclude each other, so
    // choosing the built-in rule also toggles this one.
    connect(m_counted, &QRadioButton::toggled, this, &ParityDialog::choiceChanged);
    connect(m_date, &QDateEdit::dateChanged, this, &ParityDialog::choiceChanged);
    connect(m_parity, &QComboBox::currentIndexChanged, this, &ParityDialog::choiceChanged);
    // With two rows, 1 minus the index turns 0 into 1 and 1 into 0. The index change itself brings
    // choiceChanged(), so the list follows without a call here.
    connect(m_swap, &QPushButton::clicked, this,
        [this] { m_parity->setCurrentIndex(1 - m_parity->currentIndex()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    choiceChanged();
}

WeekAnchor ParityDialog::choice() const
{
    if (!m_counted->isChecked())
        return {};
    // The date may be any day of the week, a Thursday giving the Monday three days before it. The
    // parity comes from the item's data, 1 or 2, not from its row.
    return {mondayOf(m_date->date()), m_parity->currentData().toInt()};
}

void ParityDialog::choiceChanged()
{
    const bool counted = m_counted->isChecked();
    for (QWidget *field :
        {static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_parity), static_cast<QWidget *>(m_swap)})
        field->setEnabled(counted);

    // The list is built from the same choice() that askWeekType() returns, so it shows the weeks
    // as OK would keep them. It always starts at the current week, even when the anchor lies in
    // another: steps 0 to 9 add 0 to 63 days.
    const WeekAnchor anchor = choice();
    m_weeks->clear();
    for (int week = 0; week < ListedWeeks; ++week)
        m_weeks->addItem(describeWeek(m_currentMonday.addDays(qint64(7) * week), anchor));
}

// An empty optional means the dialog was cancelled; an anchor that is not set is a real answer,
// the built-in rule. Callers must keep the two apart.
std::optional<WeekAnchor> askWeekType(QWidget *parent, const WeekTypeQuestion &question)
{
    ParityDialog dialog(question.current, question.today, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace zlv
