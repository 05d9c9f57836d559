// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

namespace zlv {

// "Длительность занятия…": how long the lessons without a typed end last.
class LessonLengthCommand final : public ServiceCommand
{
public:
    explicit LessonLengthCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void LessonLengthClick();

private:
    CommandContext m_context;
};

} // namespace zlv
