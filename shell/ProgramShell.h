// The start of a window program, the same for every one: the steps before its window (the
// font configuration, the session bus, the application with its name, settings and
// remembered ports, fonts, captions, language, icon and desktop entry, a clean end on
// SIGTERM), then its one window on one serial port, until the window closes.
#pragma once

#include "portadvice/PortAdvice.h"

#include <functional>
#include <memory>

class QWidget;
class SerialLine;

namespace shell {

// What tells one window program from another.
struct ProgramFacts {
    // "Tarnel": the application's name, which names its settings and titles its boxes.
    const char *name;
    // "tarnel": its desktop entry's file name, and the folder of its icon's resources
    // (":/icons/tarnel"), both named after the program.
    const char *program;
    // The language of its windows, and of Qt's own texts in them.
    portadvice::Language language;
};

// Makes the program's window on `port`. The window opens the port while it is built.
using MakeWindow = std::function<std::unique_ptr<QWidget>(SerialLine &port)>;

// Runs the program: returns its exit status once its window has closed (0 also after a
// SIGTERM, SIGINT or SIGHUP).
int run(int &argc, char **argv, const ProgramFacts &facts, const MakeWindow &makeWindow);

} // namespace shell
