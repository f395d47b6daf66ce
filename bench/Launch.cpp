/*
 * Starts a program with posix_spawn, waits for its end and collects its exit status, resource
 * usage and wall time. A child from launch goes to either waitForEnd or endChild, once: both reap
 * it and close its terminal, after which the pid and descriptor in Launched are no longer valid.
 * The caller takes the start time before launch, so that the wall time includes the spawning.
 */
#include "bench/Launch.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char **environ;

namespace bench {

Launched launch(const std::string &program, const std::vector<std::string> &args,
                const std::vector<std::string> &env, bool errorOnTerminal)
{
    // This environment, with the variables of `env` in place of any of the same name.
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        // The name keeps its equals sign, so a wanted PATH=x replaces PATH=y but leaves PATHS=z
        // alone.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string &wanted : env)
            replaced = replaced || wanted.rfind(name, 0) == 0;
        if (!replaced)
            environment.push_back(variable);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    // The pointers lead into the strings of environment, which must not grow or change from here
    // until the spawn; the same holds for argStrings below.
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    Launched child;
    std::string errorPath = "/dev/null";
    if (errorOnTerminal) {
        // O_CLOEXEC keeps the master end out of the child, and O_NOCTTY keeps the terminal from
        // becoming this process's controlling one.
        child.terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (child.terminal < 0 || ::grantpt(child.terminal) != 0 || ::unlockpt(child.terminal) != 0)
            throw std::runtime_error("no pseudo-terminal for the child");
        errorPath = ::ptsname(child.terminal);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_RDWR | O_NOCTTY, 0);
    // posix_spawn returns the error number itself, 0 on success, and takes program as a path
    // without searching PATH.
    const int failed = ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + program);
    return child;
}

Ended waitForEnd(const Launched &child, std::chrono::steady_clock::time_point started)
{
    Ended ended;
    for (;;) {
        // With WNOHANG wait4 returns 0 while the child still runs.
        const pid_t done = ::wait4(child.pid, &ended.status, WNOHANG, &ended.usage);
        if (done == child.pid)
            break;
        // Without a terminal there is nothing to drain, so this waits in one blocking call.
        if (child.terminal < 0) {
            ::wait4(child.pid, &ended.status, 0, &ended.usage);
            break;
        }
        // Keep the terminal drained, so that the child never blocks on its progress line.
        pollfd fd{child.terminal, POLLIN, 0};
        // The 50 ms limit brings the loop back to wait4 when the child is silent. What is read is
        // thrown away.
        if (::poll(&fd, 1, 50) > 0) {
            char buffer[4096];
            [[maybe_unused]] const auto got = ::read(child.terminal, buffer, sizeof buffer);
        }
    }
    ended.wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    if (child.terminal >= 0)
        ::close(child.terminal);
    return ended;
}

void endChild(const Launched &child)
{
    ::kill(child.pid, SIGTERM);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (child.terminal >= 0)
        ::close(child.terminal);
}

std::string ownFolder()
{
    char path[PATH_MAX] = {};
    // readlink writes no terminating zero, so the text is cut by the returned length; on failure
    // the folder is an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string own(path, length > 0 ? size_t(length) : 0);
    return own.substr(0, own.rfind('/'));
}

} // namespace bench
