// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowcommands.h"

#include "caldav/syncnow.h"
#include "importer/feedsource.h"
#include "print/timetableprint.h"

namespace zlv {

// Hands the command line direct addresses of the printing, fetch and sync functions, with no
// module lookup.
cli::Capabilities windowProgramCapabilities()
{
    return {&print::guiPrinting(), &import::fetchFeed, &caldav::syncNow};
}

} // namespace zlv
