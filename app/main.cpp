#include "app/program.h"
#include "cli/commandline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // With arguments of its own the program answers on the command line and
    // builds no window.
    if (zlv::cli::wanted(arguments))
        return zlv::cli::exec(argc, argv);

    QApplication app(argc, argv);
    zlv::Program program;
    return QApplication::exec();
}
