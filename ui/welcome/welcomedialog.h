// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QLabel;
class QRadioButton;

namespace zlv {

// What the student does after the welcome.
enum class WelcomeNext { Editor, Import, Later };

// The week named with its type, the term when it was given, and what comes next.
struct WelcomeAnswer
{
    WeekAnchor week;
    TermDates term;
    WelcomeNext next = WelcomeNext::Later;
};

// The welcome of a first start, on today's date.
struct WelcomeQuestion
{
    QDate today;

    using Answer = WelcomeAnswer;
};

std::optional<WelcomeAnswer> askWelcome(QWidget *parent, const WelcomeQuestion &question);

// One short window at a first start: which type this week is (every second
// week has the same from then on, as "Чётность недель…" sets it), the
// term's dates if the student knows them, and then the editor, the import
// from the university's calendar or nothing yet. Closing it sets nothing.
class WelcomeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeDialog)

public:
    WelcomeDialog(const QDate &today, QWidget *parent = nullptr);

    WelcomeAnswer answer() const { return m_answer; }

    // The week asked about: this one, the coming one on a Sunday, as the
    // main window plans it.
    static QDate askedMonday(const QDate &today);

private:
    void finish(WelcomeNext next);
    void chooseTerm();

    QDate m_today;
    QDate m_monday;
    WelcomeAnswer m_answer;
    QRadioButton *m_numerator = nullptr;
    QLabel *m_term = nullptr;
};

} // namespace zlv
