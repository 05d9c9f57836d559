// The program as app/main.cpp builds it, ending at its first painted frame.

#include "app/program.h"
#include "bench/firstframe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zlv::Program program;
    program.mainWindow().show();
    const zlv::bench::FirstFrameWatch watch(&program.mainWindow());
    return QApplication::exec();
}
