// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the windows, and every command of the command line,
// the printed page and the network included.

#include "app/program.h"
#include "app/windowcommands.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What Qt says while the application object is made. Without a display
// Qt gives up there with a fatal message; the student is told in Russian
// what is missing and the program ends with status 1 instead of aborting.
// Once the application object exists, what was held back goes out.
class StartMessages final
{
public:
    StartMessages() { s_previous = qInstallMessageHandler(&StartMessages::hold); }
    ~StartMessages()
    {
        qInstallMessageHandler(s_previous);
        for (const Held &held : std::as_const(s_held)) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
            if (s_previous)
                s_previous(held.type, context, held.text);
        }
        s_held.clear();
    }

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtFatalMsg) {
            s_held.append({type, QByteArray(context.category), text});
            return;
        }
        std::fputs("zelovarika: окну программы нужен графический сеанс, а дисплея нет "
                   "(не заданы или недоступны DISPLAY и WAYLAND_DISPLAY).\n"
                   "Без окна работает командная строка: zelovarika --day, zelovarika --week, "
                   "zelovarika --help.\n",
            stderr);
        std::_Exit(1);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<Held> s_held;
};

int runWindows(int &argc, char **argv)
{
    zlv::Program::beforeApplication();
    auto messages = std::make_unique<StartMessages>();
    QApplication app(argc, argv);
    messages.reset();

    const bool minimized
        = QCoreApplication::arguments().contains(u"--"_s + QStringView(zlv::cli::MinimizedOption));
    // A copy already running comes to the front instead; started with the
    // session again, it is left as it is.
    zlv::SingleInstance instance(zlv::SingleInstance::defaultKey());
    if (instance.claim(!minimized) == zlv::SingleInstance::Start::HandedOver) {
        // Started from a terminal, the student learns why no new window opened.
        if (!minimized)
            std::fputs("zelovarika: программа уже запущена, её окно выведено на передний план.\n", stderr);
        return 0;
    }
    zlv::Program program(minimized);
    QObject::connect(&instance, &zlv::SingleInstance::raiseRequested, &program.mainWindow(),
        [&program] { program.mainWindow().comeForward(); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = zlv::cli::argumentsOf(argc, argv);
    if (zlv::cli::wanted(arguments))
        return zlv::cli::exec(argc, argv, zlv::windowProgramCapabilities());
    return runWindows(argc, argv);
}
