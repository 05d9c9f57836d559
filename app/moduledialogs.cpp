// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/moduledialogs.h"

#include "app/modules.h"
#include "storage/fileerror.h"

namespace zlv {

DialogModules dialogModules()
{
    return {[](QString *error) -> std::unique_ptr<ServerDialogs> {
                const auto entry = reinterpret_cast<ServerDialogsFactory>(
                    moduleEntry(NetworkWindowsModule, ServerDialogsEntry, error));
                return std::unique_ptr<ServerDialogs>(entry ? entry() : nullptr);
            },
        [](QString *error) {
            return reinterpret_cast<PrintPreview>(moduleEntry(PreviewModule, PreviewEntry, error));
        }};
}

ics::Result ModuleCalendarFiles::write(const QString &path, const ics::Request &request)
{
    if (!m_write) {
        QString error;
        const auto entry = reinterpret_cast<CalendarWriterEntryFunction>(
            moduleEntry(CalendarModule, CalendarWriterEntry, &error));
        if (!entry)
            throw UserError(error);
        m_write = entry();
    }
    return m_write(path, request);
}

} // namespace zlv
