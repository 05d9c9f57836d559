// SPDX-License-Identifier: GPL-3.0-or-later
// The command `zelovarika`: the command line on Qt Core, Qt SQL and the
// calendar library. What needs more (the windows, the printed page, the
// network) is the window program's beside it, which this start becomes.

#include "buildinfo.h"
#include "cli/commandline.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// The window program in the folder of this executable; the link on the
// PATH leads to the real folder.
QByteArray windowProgram()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return QByteArray();
    QByteArray path(self, length);
    return path.left(path.lastIndexOf('/') + 1) + zlv::buildinfo::WindowProgram;
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = zlv::cli::argumentsOf(argc, argv);
    if (!zlv::cli::needsWindowProgram(arguments))
        return zlv::cli::exec(argc, argv, {});

    // The arguments go unchanged; only the program's own name is the window program's.
    QByteArray program = windowProgram();
    argv[0] = program.data();
    execv(program.constData(), argv);
    std::fprintf(
        stderr, "zelovarika: не удалось запустить %s: %s\n", program.constData(), std::strerror(errno));
    return 1;
}
