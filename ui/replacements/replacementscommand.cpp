// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/replacements/replacementscommand.h"

#include "domain/timesource.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/replacements/replacementseditor.h"

namespace zlv {

void ReplacementsCommand::addTo(QMenu *menu)
{
    addCommandItem(
        m_context, menu, u"TermReplacements", u"Переносы и пра&здники…", [this] { TermReplacementsClick(); });
}

void ReplacementsCommand::TermReplacementsClick()
{
    const Services &services = m_context.services;
    const ProgramSettings settings(*services.settings);
    const std::optional<QList<StoredReplacement>> kept = services.dialogs->ask(m_context.window,
        ReplacementsQuestion {
            settings.storedReplacements(), services.time->now().date(), settings.termDates()});
    // Only an empty optional stops here. An empty list is an answer too, and writing it clears the
    // stored replacements.
    if (!kept)
        return;
    settings.writeReplacements(*kept);
    // Sent after the write, so that a listener reading the settings finds the new list. It is sent
    // even when the answer equals what was stored.
    emit m_context.events->termChanged();
}

} // namespace zlv
