// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace zlv {

namespace ics {
struct Request;
struct Result;
} // namespace ics

// The calendar file's writer, ics::write: in the program through the
// calendar module, opened at the first export.
class CalendarFiles
{
public:
    virtual ~CalendarFiles() = default;
    // Throws UserError, also when there is no writer to be had.
    virtual ics::Result write(const QString &path, const ics::Request &request) = 0;
};

class Dialogs;
class Notifier;
class SettingsLocation;
class TimeSource;

// The outside world as the windows see it: the real one in the program,
// scripted stand-ins in the tests. The objects outlive every window.
struct Services
{
    const TimeSource *time = nullptr;
    const SettingsLocation *settings = nullptr;
    Dialogs *dialogs = nullptr;
    Notifier *notifier = nullptr; // none: the tray icon's balloon alone
    CalendarFiles *calendars = nullptr;
};

} // namespace zlv
