// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zlv {

// "Чётность недель…", opened on the stored choice; today places the list and
// the first date. The answer is the choice to keep: an anchor not set is the
// built-in rule.
struct WeekTypeQuestion
{
    WeekAnchor current;
    QDate today;

    using Answer = WeekAnchor;
};

std::optional<WeekAnchor> askWeekType(QWidget *parent, const WeekTypeQuestion &question);

// "Чётность недель": the built-in rule, or a week the student names with its
// type. The ten weeks from the current one are listed under the choice being
// made, so that the student compares them with the faculty's calendar before
// pressing OK. The dialog only edits; the caller keeps what OK chose.
class ParityDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParityDialog)

public:
    static constexpr int ListedWeeks = 10;

    // Opens on the stored choice; "today" places the list and the first date.
    ParityDialog(const WeekAnchor &current, const QDate &today, QWidget *parent = nullptr);

    // The choice being made: an anchor not set is the built-in rule.
    WeekAnchor choice() const;

private:
    void choiceChanged();

    QDate m_currentMonday;

    QRadioButton *m_builtIn = nullptr;
    QRadioButton *m_counted = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_parity = nullptr;
    QPushButton *m_swap = nullptr;
    QListWidget *m_weeks = nullptr;
};

} // namespace zlv
