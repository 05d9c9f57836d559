// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Экспорт в календарь…": the term's lessons into a calendar file.
class ExportCommand final : public ServiceCommand
{
public:
    explicit ExportCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void ExportCalendarClick(); // throws on failure, as every handler

private:
    CommandContext m_context;
};

} // namespace zlv
