// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/moduledialogs.h"

#include "app/modules.h"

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

} // namespace zlv
