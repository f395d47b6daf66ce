// A port served over the network, by name: "rfc2217://HOST:PORT" (telnet with the COM-port
// control option, so that the line settings travel with the connection) or "tcp://HOST:PORT"
// (raw bytes; the server keeps its own line settings). Parsing is pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct NetworkAddress {
    enum class Scheme { Rfc2217, Tcp };
    Scheme scheme = Scheme::Rfc2217;
    std::string host;   // a host name, a dotted IPv4 address or a bare IPv6 address
    int port = 0;       // 1..65535

    bool operator==(const NetworkAddress &) const = default;
};

// Whether `name` starts with one of the schemes above (in any case): such a name is a
// network port, well-formed or not.
bool isNetworkPortName(std::string_view name);

// Reads "SCHEME://HOST:PORT"; an IPv6 address goes in brackets ("tcp://[::1]:2000"). The
// host may hold only letters, digits, '.', '-' (a name or IPv4 address) or, in brackets,
// hex digits, ':' and '.', so that nothing in it can reach a resolver or a library as
// anything but a host. On failure returns nothing and, when whyNot is given, a reason.
std::optional<NetworkAddress> parseNetworkAddress(std::string_view name,
                                                  std::string *whyNot = nullptr);
