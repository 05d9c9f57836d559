// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page for the command line's --pdf, on Qt's GUI library alone.

#include "app/modules.h"
#include "print/timetableprint.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT const zlv::print::Printing *zlvPrinting()
{
    static_assert(std::is_same_v<decltype(&zlvPrinting), zlv::PrintingEntry>);
    return &zlv::print::guiPrinting();
}
