// The window program as app/windowmain.cpp builds it, as a module in its
// place that the real executable opens, ending at its first painted frame,
// or with ZLV_BENCH_ALL_WINDOWS set once its other three windows exist too.

#include "app/modules.h"
#include "app/program.h"
#include "bench/firstframe.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

extern "C" Q_DECL_EXPORT int zlvWindowMain(int &argc, char **argv)
{
    const bool allWindows = std::getenv("ZLV_BENCH_ALL_WINDOWS") != nullptr;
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
