// The floor of start-up: an empty main window of the program's client size,
// ending at its first painted frame.

#include "bench/firstframe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(777, 506);
    window.setCentralWidget(client);
    window.show();
    const zlv::bench::FirstFrameWatch watch(&window);
    return QApplication::exec();
}
