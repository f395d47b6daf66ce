// Looks up the addresses of a host name with a bounded wait: the system's resolver can
// block far longer than a port's open may take, so it runs on a thread of its own and an
// answer that comes too late is thrown away.
#pragma once

#include <chrono>
#include <string>
#include <sys/socket.h>
#include <vector>

struct HostLookupResult {
    enum class Outcome { Found, NoSuchHost, TimedOut, Failed };
    Outcome outcome = Outcome::Failed;
    std::vector<sockaddr_storage> addresses;   // IPv4 and IPv6 addresses, port not set
    std::string reason;                        // one line, for anything but Found
};

HostLookupResult lookUpHost(const std::string &host, std::chrono::steady_clock::time_point deadline);
