// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paritydialog/weektypecommand.h"

#include "domain/timesource.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/paritydialog/paritydialog.h"

namespace zlv {
namespace {

// Two anchors that are not set are both the built-in rule.
bool sameRule(const WeekAnchor &a, const WeekAnchor &b)
{
    if (!a.isSet() || !b.isSet())
        return a.isSet() == b.isSet();
    return a.monday == b.monday && a.parity == b.parity;
}

} // namespace

void WeekTypeCommand::addTo(QMenu *menu)
{
    addCommandItem(m_context, menu, u"WeekType", u"&Чётность недель…", [this] { WeekTypeClick(); });
}

void WeekTypeCommand::WeekTypeClick()
{
    const Services &services = m_context.services;
    const ProgramSettings settings(*services.settings);
    const WeekAnchor stored = settings.weekAnchor();
    const std::optional<WeekAnchor> answer
        = services.dialogs->ask(m_context.window, WeekTypeQuestion {stored, services.time->now().date()});
    if (!answer)
        return;
    // The week is kept by its Monday, whichever of its days was named.
    const WeekAnchor chosen
        = answer->isSet() ? WeekAnchor {mondayOf(answer->monday), answer->parity} : WeekAnchor {};
    if (sameRule(chosen, stored))
        return;
    settings.setWeekAnchor(chosen);
    // Today's type is what the day view and every later day button show as
    // this week's word: it is worked out again at once, as at start-up.
    emit m_context.events->weekRuleChanged();
}

} // namespace zlv
