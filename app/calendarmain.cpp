// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar file for the command line's --ics and --import, on the
// calendar library.

#include "app/modules.h"
#include "exporters/calendarexport.h"
#include "importer/calendarimport.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT zlv::ics::CalendarWriter zlvCalendarWriter()
{
    static_assert(std::is_same_v<decltype(&zlvCalendarWriter), zlv::CalendarWriterEntryFunction>);
    return &zlv::ics::write;
}

extern "C" Q_DECL_EXPORT zlv::import::CalendarImporter zlvCalendarImporter()
{
    static_assert(std::is_same_v<decltype(&zlvCalendarImporter), zlv::CalendarImporterEntryFunction>);
    return &zlv::import::importCalendar;
}
