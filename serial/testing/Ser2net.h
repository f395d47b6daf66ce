// A real ser2net serving one device on 127.0.0.1 at a free port, for tests: started on
// construction, stopped by its own process id on destruction (and killed by the system
// should the test process die first). It is configured as the README advises: one client
// at a time, a second one turned away while the first keeps the port.
#pragma once

#include <string>
#include <sys/types.h>

class Ser2net {
public:
    enum class Protocol { Rfc2217, RawTcp };

    // Serves devicePath, opened by ser2net at `baud` 8N1 until a client changes it. Throws
    // std::runtime_error when ser2net does not come up.
    Ser2net(std::string devicePath, Protocol protocol, int baud);
    ~Ser2net();
    Ser2net(const Ser2net &) = delete;
    Ser2net &operator=(const Ser2net &) = delete;

    int port() const { return m_port; }
    // "rfc2217://127.0.0.1:PORT" or "tcp://127.0.0.1:PORT".
    std::string portName() const;

    // Ends ser2net (SIGTERM, then SIGKILL if it lingers) and waits for it.
    void stop();
    // Freezes ser2net (SIGSTOP) and lets it go on (SIGCONT): a server that answers nothing
    // for a while.
    void freeze();
    void thaw();
    // Starts it again on the same port; throws std::runtime_error when it does not come up.
    void start();

private:
    bool startOnce();

    std::string m_devicePath;
    Protocol m_protocol;
    int m_baud;
    int m_port = 0;
    pid_t m_pid = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on just now.
int freeLocalPort();
