// Parses network port names.
#include "serial/NetworkAddress.h"

#include "text/Decimal.h"
#include "text/Quoted.h"
#include "text/WhyNot.h"

#include <algorithm>

namespace {

// `prefix` must be in lower case: startsWithIgnoringCase lowers the name's characters but not the
// prefix's.
struct SchemeName {
    std::string_view prefix;
    NetworkAddress::Scheme scheme;
};

constexpr SchemeName kSchemes[] = {
    {"rfc2217://", NetworkAddress::Scheme::Rfc2217},
    {"tcp://", NetworkAddress::Scheme::Tcp},
};

constexpr std::size_t kMaxHostLength = 253;
constexpr int kMaxTcpPort = 65535;
constexpr std::string_view kForm = "is not rfc2217://HOST:PORT or tcp://HOST:PORT";

using text::fail;

// "what \"text\" in \"name\" reason", built by appending.
std::string partReason(std::string_view what, std::string_view text, std::string_view name,
                       std::string_view reason)
{
    std::string result(what);
    result.push_back(' ');
    result += text::quoted(text, '"');
    result += " in ";
    result += text::quoted(name, '"');
    result.push_back(' ');
    result.append(reason);
    return result;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The size test must come first, because std::equal reads as many characters of `text` as
    // `prefix` has.
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char p, char t) { return p == asciiLower(t); });
}

// The result points into the constant table, so it stays valid for the whole run; null means no
// known scheme.
const SchemeName *schemeOf(std::string_view name)
{
    for (const SchemeName &entry : kSchemes)
        if (startsWithIgnoringCase(name, entry.prefix))
            return &entry;
    return nullptr;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHostNameChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
}

bool isIpv6Char(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// A name or IPv4 address: no leading '-' or '.', which some tools would take for options.
bool isHostName(std::string_view host)
{
    return !host.empty() && host.size() <= kMaxHostLength && host.front() != '-'
           && host.front() != '.' && std::all_of(host.begin(), host.end(), isHostNameChar);
}

// Checks the characters, not the grammar, so ":::" passes too. The required colon keeps a
// bracketed name or IPv4 address out.
bool isIpv6Literal(std::string_view host)
{
    return host.size() >= 2 && host.find(':') != std::string_view::npos
           && std::all_of(host.begin(), host.end(), isIpv6Char);
}

std::optional<int> parsePort(std::string_view text)
{
    const std::optional<int> value = text::parseDecimal(text);
    if (!value || *value < 1 || *value > kMaxTcpPort)
        return std::nullopt;
    return value;
}

} // namespace

bool isNetworkPortName(std::string_view name)
{
    return schemeOf(name) != nullptr;
}

std::optional<NetworkAddress> parseNetworkAddress(std::string_view name, std::string *whyNot)
{
    const SchemeName *scheme = schemeOf(name);
    // Without a scheme the whole name stands in for the rest, just so that the colon search is
    // defined; the test below then refuses it.
    const std::string_view rest = scheme ? name.substr(scheme->prefix.size()) : name;
    const std::size_t colon = rest.rfind(':');
    if (!scheme || colon == std::string_view::npos) {
        std::string reason = text::quoted(name, '"');
        reason.push_back(' ');
        reason.append(kForm);
        fail(whyNot, std::move(reason));
        return std::nullopt;
    }
    std::string_view host = rest.substr(0, colon);
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed)
        host = host.substr(1, host.size() - 2);
    if (bracketed ? !isIpv6Literal(host) : !isHostName(host)) {
        fail(whyNot, partReason("host", host, name, "is not a host name or address"));
        return std::nullopt;
    }
    const std::optional<int> port = parsePort(rest.substr(colon + 1));
    if (!port) {
        fail(whyNot, partReason("port", rest.substr(colon + 1), name, "is not a number 1..65535"));
        return std::nullopt;
    }
    // The host is stored without its brackets and as a copy, so the result does not depend on the
    // caller's `name`.
    return NetworkAddress{scheme->scheme, std::string(host), *port};
}
