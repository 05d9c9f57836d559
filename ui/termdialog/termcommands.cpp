// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/termdialog/termcommands.h"

#include "domain/timesource.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/termdialog/termdialog.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Runs two menu commands that change the stored term settings. Each click reads ProgramSettings
// afresh from the shared services, writes the new value and only then emits termChanged, so a
// listener that re-reads the settings finds the new state. The dates command goes through a dialog
// and may end without a write; the other flips a stored flag at once.
void TermDatesCommand::addTo(QMenu *menu)
{
    addCommandItem(m_context, menu, u"TermDates", u"Се&местр…", [this] { TermDatesClick(); });
}

void TermDatesCommand::TermDatesClick()
{
    const Services &services = m_context.services;
    const ProgramSettings settings(*services.settings);
    const TermDates stored = settings.termDates();
    const std::optional<TermDates> chosen
        = services.dialogs->ask(m_context.window, TermQuestion {stored, services.time->now().date()});
    if (!chosen)
        return;
    // Two unset terms are equal whatever their dates hold, and dates are compared only when both
    // are set, so OK without a change neither writes nor emits.
    const bool same = chosen->isSet() == stored.isSet()
        && (!stored.isSet() || (chosen->first == stored.first && chosen->last == stored.last));
    if (same)
        return;
    settings.setTermDates(*chosen);
    emit m_context.events->termChanged();
}

void FollowTermCommand::addTo(QMenu *menu)
{
    m_item = menu->addAction(u"&Учитывать переносы и праздники"_s);
    m_item->setObjectName(u"FollowTerm"_s);
    m_item->setCheckable(true);
    m_item->setChecked(true);
    connectHandler(m_context.services, m_context.window, m_item, &QAction::triggered, [this] {
        // The menu ticks the item by itself; the stored choice alone decides the mark.
        m_item->setChecked(!m_item->isChecked());
        FollowTermClick();
    });
    // Re-reads the flag each time the menu opens, so the checked state set above is only a
    // starting value.
    connectHandler(m_context.services, m_context.window, menu, &QMenu::aboutToShow,
        [this] { m_item->setChecked(ProgramSettings(*m_context.services.settings).followsTerm()); });
}

void FollowTermCommand::FollowTermClick()
{
    const ProgramSettings settings(*m_context.services.settings);
    const bool follows = !settings.followsTerm();
    settings.setFollowsTerm(follows);
    m_item->setChecked(follows);
    emit m_context.events->termChanged();
}

} // namespace zlv
