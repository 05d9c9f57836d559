// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

class QMenu;

namespace zlv {

struct DayPlan;

// "Задания…": every homework from today on, to tick, open and remove.
class HomeworkListCommand final : public ServiceCommand
{
public:
    explicit HomeworkListCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void HomeworkListClick();

private:
    CommandContext m_context;
};

// "Домашнее задание…" in the menu of a lesson's cell on the day shown.
void fillHomeworkMenu(QMenu *menu, const CommandContext &context, const DayPlan &plan, int row);

} // namespace zlv
