// The hand-made record of the README: its script, run as a reader would copy it, writes a
// file that the reader opens.
#include "files/testing/TempFolder.h"
#include "record/RecordFile.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first indented block after the paragraph that introduces the script, unindented.
std::string readmeScript()
{
    std::ifstream in(BOARDHOST_README);
    std::string script;
    bool introduced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("writes a minimal one") != std::string::npos)
            introduced = true;
        else if (introduced && line.starts_with("    "))
            script += line.substr(4) + "\n";
        else if (introduced && !script.empty())
            break;
    }
    return script;
}

class ReadmeRecord : public TempFolderTest {};

TEST_F(ReadmeRecord, TheScriptsRecordOpens)
{
    const std::string script = readmeScript();
    ASSERT_NE(script.find("sine.csv"), std::string::npos) << "no script found in " << BOARDHOST_README;
    std::ofstream(path("make_record.py")) << script;
    const std::string command = "cd '" + m_dir.string() + "' && '" BOARDHOST_PYTHON "' make_record.py";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const record::Record r = record::loadRecord(path("sine.csv"), registry::scopeBoards(), registry::findScopeBoard("tarnel"));
    EXPECT_EQ(r.timebase, "25us/Teil");
    EXPECT_EQ(r.channels, 1);
    ASSERT_EQ(r.a.size(), 2050u);
    // A 1 kHz sine at 1 µs per sample: a period of 1000 samples, from the middle upwards
    // (Python rounds the halves at the crests to even: 254.5 to 254, 0.5 to 0).
    EXPECT_EQ(r.a[0], 128);
    EXPECT_EQ(r.a[250], 254);
    EXPECT_EQ(r.a[750], 0);
    EXPECT_EQ(r.a[1250], 254);
}

} // namespace
