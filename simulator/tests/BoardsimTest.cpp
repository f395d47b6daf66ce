// The boardsim executable as a subprocess: device line, --link, echo, clean exit on
// SIGTERM, and its refusals.
#include "simulator/testing/ChildProcess.h"
#include "simulator/testing/HostPort.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// boardsim started with its stdout and stderr on pipes.
class BoardsimProcess : public ChildProcess {
public:
    // The default leaves the child on the test program's own standard input. A test that writes
    // control lines must ask for Input::Pipe.
    explicit BoardsimProcess(std::vector<std::string> args, Input input = Input::Inherited)
        : ChildProcess(BOARDSIM_PATH, std::move(args), input)
    {
    }
};

// Gives each test a fresh temporary directory, so that fixed names such as COM1 cannot collide
// between tests or parallel runs.
class BoardsimTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and
        // m_dir can be taken from it only after the call.
        std::string pattern = (fs::path(testing::TempDir()) / "boardsimXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    // remove_all deletes symbolic links themselves and does not follow them, so a link to a device
    // leaves the device alone.
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

// A stale link from an earlier run is replaced; the link goes when boardsim ends.
TEST_F(BoardsimTest, LinksTheDeviceEchoesAndCleansUpOnSigterm)
{
    const fs::path link = m_dir / "COM1";
    // A symbolic link can be made without its target existing, which gives the dangling link of a
    // run that ended without tidying up.
    fs::create_symlink("/dev/pts/nonexistent", link);

    BoardsimProcess boardsim({"loopback", "--link", link.string()});
    // The link is checked as soon as this line arrives, so boardsim has to put the link in place
    // before it prints the device.
    const auto device = boardsim.readLine();
    ASSERT_TRUE(device.has_value()) << boardsim.errorOutput();
    EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path(*device));

    {
        // The inner block closes the host's end of the line before boardsim is told to stop.
        HostPort host(link.string());
        // 0xFF would come back as 0x7F from a line that strips the eighth bit, and 0x00 would end
        // a C string, so the echo also shows that bytes pass as raw data.
        host.send({0x5A, 0x00, 0xFF});
        EXPECT_EQ(host.receive(3), (std::vector<std::uint8_t>{0x5A, 0x00, 0xFF}));
    }

    boardsim.signal(SIGTERM);
    const auto status = boardsim.waitExit();
    ASSERT_TRUE(status.has_value()) << "boardsim still runs after SIGTERM";
    // WEXITSTATUS means something only after a normal exit. A boardsim killed by an unhandled
    // SIGTERM fails on WIFEXITED.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    // symlink_status looks at the link itself. A plain exists(link) follows it and would also be
    // false for a leftover link whose device is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(BoardsimTest, PrintsItsHelpAndTheProjectsVersion)
{
    const struct {
        std::vector<std::string> args;
        std::string startOfOutput;
        bool whole;   // the output is that and nothing more
    } cases[] = {
        {{"--version"}, "boardsim " BOARDHOST_VERSION "\n", true},
        {{"-V"}, "boardsim " BOARDHOST_VERSION "\n", true},
        {{"--help"}, "usage: boardsim MODEL", false},
        {{"-h"}, "usage: boardsim MODEL", false},
    };
    for (const auto &c : cases) {
        BoardsimProcess boardsim(c.args);
        // Output is drained before the wait, because a child blocked on a full pipe would never
        // exit.
        const std::string out = boardsim.readAllOutput();
        const auto status = boardsim.waitExit();
        ASSERT_TRUE(status.has_value()) << c.args[0] << ": still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.args[0] << ": status " << *status;
        EXPECT_TRUE(out.starts_with(c.startOfOutput)) << c.args[0] << ":\n" << out;
        if (c.whole) {
            EXPECT_EQ(out, c.startOfOutput);
        }
    }
}

TEST_F(BoardsimTest, RefusesBadArgumentsAndExistingFiles)
{
    const fs::path regularFile = m_dir / "notalink";
    std::ofstream(regularFile) << "keep me";

    struct Case {
        std::vector<std::string> args;
        // 2 stands for a command line that is not understood, 1 for a well-formed one whose link
        // cannot be made.
        int exitCode;
        const char *errorMentions;
    };
    // With no model or an unknown one, the error has to name loopback, a model that does exist.
    const Case cases[] = {
        {{}, 2, "loopback"},
        {{"nosuchboard"}, 2, "loopback"},
        {{"loopback", "--speed"}, 2, "usage"},
        {{"loopback", "--link"}, 2, "usage"},
        {{"loopback", "--link", regularFile.string()}, 1, "not a symbolic link"},
    };
    for (const Case &c : cases) {
        BoardsimProcess boardsim(c.args);
        const auto status = boardsim.waitExit();
        ASSERT_TRUE(status.has_value()) << c.args.size() << " arguments: still running";
        EXPECT_TRUE(WIFEXITED(*status)) << *status;
        EXPECT_EQ(WEXITSTATUS(*status), c.exitCode) << testing::PrintToString(c.args);
        EXPECT_NE(boardsim.errorOutput().find(c.errorMentions), std::string::npos)
            << testing::PrintToString(c.args);
    }
    // The file's own type is checked without following links, so a symbolic link put in its place
    // would fail here even if it led to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(regularFile)));
    std::string kept;
    std::getline(std::ifstream(regularFile), kept);
    EXPECT_EQ(kept, "keep me");
}

// --control takes lines on standard input that hold the board's inputs; a line it cannot
// take is named on standard error and changes nothing.
TEST_F(BoardsimTest, HoldsTheInputsThatItsControlLinesSet)
{
    // Writing to a pipe whose reader has exited would otherwise kill the whole test program; with
    // the signal ignored, the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    BoardsimProcess boardsim({"varo", "--fast", "--control"}, ChildProcess::Input::Pipe);
    const auto device = boardsim.readLine();
    ASSERT_TRUE(device.has_value()) << boardsim.errorOutput();
    HostPort host(*device);
    boardsim.writeInput("din 165\nain d 1023\n");
    boardsim.writeInput("din 999\n");
    // Control lines and serial bytes travel separately, so a request could overtake the settings.
    // Once the complaint about the third line appears, the two good lines before it have been
    // taken.
    boardsim.waitForError("din 999");
    // 32 asks for the digital inputs, 59 for the high byte of input d and 1 for its low byte: 1023
    // = 3 * 256 + 255. The 165 also shows that the refused 999 left the held value alone.
    host.send({32, 59, 1});
    EXPECT_EQ(host.receive(3), (std::vector<std::uint8_t>{165, 3, 255}));
    EXPECT_NE(boardsim.errorOutput().find("not a control line of varo"), std::string::npos);

    boardsim.signal(SIGTERM);
    EXPECT_EQ(boardsim.exitCode(), 0);
}

} // namespace
