// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Импорт из календаря…": the timetable read is saved beside the schedule
// file in use, and may become the program's.
class ImportCommand final : public ServiceCommand
{
public:
    explicit ImportCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void ImportCalendarClick();

private:
    CommandContext m_context;
};

} // namespace zlv
