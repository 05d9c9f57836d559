// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFunctionPointer>
#include <QString>

#include "caldav/syncnow.h"
#include "exporters/calendarexport.h"
#include "importer/calendarimport.h"
#include "importer/calendarsource.h"

namespace zlv {
namespace print {
struct Printing;
}
class ServerDialogs;

// The parts of the program that need more of Qt than its core, each a shared
// library beside the executable (its file named in app/CMakeLists.txt),
// opened only when it is needed: the command line runs on Qt Core alone.

// The windows, when the program starts without a command of its own.
inline constexpr char WindowModule[] = "zelovarika-window.so";
inline constexpr char WindowEntry[] = "zlvWindowMain";
using WindowMain = int (*)(int &argc, char **argv);

// The printed page, for --pdf.
inline constexpr char PrintModule[] = "zelovarika-print.so";
inline constexpr char PrintEntry[] = "zlvPrinting";
using PrintingEntry = const print::Printing *(*)();

// The calendar file's writer for --ics and reader for --import, on the
// calendar library: the query commands load Qt Core alone.
inline constexpr char CalendarModule[] = "zelovarika-calendar.so";
inline constexpr char CalendarWriterEntry[] = "zlvCalendarWriter";
using CalendarWriterEntryFunction = ics::CalendarWriter (*)();
inline constexpr char CalendarImporterEntry[] = "zlvCalendarImporter";
using CalendarImporterEntryFunction = import::CalendarImporter (*)();

// The fetch of an address for --import and the sync for --sync, on Qt
// Network and the keyring.
inline constexpr char NetworkModule[] = "zelovarika-network.so";
inline constexpr char NetworkEntry[] = "zlvFeedReader";
using FeedReaderEntry = import::FeedReaderFunction (*)();
inline constexpr char SyncEntry[] = "zlvSyncRunner";
using SyncRunnerEntry = caldav::SyncRunner (*)();

// The windows' import and sync, on Qt Network and the keyring: a new
// ServerDialogs (app/moduledialogs.h) for the caller to keep.
inline constexpr char NetworkWindowsModule[] = "zelovarika-network-windows.so";
inline constexpr char ServerDialogsEntry[] = "zlvServerDialogs";
using ServerDialogsFactory = ServerDialogs *(*)();

// The windows' print preview, on Qt PrintSupport: the entry is a
// PrintPreview (app/moduledialogs.h).
inline constexpr char PreviewModule[] = "zelovarika-preview.so";
inline constexpr char PreviewEntry[] = "zlvPrintPreview";

// The entry of the module in the executable's folder, or nullptr with the
// reason, in Russian, in error. The module stays loaded for the whole run.
QFunctionPointer moduleEntry(const char *module, const char *entry, QString *error);

// What the entry of a module that hands something out (its entry's type is
// Handed (*)()) gives, or nullptr with the reason in error.
template<const char *Module, const char *Entry, typename Handed> Handed handedBy(QString *error)
{
    const auto entry = reinterpret_cast<Handed (*)()>(moduleEntry(Module, Entry, error));
    return entry ? entry() : nullptr;
}

} // namespace zlv
