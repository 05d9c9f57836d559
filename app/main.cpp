// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modules.h"
#include "cli/commandline.h"

#include <cstdio>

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
            {&zlv::handedBy<zlv::PrintModule, zlv::PrintEntry, const zlv::print::Printing *>,
                &zlv::handedBy<zlv::NetworkModule, zlv::NetworkEntry, zlv::import::FeedReaderFunction>,
                &zlv::handedBy<zlv::NetworkModule, zlv::SyncEntry, zlv::caldav::SyncRunner>,
                &zlv::handedBy<zlv::CalendarModule, zlv::CalendarWriterEntry, zlv::ics::CalendarWriter>,
                &zlv::handedBy<zlv::CalendarModule, zlv::CalendarImporterEntry,
                    zlv::import::CalendarImporter>});

    QString error;
    const auto window
        = reinterpret_cast<zlv::WindowMain>(zlv::moduleEntry(zlv::WindowModule, zlv::WindowEntry, &error));
    if (!window) {
        std::fprintf(stderr, "zelovarika: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return window(argc, argv);
}
