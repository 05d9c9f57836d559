// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Чётность недель…": the week the student names and its type, or the
// built-in rule.
class WeekTypeCommand final : public ServiceCommand
{
public:
    explicit WeekTypeCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void WeekTypeClick();

private:
    CommandContext m_context;
};

} // namespace zlv
