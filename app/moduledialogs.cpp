// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/moduledialogs.h"

#include "app/modules.h"
#include "model/usererror.h"

namespace zlv {

// Ties the windows to their modules, with each entry looked up inside the call that needs it and
// failures reported as text, which the export turns into a UserError.
DialogModules dialogModules()
{
    return {[](QString *error) {
                return std::unique_ptr<ServerDialogs>(
                    handedBy<NetworkWindowsModule, ServerDialogsEntry, ServerDialogs *>(error));
            },
        [](QString *error) {
            // This entry is the dialog function itself, so its address is cast, not called.
            return reinterpret_cast<PrintPreview>(moduleEntry(PreviewModule, PreviewEntry, error));
        }};
}

ics::Result ModuleCalendarFiles::write(const QString &path, const ics::Request &request)
{
    if (!m_write) {
        QString error;
        m_write = handedBy<CalendarModule, CalendarWriterEntry, ics::CalendarWriter>(&error);
        if (!m_write)
            throw UserError(error);
    }
    return m_write(path, request);
}

} // namespace zlv
