#pragma once

#include <QStringList>

namespace zlv {
class SettingsLocation;
class TimeSource;
} // namespace zlv

namespace zlv::cli {

class Output;

// True when the arguments, once Qt's own window-system ones ("-style",
// "-session" and the like) are set aside, ask for the command line.
bool wanted(const QStringList &arguments);

// Runs the command line as the program: a Qt Core application, or a Qt GUI
// one on the offscreen platform for the PDF, which needs fonts; never a
// window, never a display. Gives the exit code.
int exec(int &argc, char **argv);

struct Environment
{
    const TimeSource &time;
    const SettingsLocation &settings; // read, never written
    Output &output;
};

// Parses arguments (the program's name first) and runs the one command they
// name. Gives the exit code.
int run(const QStringList &arguments, const Environment &environment);

} // namespace zlv::cli
