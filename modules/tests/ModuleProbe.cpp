// module_probe FILE ENTRY: looks the entry up as the programs do, from the module folder
// beside the probe's own bin/, and prints the reason when it cannot be had (exit 1).
#include "modules/ProgramModule.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    std::string whyNot;
    if (modules::entryPoint(argv[1], argv[2], whyNot))
        return 0;
    std::printf("%s\n", whyNot.c_str());
    return 1;
}
