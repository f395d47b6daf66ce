// Pendra: the control panel of the VARO I/O board on COM1 or COM2.
#include "pendra/window/VaroWindow.h"
#include "shell/ProgramShell.h"

int main(int argc, char **argv)
{
    return shell::run(argc, argv, {"Pendra", "pendra", portadvice::Language::English},
                      [](SerialLine &port) { return std::make_unique<pendra::VARO>(port); });
}
