// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/replacements/replacementseditor.h"

#include "domain/studycalendar.h"
#include "domain/weekparity.h"
#include "model/lesson.h"
#include "ui/common/controlkit.h"
#include "ui/common/datefield.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Edits a working copy of the stored date replacements in a modal dialog and hands it back when OK
// is pressed. Adding, changing and filling in holidays go through put(), which resolves entries of
// the same date and holds the table to its capacity; removing takes a row out directly. After a
// change refreshList() rebuilds the list from m_entries, so a list row is also the index of its
// entry. Choosing a row copies a readable entry into the fields, from which edited() builds the
// next replacement.
const QString FullTable = u"Таблица заполнена: в ней %1 записей. Удалите ненужные, чтобы добавить новые."_s;

} // namespace

// The signals are connected once the fields are filled, so no slot runs on a half-built dialog.
// The closing refreshList(-1) shows the entries with none chosen.
ReplacementsEditor::ReplacementsEditor(
    const QList<StoredReplacement> &stored, const QDate &today, const TermDates &term, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"ReplacementsEditor"_s);
    setWindowTitle(u"Переносы и праздники"_s);
    // The readable flag is tested first: an unreadable entry is kept whatever its replacement
    // holds, and only a readable empty one is dropped.
    for (const StoredReplacement &entry : stored)
        if (!entry.readable || !entry.replacement.isEmpty())
            m_entries.append(entry);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"ReplacementList"_s);
    auto *listLabel = new QLabel(u"&Записи (новые внизу):"_s, this);
    listLabel->setBuddy(m_list);

    m_date = createDateField(u"ReplacementDate"_s, today, this);
    auto *dateLabel = new QLabel(u"&Дата:"_s, this);
    dateLabel->setBuddy(m_date);
    m_day = new QComboBox(this);
    m_day->setObjectName(u"ReplacementDay"_s);
    // Each item carries its day code as data, and later code goes by that data, not by the item's
    // position.
    for (int day = 1; day <= DayCount; ++day)
        m_day->addItem(u"по расписанию: "_s + replacementDayName(day), day);
    m_day->addItem(u"выходной"_s, Replacement::DayOff);
    auto *dayLabel = new QLabel(u"&Идёт:"_s, this);
    dayLabel->setBuddy(m_day);
    m_parity = new QComboBox(this);
    m_parity->setObjectName(u"ReplacementParity"_s);
    for (int p = 1; p <= ParityCount; ++p)
        m_parity->addItem(QString::fromUtf16(parityWord(p)), p);
    auto *parityLabel = new QLabel(u"&Неделя:"_s, this);
    parityLabel->setBuddy(m_parity);

    m_add = new QPushButton(u"Доб&авить"_s, this);
    m_add->setObjectName(u"AddReplacement"_s);
    m_change = new QPushButton(u"&Изменить"_s, this);
    m_change->setObjectName(u"ChangeReplacement"_s);
    m_remove = new QPushButton(u"&Удалить"_s, this);
    m_remove->setObjectName(u"RemoveReplacement"_s);

    const TermDates offered = term.isSet() ? term : halfYearOf(today);
    auto *holidays = new QGroupBox(u"Праздники"_s, this);
    m_holidaysFrom = createDateField(u"HolidaysFrom"_s, offered.first, holidays);
    m_holidaysTo = createDateField(u"HolidaysTo"_s, offered.last, holidays);
    m_addHolidays = new QPushButton(u"Добавить &праздники"_s, holidays);
    m_addHolidays->setObjectName(u"AddHolidays"_s);
    auto *holidaysNote = new QLabel(
        u"Добавляет выходными нерабочие праздники России с постоянной датой (1–8 января, 23 февраля, "
        u"8 марта, 1 и 9 мая, 12 июня, 4 ноября), что приходятся на понедельник — субботу. Дни, "
        u"перенесённые постановлением правительства, впишите сами: дату и день, по расписанию которого "
        u"она идёт, или «выходной»."_s,
        holidays);
    holidaysNote->setObjectName(u"HolidaysNote"_s);
    holidaysNote->setWordWrap(true);
    auto *holidaysRow = new QHBoxLayout;
    holidaysRow->addWidget(new QLabel(u"С"_s, holidays));
    holidaysRow->addWidget(m_holidaysFrom);
    holidaysRow->addWidget(new QLabel(u"по"_s, holidays));
    holidaysRow->addWidget(m_holidaysTo);
    holidaysRow->addWidget(m_addHolidays);
    holidaysRow->addStretch();
    auto *holidaysLayout = new QVBoxLayout(holidays);
    holidaysLayout->addLayout(holidaysRow);
    holidaysLayout->addWidget(holidaysNote);

    m_message = new QLabel(this);
    m_message->setObjectName(u"ReplacementMessage"_s);
    m_message->setWordWrap(true);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);

    auto *fields = new QGridLayout;
    fields->addWidget(dateLabel, 0, 0);
    fields->addWidget(m_date, 0, 1);
    fields->addWidget(dayLabel, 1, 0);
    fields->addWidget(m_day, 1, 1);
    fields->addWidget(parityLabel, 2, 0);
    fields->addWidget(m_parity, 2, 1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_add);
    commands->addWidget(m_change);
    commands->addWidget(m_remove);
    commands->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_list);
    layout->addLayout(fields);
    layout->addLayout(commands);
    layout->addWidget(holidays);
    layout->addWidget(m_message);
    layout->addWidget(buttons);

    connect(m_add, &QPushButton::clicked, this, &ReplacementsEditor::addClick);
    connect(m_change, &QPushButton::clicked, this, &ReplacementsEditor::changeClick);
    connect(m_remove, &QPushButton::clicked, this, &ReplacementsEditor::removeClick);
    connect(m_addHolidays, &QPushButton::clicked, this, &ReplacementsEditor::addHolidaysClick);
    connect(m_list, &QListWidget::currentRowChanged, this, &ReplacementsEditor::selectionChanged);
    connect(m_day, &QComboBox::currentIndexChanged, this, &ReplacementsEditor::dayChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    refreshList(-1);
}

