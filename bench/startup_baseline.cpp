// The floor of start-up: an empty main window of the program's client size,
// ending at its first painted frame. With "--label" the window also shows
// one line of text, which is what starting Qt's font system costs; with
// "--stay" the empty window stays on the screen, the floor of an idle window.

#include "bench/firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool stays = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(777, 506);
    window.setCentralWidget(client);
    if (withLabel)
        (new QLabel(u"Сегодня"_s, client))->move(8, 8);
    window.show();
    std::optional<zlv::bench::FirstFrameWatch> watch;
    if (!stays)
        watch.emplace(&window);
    return QApplication::exec();
}
