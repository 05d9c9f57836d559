// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/term.h"
#include "ui/common/exportrange.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace zlv {

// "Экспорт в календарь…": the dialog's first values, the week type rule its
// list of weeks follows, and the check of the range.
struct ExportQuestion
{
    ExportRequest initial;
    WeekAnchor anchor;
    RangeCheck rangeProblem;

    using Answer = ExportRequest;
};

// The export dialog: the request, or nothing when the student cancels.
std::optional<ExportRequest> askExport(QWidget *parent, const ExportQuestion &question);

// "Экспорт в календарь": the range of dates, the lesson length and the
// reminder, with the weeks of the range and their types to compare with the
// faculty's calendar. OK stays disabled while the range check names a problem.
class ExportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportDialog)

public:
    explicit ExportDialog(const ExportQuestion &question, QWidget *parent = nullptr);

    ExportRequest request() const;

private:
    void rangeChanged();

    WeekAnchor m_anchor;
    RangeCheck m_rangeProblem;

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QSpinBox *m_length = nullptr;
    QComboBox *m_reminder = nullptr;
    QListWidget *m_weeks = nullptr;
    QLabel *m_problem = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace zlv
