// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"
#include "exporters/syncjob.h"
#include "importer/calendarimport.h"
#include "importer/calendarsource.h"

#include <QStringList>

namespace zlv {
class SettingsLocation;
class TimeSource;
namespace print {
struct Printing;
}
} // namespace zlv

namespace zlv::cli {

class Output;

// The windows' own option: start in the notification area with no window
// shown, as the session's autostart entry starts the program.
inline constexpr char16_t MinimizedOption[] = u"minimized";

// The program's arguments as main() is given them, its own name first.
QStringList argumentsOf(int argc, char **argv);

// True when the arguments, once Qt's own window-system ones ("-style",
// "-session" and the like) and the windows' own are set aside, ask for the
// command line.
bool wanted(const QStringList &arguments);

// What the command line needs beyond Qt Core, Qt SQL and the calendar
// library: the printed page (on Qt's GUI library), the fetch of an address
// and the sync (on Qt Network). The window program gives all three; the
// command `zelovarika` none, since it hands those commands to the window
// program.
struct Capabilities
{
    const print::Printing *printing = nullptr;
    import::FeedReaderFunction fetchFeed = nullptr;
    caldav::SyncRunner sync = nullptr;
};

// Whether the arguments ask for more than Capabilities {}: the windows
// (no command of the command line), --pdf, --sync, or --import of an address.
bool needsWindowProgram(const QStringList &arguments);

// Runs the command line as the program: a Qt Core application, or for the
// PDF, which needs fonts, the GUI application that the printing table
// makes; never a window, never a display. Gives the exit code.
int exec(int &argc, char **argv, const Capabilities &capabilities);

struct Environment
{
    const TimeSource &time;
    const SettingsLocation &settings; // read, never written
    Output &output;
    const print::Printing *printing = nullptr; // none: --pdf fails
    import::FeedReader fetchFeed = {}; // none: an address cannot be fetched
    std::function<caldav::SyncOutcome(const caldav::SyncJob &)> syncCalendar = {}; // none: --sync fails
};

// Parses arguments (the program's name first) and runs the one command they
// name. Gives the exit code.
int run(const QStringList &arguments, const Environment &environment);

} // namespace zlv::cli
