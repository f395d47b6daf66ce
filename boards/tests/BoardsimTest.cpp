// The boardsim executable as a subprocess: device line, --link, echo, clean exit on
// SIGTERM, and its refusals.
#include "HostPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that boardsim
// inherits the test's environment.
extern char **environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// boardsim started with its stdout and stderr on pipes; killed if the test leaves it running.
class BoardsimProcess {
public:
    explicit BoardsimProcess(std::vector<std::string> args)
    {
        int out[2];
        int err[2];
        // Close-on-exec keeps the original pipe ends out of boardsim. The copies made by dup2
        // below do not carry the flag, so its stdout and stderr survive the exec.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The program name goes in before any pointer is taken, because inserting moves the
        // strings and could leave argv pointing at old storage.
        args.insert(args.begin(), BOARDSIM_PATH);
        std::vector<char *> argv;
        for (auto &arg : args)
            argv.push_back(arg.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        const int failed = posix_spawn(&m_pid, BOARDSIM_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        // The parent has closed its write ends, so a read reports end of file once boardsim's own
        // copies are gone.
        m_stdout = out[0];
        m_stderr = err[0];
        ::fcntl(m_stderr, F_SETFL, O_NONBLOCK);  // errorOutput() takes only what is there
        if (failed)
            throw std::runtime_error("posix_spawn boardsim");
    }
    ~BoardsimProcess()
    {
        // A stored status means the process was already reaped and its pid may have been reused,
        // so it must not be signalled. Otherwise the waitpid after SIGKILL keeps a zombie from
        // being left behind.
        if (!m_exitStatus) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_stdout);
        ::close(m_stderr);
    }

    // One line of stdout without its newline, or nullopt if none came before the deadline.
    std::optional<std::string> readLine(std::chrono::milliseconds deadline = kReplyDeadline)
    {
        const auto end = Clock::now() + deadline;
        std::string line;
        char c;
        while (Clock::now() < end) {
            pollfd fd{m_stdout, POLLIN, 0};
            // The wait is cut into 50 ms slices so that the deadline is looked at again even when
            // nothing arrives.
            if (::poll(&fd, 1, 50) <= 0)
                continue;
            // Reading single bytes takes nothing beyond the newline, so the next call starts at
            // the next line. At end of file an unfinished line is dropped.
            if (::read(m_stdout, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line += c;
        }
        return std::nullopt;
    }

    // Exit status once the process has ended, or nullopt if it still runs at the deadline.
    std::optional<int> waitExit(std::chrono::milliseconds deadline = kReplyDeadline)
    {
        const auto end = Clock::now() + deadline;
        // A status from an earlier call is returned at once; a process can be reaped only once.
        while (!m_exitStatus && Clock::now() < end) {
            int status = 0;
            // With WNOHANG waitpid gives 0 while boardsim runs; the poll without descriptors below
            // is a 10 ms sleep.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_exitStatus = status;
            else
                ::poll(nullptr, 0, 10);
        }
        return m_exitStatus;
    }

    // What boardsim wrote to stderr so far; all of it once the process has ended.
    std::string errorOutput() const
    {
        std::string text;
        char buffer[512];
        ssize_t n;
        // The loop ends at end of file or when the non-blocking pipe is empty. What was read is
        // consumed, so a second call gives only newer text.
        while ((n = ::read(m_stderr, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

    void signal(int sig) { ::kill(m_pid, sig); }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stderr = -1;
    // The raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS; empty until
    // waitExit() has reaped the process.
    std::optional<int> m_exitStatus;
};

class BoardsimTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X in place, so afterwards the string holds
        // the real folder.
        std::string pattern = (fs::path(testing::TempDir()) / "boardsimXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

// A stale link from an earlier run is replaced; the link goes when boardsim ends.
TEST_F(BoardsimTest, LinksTheDeviceEchoesAndCleansUpOnSigterm)
{
    const fs::path link = m_dir / "COM1";
    fs::create_symlink("/dev/pts/nonexistent", link);

    BoardsimProcess boardsim({"loopback", "--link", link.string()});
    // The link is examined only after the device line has come, since before that boardsim may not
    // have made it yet.
    const auto device = boardsim.readLine();
    ASSERT_TRUE(device.has_value()) << boardsim.errorOutput();
    EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path(*device));

    {
        // The inner scope ends the host's use of the port before SIGTERM is sent.
        HostPort host(link.string());
        host.send({0x5A, 0x00, 0xFF});
        EXPECT_EQ(host.receive(3), (std::vector<std::uint8_t>{0x5A, 0x00, 0xFF}));
    }

    boardsim.signal(SIGTERM);
    const auto status = boardsim.waitExit();
    ASSERT_TRUE(status.has_value()) << "boardsim still runs after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    // symlink_status looks at the link itself; following it would also report a link left dangling
    // as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(BoardsimTest, RefusesBadArgumentsAndExistingFiles)
{
    const fs::path regularFile = m_dir / "notalink";
    std::ofstream(regularFile) << "keep me";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char *errorMentions;
    };
    // Wrong arguments exit with 2, a link path that cannot be used with 1.
    const Case cases[] = {
        {{}, 2, "loopback"},
        {{"nosuchboard"}, 2, "loopback"},
        {{"loopback", "--speed"}, 2, "usage"},
        {{"loopback", "--link"}, 2, "usage"},
        {{"loopback", "--link", regularFile.string()}, 1, "not a symbolic link"},
    };
    for (const Case &c : cases) {
        BoardsimProcess boardsim(c.args);
        // Waiting for the exit first makes sure errorOutput() sees the whole message.
        const auto status = boardsim.waitExit();
        ASSERT_TRUE(status.has_value()) << c.args.size() << " arguments: still running";
        EXPECT_TRUE(WIFEXITED(*status)) << *status;
        EXPECT_EQ(WEXITSTATUS(*status), c.exitCode) << testing::PrintToString(c.args);
        EXPECT_NE(boardsim.errorOutput().find(c.errorMentions), std::string::npos)
            << testing::PrintToString(c.args);
    }
    // The refused file must still be a regular file with its text, neither replaced by a link nor
    // emptied.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(regularFile)));
    std::string kept;
    std::getline(std::ifstream(regularFile), kept);
    EXPECT_EQ(kept, "keep me");
}

} // namespace
