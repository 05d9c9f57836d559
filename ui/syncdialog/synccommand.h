// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Синхронизация с календарём…": the term's lessons onto a CalDAV calendar.
class SyncCommand final : public ServiceCommand
{
public:
    explicit SyncCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void SyncCalendarClick();

private:
    CommandContext m_context;
};

} // namespace zlv
