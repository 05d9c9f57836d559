// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Переносы и праздники…": the days off and the days that follow another
// day's plan, kept in "zam".
class ReplacementsCommand final : public ServiceCommand
{
public:
    explicit ReplacementsCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void TermReplacementsClick();

private:
    CommandContext m_context;
};

} // namespace zlv
