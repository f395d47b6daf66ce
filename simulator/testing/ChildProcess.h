// A program run as a child process in tests, with its standard output and error on pipes;
// killed if the test leaves it running. Every wait has a deadline.
#pragma once

#include "simulator/testing/HostPort.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Where the program's standard input comes from: this process's, or a pipe that
    // writeInput() feeds.
    enum class Input { Inherited, Pipe };
    // Starts program with args (without argv[0]) and this process's environment; throws
    // std::runtime_error when it cannot be started.
    ChildProcess(const std::string &program, std::vector<std::string> args, Input input = Input::Inherited);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // One line of stdout without its newline, or nullopt if none came before the deadline.
    std::optional<std::string> readLine(std::chrono::milliseconds deadline = kReplyDeadline);
    // All of stdout up to its end (the program closing it, usually by ending), or what came
    // before the deadline.
    std::string readAllOutput(std::chrono::milliseconds deadline = kReplyDeadline);
    // Exit status (as waitpid gives it) once the process has ended, or nullopt if it still
    // runs at the deadline.
    std::optional<int> waitExit(std::chrono::milliseconds deadline = kReplyDeadline);
    // The exit code when the process ended by exit(), or nullopt; waits as waitExit does.
    std::optional<int> exitCode(std::chrono::milliseconds deadline = kReplyDeadline);
    // What the program wrote to stderr so far; all of it once the process has ended.
    std::string errorOutput();
    // Waits until stderr, read so far, satisfies `done` (or holds `text`); returns all of
    // it read so far.
    std::string waitForError(const std::function<bool(const std::string &)> &done,
                             std::chrono::milliseconds deadline = kReplyDeadline);
    std::string waitForError(const std::string &text, std::chrono::milliseconds deadline = kReplyDeadline);

    void signal(int sig);
    pid_t pid() const { return m_pid; }
    // Writes to the program's standard input (Input::Pipe only).
    void writeInput(const std::string &text);

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stderr = -1;
    int m_stdin = -1;
    std::string m_error;
    std::optional<int> m_exitStatus;
};
