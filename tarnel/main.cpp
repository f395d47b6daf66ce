// The Tarnel scope program: one window on one serial port.
#include "shell/ProgramShell.h"
#include "tarnel/window/TForm1.h"

int main(int argc, char **argv)
{
    return shell::run(argc, argv, {"Tarnel", "tarnel", portadvice::Language::German},
                      [](SerialLine &port) { return std::make_unique<tarnel::TForm1>(port); });
}
