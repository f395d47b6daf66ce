// Modules are found from the program's own folder: the test program sits in bin/ as the
// programs do, so it finds the modules the build made. A module cut short is refused with
// its reason before it is mapped, run in a copy of that layout in a temporary folder.
#include "modules/ProgramModule.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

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

// A fresh folder laid out as an installation: bin/ with the probe, the module folder.
class CutModule : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(testing::TempDir()) / ("boardhost-modules" + std::to_string(std::random_device()()));
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / BOARDHOST_MODULE_DIR);
        fs::copy_file(MODULE_PROBE_PATH, m_root / "bin" / "module_probe");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

// The modules this build made: the spectrum's always, the network ports' and the chart's
// where their libraries (gensio, Qt) are there.
std::vector<std::string> builtModules()
{
    std::vector<std::string> found;
    for (const char *file : {"libboardhost-network.so", "libboardhost-fourier.so", "libboardhost-pendra-chart.so"})
        if (fs::exists(fs::path(BUILD_MODULE_FOLDER) / file))
            found.push_back(file);
    return found;
}

TEST_F(CutModule, AModuleCutShortIsRefusedWithItsReasonAndNothingCrashes)
{
    const std::vector<std::string> files = builtModules();
    ASSERT_NE(std::find(files.begin(), files.end(), "libboardhost-fourier.so"), files.end());
    for (const std::string &file : files) {
        const fs::path built = fs::path(BUILD_MODULE_FOLDER) / file;
        const fs::path copy = m_root / BOARDHOST_MODULE_DIR / file;
        const std::uintmax_t size = fs::file_size(built);
        EXPECT_EQ(modules::moduleFileProblem(built.string()), "") << file;
        for (const std::uintmax_t cut : {std::uintmax_t(4096), size / 2, size - 1}) {
            SCOPED_TRACE(file + " cut to " + std::to_string(cut));
            fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
            fs::resize_file(copy, cut);
            const std::string problem = modules::moduleFileProblem(copy.string());
            EXPECT_TRUE(problem.starts_with(copy.string() + ": the file is cut short (" + std::to_string(cut) + " bytes"))
                << problem;

            // As the programs load it: refused in words, not by SIGBUS.
            const std::string command = "'" + (m_root / "bin" / "module_probe").string() + "' " + file + " anyEntry";
            FILE *probe = ::popen(command.c_str(), "r");
            ASSERT_NE(probe, nullptr);
            std::string said;
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, probe))
                said += buffer;
            const int status = ::pclose(probe);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 1);
            // The path as the program finds it ("bin/../lib/…"), then the same reason.
            EXPECT_TRUE(said.ends_with(problem.substr(problem.find(file)) + "\n")) << said;
        }
    }
}

TEST(ModuleFileProblem, OtherFilesAreLeftToTheLoader)
{
    // Not ELF at all, or missing: the loader's own words say it, as before.
    const fs::path text = fs::path(testing::TempDir()) / ("boardhost-not-elf" + std::to_string(std::random_device()()));
    FILE *file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not a module\n", file);
    std::fclose(file);
    EXPECT_EQ(modules::moduleFileProblem(text.string()), "");
    fs::remove(text);
    EXPECT_EQ(modules::moduleFileProblem(text.string()), text.string() + ": No such file or directory");
}

} // namespace