QString ReplacementsEditor::entryText(const StoredReplacement &entry)
{
    // The three texts go into one arg() call, which fills the places in a single pass: a stored
    // text that itself contains "%2" is shown as it is.
    if (!entry.readable)
        return u"не читается: «%1», день «%2», неделя «%3»"_s.arg(
            entry.dateText, entry.dayText, entry.parityText);
    return ProgramSettings::replacementDateText(entry.replacement.Date) + u" → "_s
        + replacementText(entry.replacement);
}

Replacement ReplacementsEditor::edited() const
{
    const auto day = quint16(m_day->currentData().toInt());
    // A day off keeps the week the original dialog would store with it.
    const auto parity = quint16(m_parity->currentData().toInt());
    return {m_date->date(), day, parity};
}

bool ReplacementsEditor::put(const Replacement &replacement, int replacing)
{
    // A date entered twice keeps the later entry, at the end.
    qsizetype same = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].readable && m_entries[i].replacement.Date == replacement.Date)
            same = i;
    // Only a new date makes the table longer. With 30 entries, a date already among them still
    // goes in, because its old entry is removed below; a 31st date is refused before anything
    // changes.
    if (replacing < 0 && same < 0 && m_entries.size() >= Capacity)
        return false;
    StoredReplacement entry;
    entry.readable = true;
    entry.replacement = replacement;
    // The row is overwritten before the other entry of the same date is removed, because the
    // removal shifts later rows. Changing row 4 to the date of row 1 writes row 4, then removes
    // row 1, and the result ends up in row 3.
    if (replacing >= 0) {
        m_entries[replacing] = entry;
        if (same >= 0 && same != replacing)
            m_entries.removeAt(same);
        return true;
    }
    if (same >= 0)
        m_entries.removeAt(same);
    m_entries.append(entry);
    return true;
}

// put() appends, so the added entry is the last row, and that row is chosen. When the table is
// full only the message changes, and the typed fields stay.
void ReplacementsEditor::addClick()
{
    if (!put(edited())) {
        m_message->setText(FullTable.arg(Capacity));
        return;
    }
    m_message->clear();
    refreshList(int(m_entries.size()) - 1);
}

void ReplacementsEditor::changeClick()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const Replacement replacement = edited();
    put(replacement, row);
    m_message->clear();
    // put() may have removed an earlier row, so the changed entry is looked for by its value
    // instead of being expected at the old row.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].readable && m_entries[i].replacement == replacement)
            refreshList(int(i));
}

void ReplacementsEditor::removeClick()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_entries.removeAt(row);
    m_message->clear();
    // The next entry moves up into the removed row and is chosen. Removing row 4 of rows 0 to 4
    // chooses row 3, and removing the only entry gives -1, no choice.
    refreshList(std::min(row, int(m_entries.size()) - 1));
}

void ReplacementsEditor::addHolidaysClick()
{
    const QList<QDate> dates = fixedHolidays({m_holidaysFrom->date(), m_holidaysTo->date()});
    int added = 0;
    int left = 0;
    // The loop goes on after a refusal, since a later date that already has an entry needs no new
    // room. With 29 of 30 places taken and three new dates, one is added and two are left over.
    for (const QDate &date : dates) {
        if (put({date, Replacement::DayOff, 1}))
            ++added;
        else
            ++left;
    }
    QString message = u"Добавлено праздников: %1."_s.arg(added);
    if (left > 0)
        message += u' ' + FullTable.arg(Capacity) + u" Не поместилось: %1."_s.arg(left);
    m_message->setText(message);
    refreshList(int(m_entries.size()) - 1);
}

void ReplacementsEditor::refreshList(int selected)
{
    m_list->clear();
    for (const StoredReplacement &entry : std::as_const(m_entries))
        m_list->addItem(entryText(entry));
    m_list->setCurrentRow(selected);
    // setCurrentRow() emits nothing when the row stays the same, as with -1 on a list just
    // cleared, so the buttons are brought up to date by a direct call.
    selectionChanged();
}

void ReplacementsEditor::selectionChanged()
{
    const int row = m_list->currentRow();
    const bool chosen = row >= 0 && row < m_entries.size();
    m_remove->setEnabled(chosen);
    m_change->setEnabled(chosen);
    // An unreadable row can be removed or overwritten, but it has no values to show, so the fields
    // keep what they held.
    if (!chosen || !m_entries[row].readable)
        return;
    // The chosen entry in the fields, to change it.
    const Replacement &replacement = m_entries[row].replacement;
    m_date->setDate(replacement.Date);
    m_day->setCurrentIndex(m_day->findData(replacement.DayCode));
    // A parity below 1 has no item in the box, so the box keeps its last choice.
    if (replacement.ParityCode >= 1)
        m_parity->setCurrentIndex(m_parity->findData(replacement.ParityCode));
}

void ReplacementsEditor::dayChanged()
{
    // The box is disabled but not cleared: its value still goes into a day off and is there again
    // when a weekday is chosen.
    m_parity->setEnabled(m_day->currentData().toInt() != Replacement::DayOff);
}

std::optional<QList<StoredReplacement>> askReplacements(QWidget *parent, const ReplacementsQuestion &question)
{
    ReplacementsEditor dialog(question.stored, question.today, question.term, parent);
    // Cancelling gives nullopt, which the caller can tell from an empty list accepted with OK.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The entries are copied into the result before the dialog that owns them is destroyed.
    return dialog.entries();
}

} // namespace zlv
