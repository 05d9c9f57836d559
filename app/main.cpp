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
    // builds no window; only --pdf opens the printing module, and only the
    // import of an address and --sync the network module.
    if (zlv::cli::wanted(arguments))
        return zlv::cli::exec(argc, argv,
            {[](QString *error) -> const zlv::print::Printing * {
                 const auto entry = reinterpret_cast<zlv::PrintingEntry>(
                     zlv::moduleEntry(zlv::PrintModule, zlv::PrintEntry, error));
                 return entry ? entry() : nullptr;
             },
                [](QString *error) -> zlv::import::FeedReaderFunction {
                    const auto entry = reinterpret_cast<zlv::FeedReaderEntry>(
                        zlv::moduleEntry(zlv::NetworkModule, zlv::NetworkEntry, error));
                    return entry ? entry() : nullptr;
                },
                [](QString *error) -> zlv::caldav::SyncRunner {
                    const auto entry = reinterpret_cast<zlv::SyncRunnerEntry>(
                        zlv::moduleEntry(zlv::NetworkModule, zlv::SyncEntry, error));
                    return entry ? entry() : nullptr;
                }});

    QString error;
    const auto window
        = reinterpret_cast<zlv::WindowMain>(zlv::moduleEntry(zlv::WindowModule, zlv::WindowEntry, &error));
    if (!window) {
        std::fprintf(stderr, "zelovarika: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return window(argc, argv);
}
