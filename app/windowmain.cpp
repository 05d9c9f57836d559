// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: what app/main.cpp opens when the program starts
// without a command of its own.

#include "app/modules.h"
#include "app/program.h"

#include <QApplication>

#include <type_traits>

extern "C" Q_DECL_EXPORT int zlvWindowMain(int &argc, char **argv)
{
    static_assert(std::is_same_v<decltype(&zlvWindowMain), zlv::WindowMain>);
    QApplication app(argc, argv);
    zlv::Program program;
    return QApplication::exec();
}
