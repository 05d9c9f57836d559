// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

namespace print {
struct Page;
}

// "Печать…" and "Сохранить в PDF…": both weeks on one sheet.
class PrintCommands final : public ServiceCommand
{
public:
    explicit PrintCommands(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void PrintClick(); // the print preview
    void SavePdfClick();

private:
    // The sheet of what the schedule file holds now.
    print::Page printedPage() const;

    CommandContext m_context;
};

} // namespace zlv
