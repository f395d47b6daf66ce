// Child processes for tests over posix_spawn; see ChildProcess.h.
#include "simulator/testing/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

extern char **environ;

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

ChildProcess::ChildProcess(const std::string &program, std::vector<std::string> args, Input input)
{
    int out[2];
    int err[2];
    int in[2] = {-1, -1};
    // Close-on-exec keeps the child from inheriting the raw pipe ends; a child holding the write
    // end of its own stdin would never see it end. The dup2 copies made below do not carry the
    // flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0
        || (input == Input::Pipe && ::pipe2(in, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe2");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input == Input::Pipe)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The program becomes argv[0]. This insertion must come before the pointers are collected,
    // since it moves the strings they point into.
    args.insert(args.begin(), program);
    std::vector<char *> argv;
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The child has its own copies now, so this process gives up its write ends: while it held
    // one, reading stdout or stderr would never reach the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (input == Input::Pipe) {
        ::close(in[0]);
        m_stdin = in[1];
    }
    m_stdout = out[0];
    m_stderr = err[0];
    ::fcntl(m_stderr, F_SETFL, O_NONBLOCK);  // errorOutput() takes only what is there
    if (failed)
        throw std::runtime_error("posix_spawn " + program);
}

ChildProcess::~ChildProcess()
{
    // A stored status means the process was already reaped and its pid may belong to another one,
    // so only an unreaped child is killed, then waited for to leave no zombie.
    if (!m_exitStatus) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_stdout);
    ::close(m_stderr);
    if (m_stdin >= 0)
        ::close(m_stdin);
}

// Reads a byte at a time so that nothing after the newline is consumed; the next readLine() or
// readAllOutput() continues there. Text without a newline at the end of output or at the deadline
// is dropped.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    std::string line;
    char c;
    while (Clock::now() < end) {
        pollfd fd{m_stdout, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0)
            continue;
        if (::read(m_stdout, &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

std::string ChildProcess::readAllOutput(std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    std::string text;
    char buffer[4096];
    while (Clock::now() < end) {
        pollfd fd{m_stdout, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    // A child can be reaped only once, so the status is kept and later calls return it without
    // waiting. The poll() without descriptors is a 10 ms sleep.
    while (!m_exitStatus && Clock::now() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_exitStatus = status;
        else
            ::poll(nullptr, 0, 10);
    }
    return m_exitStatus;
}

std::optional<int> ChildProcess::exitCode(std::chrono::milliseconds deadline)
{
    const std::optional<int> status = waitExit(deadline);
    // Death by a signal gives nullopt too, the same as still running at the deadline.
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}

std::string ChildProcess::errorOutput()
{
    char buffer[512];
    ssize_t n;
    // The descriptor is non-blocking, so the loop stops when the pipe is empty for now as well as
    // at its end. m_error keeps what earlier calls read.
    while ((n = ::read(m_stderr, buffer, sizeof buffer)) > 0)
        m_error.append(buffer, static_cast<std::size_t>(n));
    return m_error;
}

std::string ChildProcess::waitForError(const std::function<bool(const std::string &)> &done,
                                       std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    // The condition is tested before the clock, so stderr is read at least once. The text comes
    // back at the deadline too, and the caller must check it.
    while (!done(errorOutput()) && Clock::now() < end) {
        pollfd fd{m_stderr, POLLIN, 0};
        ::poll(&fd, 1, 50);
    }
    return m_error;
}

std::string ChildProcess::waitForError(const std::string &text, std::chrono::milliseconds deadline)
{
    return waitForError([&text](const std::string &error) { return error.find(text) != std::string::npos; },
                        deadline);
}

void ChildProcess::signal(int sig)
{
    ::kill(m_pid, sig);
}

void ChildProcess::writeInput(const std::string &text)
{
    // A pipe may take only part of the text, so the rest is offered again. With Input::Inherited
    // m_stdin is -1 and the write fails, which throws.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(m_stdin, text.data() + done, text.size() - done);
        if (n <= 0)
            throw std::runtime_error("writing to the child's standard input");
        done += static_cast<std::size_t>(n);
    }
}
