// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lessonlength/lessonlengthcommand.h"

#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/lessonlength/lessonlengthdialog.h"

namespace zlv {

// The click handler captures this, so the command must outlive the menu item it adds.
void LessonLengthCommand::addTo(QMenu *menu)
{
    addCommandItem(
        m_context, menu, u"LessonLengthItem", u"&Длительность занятия…", [this] { LessonLengthClick(); });
}

// Asks for a new length, starting from the stored one; cancelling returns before anything is
// written or signalled.
void LessonLengthCommand::LessonLengthClick()
{
    const ProgramSettings settings(*m_context.services.settings);
    const std::optional<int> minutes
        = m_context.services.dialogs->ask(m_context.window, LessonLengthQuestion {settings.lessonLength()});
    if (!minutes)
        return;
    settings.setLessonLength(*minutes);
    // Comes after the write, so a listener that reads the setting gets the new length.
    emit m_context.events->lessonLengthChanged();
}

} // namespace zlv
