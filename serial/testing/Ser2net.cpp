// Runs ser2net with its configuration on the command line (-Y), in the foreground (-d),
// without UUCP lock files (-u), and waits until it listens.
#include "serial/testing/Ser2net.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef SER2NET_PROGRAM
#define SER2NET_PROGRAM "ser2net"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// With five attempts of up to 10 s to start and 5 s to stop, the constructor can take about 75 s
// before it throws.
constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr int kStartAttempts = 5;

// Whether the kernel lists a listening TCP socket on 127.0.0.1:port.
bool listensOn(int port)
{
    std::ifstream table("/proc/net/tcp");
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", unsigned(port));
    std::string line;
    std::getline(table, line);   // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is a listening socket; connections on the same local port show other states.
        if (local == wanted && state == "0A")
            return true;
    }
    return false;
}

// Whether the child has exited; reaps it if so.
bool hasExited(pid_t pid)
{
    // waitpid gives 0 while the child runs and its pid once, when it is reaped. After true the pid
    // may be reused by the system, so callers must forget it.
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

} // namespace

int freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, which makes bind pick a free one; getsockname then
    // tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("no free local port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

Ser2net::Ser2net(std::string devicePath, Protocol protocol, int baud)
    : m_devicePath(std::move(devicePath)), m_protocol(protocol), m_baud(baud)
{
    // The port is free when picked but may be taken before ser2net binds it: pick again.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        m_port = freeLocalPort();
        if (startOnce())
            return;
    }
    throw std::runtime_error("ser2net did not start");
}

Ser2net::~Ser2net()
{
    stop();
}

std::string Ser2net::portName() const
{
    return (m_protocol == Protocol::Rfc2217 ? "rfc2217://127.0.0.1:" : "tcp://127.0.0.1:")
           + std::to_string(m_port);
}

void Ser2net::start()
{
    // Keeps m_port, so names handed out by portName() stay valid across a restart. Does nothing
    // while a child is still recorded.
    if (m_pid < 0 && !startOnce())
        throw std::runtime_error("ser2net did not start again on port " + std::to_string(m_port));
}

bool Ser2net::startOnce()
{
    const std::string accepter = (m_protocol == Protocol::Rfc2217 ? "telnet(rfc2217),tcp,127.0.0.1,"
                                                                  : "tcp,127.0.0.1,")
                                 + std::to_string(m_port);
    // '#' starts a new line in a -Y string.
    const std::string config = "connection: &board#  accepter: " + accepter
                               + "#  connector: serialdev," + m_devicePath + ","
                               + std::to_string(m_baud) + "n81,local"
                               + "#  options:#    max-connections: 1#    kickolduser: false";
    std::vector<std::string> args = {SER2NET_PROGRAM, "-d", "-u", "-Y", config};
    // The pointers refer into args, which must stay alive and unchanged until exec. Both are built
    // before the fork because the child must not allocate.
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl. If it died earlier, the
        // child already has another parent and leaves here.
        if (::getppid() != parent)
            ::_exit(127);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    const auto deadline = Clock::now() + kStartWait;
    while (Clock::now() < deadline) {
        if (listensOn(m_port))
            return true;
        // An early exit, such as a port already taken or a program that could not be executed
        // (status 127), ends the wait at once. hasExited has reaped the child, so the pid is
        // cleared before anyone can signal it.
        if (hasExited(m_pid)) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running but not listening: it is ended before the caller tries again, so no attempt
    // leaves a process behind.
    stop();
    return false;
}

void Ser2net::freeze()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGSTOP);
}

void Ser2net::thaw()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

void Ser2net::stop()
{
    // Besides making repeated stops harmless, this keeps -1 from kill, which would signal every
    // process the user may signal.
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGCONT);   // a frozen one could not end
    ::kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + kStopWait;
    // Polls every 10 ms so that a prompt exit is noticed early. After SIGKILL a blocking waitpid
    // is enough, since that signal cannot be ignored, and it leaves no zombie.
    while (!hasExited(m_pid)) {
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}
