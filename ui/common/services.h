// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zlv {

class Dialogs;
class Notifier;
class SettingsLocation;
class TimeSource;
class TimetableDocument;

// The outside world as the windows see it: the real one in the program,
// scripted stand-ins in the tests. The objects outlive every window.
struct Services
{
    const TimeSource *time = nullptr;
    const SettingsLocation *settings = nullptr;
    Dialogs *dialogs = nullptr;
    Notifier *notifier = nullptr; // none: the tray icon's balloon alone
    // The timetable in use, one for the whole run.
    TimetableDocument *timetable = nullptr;
};

} // namespace zlv
