// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/programsettings.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

namespace zlv {

// What "Переносы и праздники" opens on: the entries of "zam" as stored,
// today, and the term the holidays are offered for. The answer is the
// entries to keep, in order.
struct ReplacementsQuestion
{
    QList<StoredReplacement> stored;
    QDate today;
    TermDates term;

    using Answer = QList<StoredReplacement>;
};

std::optional<QList<StoredReplacement>> askReplacements(
    QWidget *parent, const ReplacementsQuestion &question);

// "Переносы и праздники": the entries of "zam" as they are stored, newest
// last, to add, change and remove, with the fixed holidays of a chosen term
// added in one go. The dialog only edits; the caller writes what OK leaves.
class ReplacementsEditor final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReplacementsEditor)

public:
    static constexpr int Capacity = ProgramSettings::ReplacementCapacity;

    // The stored entries (empty ones are left out), today for the date field,
    // and the term the holidays are offered for (the current half-year when
    // it is not set).
    ReplacementsEditor(const QList<StoredReplacement> &stored, const QDate &today, const TermDates &term,
        QWidget *parent = nullptr);

    // The entries as they stand, in order; unreadable ones that were kept come
    // back as they were read.
    const QList<StoredReplacement> &entries() const { return m_entries; }

    // "04.11.2027 → выходной", "01.11.2027 → понедельник, знаменатель".
    static QString entryText(const StoredReplacement &entry);

private:
    Replacement edited() const;
    // Puts a replacement at the end, in place of an entry of the same date;
    // false when the table is full.
    bool put(const Replacement &replacement, int replacing = -1);
    void addClick();
    void changeClick();
    void removeClick();
    void addHolidaysClick();
    void refreshList(int selected);
    void selectionChanged();
    void dayChanged();

    QList<StoredReplacement> m_entries;

    QListWidget *m_list = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_parity = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_remove = nullptr;
    QDateEdit *m_holidaysFrom = nullptr;
    QDateEdit *m_holidaysTo = nullptr;
    QPushButton *m_addHolidays = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace zlv
