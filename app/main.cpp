// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modules.h"
#include "cli/commandline.h"

#include <cstdio>

namespace {

// What a module's entry hands out, or nullptr with the reason in error.
template<const char *Module, const char *Entry, typename Handed> Handed opened(QString *error)
{
    const auto entry = reinterpret_cast<Handed (*)()>(zlv::moduleEntry(Module, Entry, error));
    return entry ? entry() : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // With arguments of its own the program answers on the command line and
    // builds no window; only --pdf opens the printing module, --ics and the
    // import the calendar module, the import of an address and --sync the
    // network module.
    if (zlv::cli::wanted(arguments))
        return zlv::cli::exec(argc, argv,
            {&opened<zlv::PrintModule, zlv::PrintEntry, const zlv::print::Printing *>,
                &opened<zlv::NetworkModule, zlv::NetworkEntry, zlv::import::FeedReaderFunction>,
                &opened<zlv::NetworkModule, zlv::SyncEntry, zlv::caldav::SyncRunner>,
                &opened<zlv::CalendarModule, zlv::CalendarWriterEntry, zlv::ics::CalendarWriter>,
                &opened<zlv::CalendarModule, zlv::CalendarImporterEntry, zlv::import::CalendarImporter>});

    QString error;
    const auto window
        = reinterpret_cast<zlv::WindowMain>(zlv::moduleEntry(zlv::WindowModule, zlv::WindowEntry, &error));
    if (!window) {
        std::fprintf(stderr, "zelovarika: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return window(argc, argv);
}
