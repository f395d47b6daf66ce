// Modules are found from the program's own folder: the test program sits in bin/ as the
// programs do, so it finds the modules the build made.
#include "ProgramModule.h"

#include <gtest/gtest.h>

TEST(ProgramModuleTest, EntryPointsComeFromTheModuleFolderAndFailuresSayWhy)
{
    std::string whyNot;
    EXPECT_NE(modules::entryPoint("libboardhost-fourier.so", "boardhostSpectralPeak", whyNot), nullptr)
        << whyNot;

    struct Case {
        const char *file;
        const char *entry;
        const char *reason;   // part of what the loader says
    };
    for (const Case &c : {Case{"libboardhost-none.so", "boardhostSpectralPeak", "libboardhost-none.so"},
                          Case{"libboardhost-fourier.so", "noSuchEntry", "noSuchEntry"}}) {
        whyNot.clear();
        EXPECT_EQ(modules::entryPoint(c.file, c.entry, whyNot), nullptr) << c.file << " " << c.entry;
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
    }
}
