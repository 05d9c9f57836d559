// The program as app/main.cpp builds it, ending at its first painted frame,
// or with "--all-windows" once its other three windows exist too.

#include "app/program.h"
#include "bench/firstframe.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    const bool allWindows = argc > 1 && std::strcmp(argv[1], "--all-windows") == 0;
    QApplication app(argc, argv);
    zlv::Program program;
    std::unique_ptr<zlv::bench::FirstFrameWatch> watch;
    if (allWindows)
        QObject::connect(&program.secondaryWindows(), &zlv::WindowsOnDemand::allBuilt, &app,
            [] { zlv::bench::reportAndExit(); });
    else
        watch = std::make_unique<zlv::bench::FirstFrameWatch>(&program.mainWindow());
    return QApplication::exec();
}
