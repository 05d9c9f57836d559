// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

class QAction;

namespace zlv {

// "Семестр…": the first and last day of the term.
class TermDatesCommand final : public ServiceCommand
{
public:
    explicit TermDatesCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void TermDatesClick();

private:
    CommandContext m_context;
};

// "Учитывать переносы и праздники": whether the term and the replacements
// count at all; its mark follows the stored choice.
class FollowTermCommand final : public ServiceCommand
{
public:
    explicit FollowTermCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void FollowTermClick();

private:
    CommandContext m_context;
    QAction *m_item = nullptr;
};

} // namespace zlv
