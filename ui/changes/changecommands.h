// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

class QMenu;

namespace zlv {

struct DayPlan;

// "Изменения расписания…": every change for a date, newest last, to take back.
class ChangesCommand final : public ServiceCommand
{
public:
    explicit ChangesCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void ChangesClick();

private:
    CommandContext m_context;
};

// The menu of a lesson's cell on the day shown: cancel it, another room, move
// it, a lesson added to an empty row, or back as in the timetable. Each
// handler runs through the standard error box.
void fillLessonMenu(QMenu *menu, const CommandContext &context, const DayPlan &plan, int row);

} // namespace zlv
