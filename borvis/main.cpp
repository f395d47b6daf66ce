// Borvis: the two-channel scope program. One window on one serial port; the window opens
// the port itself and the program closes nothing of its own at the end.
#include "borvis/window/TForm1.h"
#include "shell/ProgramShell.h"

int main(int argc, char **argv)
{
    return shell::run(argc, argv, {"Borvis", "borvis", portadvice::Language::German},
                      [](SerialLine &port) { return std::make_unique<borvis::TForm1>(port); });
}
