// Reading the configuration: toml++ parses the file, and each key's rule below checks its
// value where it stands, so that a problem names the line of the key that holds it.
#include "bridge/Config.h"

#include "board/CaptureOptions.h"
#include "registry/Registry.h"
#include "text/Quoted.h"

#include <toml++/toml.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace bridge {
namespace {

// An hour in milliseconds, as is kMaxTimeoutMs; the limits in seconds, 86'400, are a day.
constexpr int kMaxPollMs = 3'600'000;
constexpr int kMinPollMs = 10;
constexpr int kMaxHeartbeatS = 86'400;
constexpr double kMaxEveryS = 86'400;
constexpr int kMaxTimeoutMs = 3'600'000;
// The registered ports of MQTT and of MQTT over TLS, used when the url names none.
constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;
// The bridge's own topics live beside the boards' under the prefix.
constexpr std::string_view kReservedName = "bridge";
// The capture options of any scope: each board takes those its descriptor has.
constexpr std::string_view kScopeOptions[] = {"timebase", "source", "edge", "channels", "level"};

std::string kindList()
{
    std::string kinds;
    for (const std::string_view name : registry::boardNames())
        kinds += (kinds.empty() ? "" : ", ") + std::string(name);
    return kinds;
}

// toml++ counts lines from 1, and 0 stands for a node without a position; ConfigError then leaves
// the line out.
int lineOf(const toml::node &node)
{
    return int(node.source().begin.line);
}

// Reports problems of one file.
class Checker {
public:
    explicit Checker(const std::string &file) : m_file(file) {}

    // Both forms throw and never return, which lets the readers below use a pointer after its null
    // check without an else.
    [[noreturn]] void fail(int line, const std::string &reason) const { throw ConfigError(m_file, line, reason); }
    [[noreturn]] void fail(const toml::node &node, const std::string &reason) const { fail(lineOf(node), reason); }

    std::string string(const toml::node &node, std::string_view key) const
    {
        const auto *value = node.as_string();
        if (!value)
            fail(node, std::string(key) + ": expected a string in quotes, not " + typeName(node));
        return value->get();
    }

    std::int64_t integer(const toml::node &node, std::string_view key) const
    {
        const auto *value = node.as_integer();
        if (!value)
            fail(node, std::string(key) + ": expected a whole number, not " + typeName(node));
        return value->get();
    }

    // The range is checked in 64 bits before the value is narrowed, so 5000000000 is refused and
    // not wrapped. `what` completes the sentence: qos = 3 gives "qos: 3 is not a quality of
    // service from 0 to 2".
    int integerIn(const toml::node &node, std::string_view key, std::int64_t low, std::int64_t high,
                  std::string_view what) const
    {
        const std::int64_t value = integer(node, key);
        if (value < low || value > high)
            fail(node, std::string(key) + ": " + std::to_string(value) + " is not " + std::string(what) + " from "
                           + std::to_string(low) + " to " + std::to_string(high));
        return int(value);
    }

    bool boolean(const toml::node &node, std::string_view key) const
    {
        const auto *value = node.as_boolean();
        if (!value)
            fail(node, std::string(key) + ": expected true or false, not " + typeName(node));
        return value->get();
    }

    // The words fit after "expected ..., not ..." in the messages above.
    static std::string typeName(const toml::node &node)
    {
        switch (node.type()) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "a whole number";
        case toml::node_type::floating_point: return "a number with a fraction";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        // What remains for a value in a parsed file are TOML's dates, times and date-times.
        default: return "a date or time";
        }
    }

    const std::string &file() const { return m_file; }

private:
    // A reference, not a copy: the file name must outlive the Checker, as parseConfig's parameter
    // does.
    const std::string &m_file;
};

bool hasControlCharacter(std::string_view text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as below 0x20.
    return std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
}

// A prefix of topics: levels split by '/', none empty, no wildcard, not one of the
// broker's own ($SYS).
std::optional<std::string> topicPrefixProblem(std::string_view prefix)
{
    // This comes first because front() and back() below need at least one character.
    if (prefix.empty())
        return "the prefix is empty";
    if (prefix.find_first_of("+#") != std::string_view::npos)
        return text::quoted(prefix) + " holds '+' or '#', which subscribers read as wildcards";
    // "a/b" passes; "/a", "a/" and "a//b" each hold an empty level.
    if (prefix.front() == '/' || prefix.back() == '/' || prefix.find("//") != std::string_view::npos)
        return text::quoted(prefix) + " has an empty level (a '/' at an end or two together)";
    if (prefix.front() == '$')
        return text::quoted(prefix) + " starts with '$', which the broker keeps for its own topics";
    if (hasControlCharacter(prefix))
        return text::quoted(prefix) + " holds a control character";
    return std::nullopt;
}

std::optional<std::string> nameProblem(std::string_view name)
{
    if (name.empty())
        return "the name is empty";
    // The check of allowed characters below would refuse these three too; this one comes before it
    // to give the real reason.
    if (name.find_first_of("+#/") != std::string_view::npos)
        return text::quoted(name) + " holds '+', '#' or '/': a name is one level of its topics";
    // Spelled out as ranges, so the answer does not depend on the locale as isalpha's does.
    const auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    if (!std::all_of(name.begin(), name.end(), allowed))
        return text::quoted(name) + " is not a name of letters A-Z and a-z, digits, '_' and '-'";
    if (name == kReservedName)
        return "'bridge' is the bridge's own topic (P/bridge/state): choose another name";
    return std::nullopt;
}

// mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; HOST may be an IPv6 address in brackets.
std::optional<std::string> readUrl(std::string_view url, BrokerConfig &broker)
{
    const std::string shown = text::quoted(url);
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return shown + " is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
    const std::string_view name = url.substr(0, scheme);
    if (name != "mqtt" && name != "mqtts")
        return shown + ": the scheme is mqtt:// or mqtts:// (TLS)";
    // Set before the rest is checked, since the default port below depends on it. On a problem the
    // caller throws, so a half-filled broker is not used.
    broker.tls = name == "mqtts";
    std::string_view rest = url.substr(scheme + 3);
    if (rest.ends_with('/'))
        rest.remove_suffix(1);
    if (rest.find_first_of("/@?#") != std::string_view::npos)
        return shown + ": give the host and the port only (mqtt://HOST:PORT), no user, path or query";
    std::string_view host = rest;
    std::string_view port;
    // The brackets keep the address's own colons apart from the port's: "[::1]:1884" gives the
    // host "::1", then ":1884" as the rest and 1884 as the port.
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return shown + ": the IPv6 address has no closing ']'";
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return shown + ": expected ':PORT' after the IPv6 address";
        port = after.empty() ? after : after.substr(1);
    } else if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        // Split at the first colon. An IPv6 address without brackets, such as fe80::1, leaves ":1"
        // as its port and is refused below as no number.
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (port.empty())
            return shown + ": the port after ':' is missing";
    }
    if (host.empty() || hasControlCharacter(host))
        return shown + ": the host is missing";
    broker.host = std::string(host);
    broker.port = broker.tls ? kMqttsPort : kMqttPort;
    if (!port.empty()) {
        int value = 0;
        const bool digits = std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        // At most five digits reach stoi, so it can neither throw nor overflow. A longer number
        // leaves the value at 0, which the range check refuses.
        if (digits && port.size() <= 5)
            value = std::stoi(std::string(port));
        if (!digits || value < 1 || value > 65535)
            return shown + ": " + text::quoted(port) + " is not a port from 1 to 65535";
        broker.port = value;
    }
    // Kept as written, for the messages that quote it.
    broker.url = std::string(url);
    return std::nullopt;
}

// The first line of the password file, which only its owner may read.
std::optional<std::string> readPassword(const std::string &path, std::string &password)
{
    struct stat st{};
    // stat follows symbolic links, so the type and mode checked are those of the file the link
    // leads to.
    if (::stat(path.c_str(), &st) != 0)
        return text::quoted(path, '\'', text::kWhole) + ": " + std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return text::quoted(path, '\'', text::kWhole) + " is not a file";
    // Any permission bit for group or others is enough: 0640 & 077 is 040 and is refused, 0600 &
    // 077 is 0 and passes.
    if (st.st_mode & 077) {
        char mode[8];
        // 07777 drops the file type and keeps the permission and special bits; 0640 is shown as
        // "0640". Four octal digits and the terminator fit the eight bytes.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return text::quoted(path, '\'', text::kWhole) + " has mode " + mode
               + ": others than its owner may read it; make it 0600 (chmod 600)";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return text::quoted(path, '\'', text::kWhole) + ": " + std::strerror(errno);
    // Only the line end is removed, with the '\r' of a CRLF file below; spaces are part of the
    // password.
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        return text::quoted(path, '\'', text::kWhole) + " holds no password on its first line";
    return std::nullopt;
}

std::optional<std::string> readableFileProblem(const std::string &path)
{
    // Opening it is the whole test: the content is not looked at here.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return text::quoted(path, '\'', text::kWhole) + ": " + std::strerror(errno);
    return std::nullopt;
}

using KeyRule = std::function<void(const toml::node &, std::string_view key)>;

// Runs the rule of each key of a table; a key without one is refused, naming those there are.
void readTable(const Checker &check, const toml::table &table, const std::map<std::string_view, KeyRule> &rules,
               std::string_view where)
{
    // toml++ keeps a table sorted by key, so the rules do not run in the order of the file. A rule
    // must not rely on another key having been read; checks across keys belong after this call.
    // The first problem throws, and later keys are not looked at.
    for (const auto &[key, value] : table) {
        const auto rule = rules.find(key.str());
        if (rule == rules.end()) {
            std::string known;
            for (const auto &[name, unused] : rules)
                known += (known.empty() ? "" : ", ") + std::string(name);
            // The key's own line is preferred, as a value may begin on a later one; the value's
            // line serves when the key has no position.
            check.fail(int(key.source().begin.line ? key.source().begin.line : value.source().begin.line),
                       "unknown key " + text::quoted(key.str()) + " in " + std::string(where) + " (" + known + ")");
        }
        rule->second(value, key.str());
    }
}

// Fills a BrokerConfig in two passes: each key by its own rule, then the checks that need two keys
// together. Keys not given keep the defaults of BrokerConfig.
BrokerConfig readBroker(const Checker &check, const toml::node &node)
{
    const toml::table *table = node.as_table();
    if (!table)
        check.fail(node, "broker: expected a table [broker]");
    BrokerConfig broker;
    // These lines outlive the rules so that the checks after readTable can still point at the key.
    std::optional<int> passwordLine;
    std::optional<std::string> passwordFile;
    std::optional<int> caLine;
    // Makes the rule for a topic prefix. It writes through a reference into `broker`, so it may
    // only be used while that local lives; both prefixes share it.
    const auto prefix = [&](std::string &target) {
        return [&check, &target](const toml::node &value, std::string_view key) {
            target = check.string(value, key);
            if (const auto problem = topicPrefixProblem(target))
                check.fail(value, std::string(key) + ": " + *problem);
        };
    };
    const std::map<std::string_view, KeyRule> rules{
        {"url",
         [&](const toml::node &value, std::string_view key) {
             if (const auto problem = readUrl(check.string(value, key), broker))
                 check.fail(value, "url: " + *problem);
         }},
        {"client_id",
         [&](const toml::node &value, std::string_view key) {
             broker.clientId = check.string(value, key);
             if (broker.clientId.empty() || hasControlCharacter(broker.clientId))
                 check.fail(value, "client_id: " + text::quoted(broker.clientId)
                                       + " is no client id (empty or with a control character)");
         }},
        {"username",
         [&](const toml::node &value, std::string_view key) {
             // An empty name is refused, so from here on a username that is set is also not empty.
             broker.username = check.string(value, key);
             if (broker.username->empty())
                 check.fail(value, "username: the name is empty");
         }},
        {"password_file",
         [&](const toml::node &value, std::string_view key) {
             passwordFile = check.string(value, key);
             passwordLine = lineOf(value);
             // Read into a local and handed over only after the check, so broker.password is set
             // just when the file held one.
             std::string password;
             if (const auto problem = readPassword(*passwordFile, password))
                 check.fail(value, "password_file: " + *problem);
             broker.password = std::move(password);
         }},
        {"ca_file",
         [&](const toml::node &value, std::string_view key) {
             broker.caFile = check.string(value, key);
             caLine = lineOf(value);
             if (const auto problem = readableFileProblem(*broker.caFile))
                 check.fail(value, "ca_file: " + *problem);
         }},
        {"topic_prefix", prefix(broker.topicPrefix)},
        {"discovery", [&](const toml::node &value, std::string_view key) { broker.discovery = check.boolean(value, key); }},
        {"discovery_prefix", prefix(broker.discoveryPrefix)},
        {"qos",
         [&](const toml::node &value, std::string_view key) {
             broker.qos = check.integerIn(value, key, 0, 2, "a quality of service");
         }},
    };
    readTable(check, *table, rules, "[broker]");
    // Checked here because "password_file" sorts before "username": within its rule the username
    // would not have been read yet.
    if (passwordLine && !broker.username)
        check.fail(*passwordLine, "password_file: a password needs a username beside it");
    // The same holds for ca_file, which is read before url has set broker.tls.
    if (caLine && !broker.tls)
        check.fail(*caLine, "ca_file: only an mqtts:// url uses it (the url is " + text::quoted(broker.url) + ")");
    return broker;
}

// Reads one [[board]] in three steps: each key by its own rule, then the presence of name, kind
// and port, and last what depends on the kind. Checking the kind last lets poll_ms or level stand
// before or after it in the file.
BoardConfig readBoard(const Checker &check, const toml::node &node)
{
    const toml::table *table = node.as_table();
    if (!table)
        check.fail(node, "board: expected tables [[board]]");
    BoardConfig board;
    // The line of the table itself, named for a missing key and for a name or port already taken.
    board.line = lineOf(node);
    // Keys that belong to some kinds only are checked once the kind is known.
    std::vector<std::pair<std::string_view, int>> ioOnly, scopeOnly;
    // Set by their rules, these show that the key was there, which an empty string in `board`
    // would not tell apart.
    std::optional<int> nameLine, kindLine, portLine;
    struct ScopeOption {
        std::string name, value;
        int line;
    };
    // Kept as text until the board's descriptor is known, each with its line, as the check comes
    // after the rules have run.
    std::vector<ScopeOption> scopeOptions;
    std::map<std::string_view, KeyRule> rules{
        {"name",
         [&](const toml::node &value, std::string_view key) {
             board.name = check.string(value, key);
             nameLine = lineOf(value);
             if (const auto problem = nameProblem(board.name))
                 check.fail(value, "name: " + *problem);
         }},
        {"kind",
         [&](const toml::node &value, std::string_view key) {
             board.kind = check.string(value, key);
             kindLine = lineOf(value);
             const std::vector<std::string_view> kinds = registry::boardNames();
             // Past this check the kind is one of the registry's, so the later choice between
             // scope and I/O board need not deal with an unknown one.
             if (std::find(kinds.begin(), kinds.end(), board.kind) == kinds.end())
                 check.fail(value, "kind: " + text::quoted(board.kind) + " is not a kind of board (" + kindList() + ")");
         }},
        {"port",
         [&](const toml::node &value, std::string_view key) {
             board.port = check.string(value, key);
             portLine = lineOf(value);
             if (board.port.empty())
                 check.fail(value, "port: the port is empty; give COM1, COM2, a device path or rfc2217://HOST:PORT");
         }},
        {"poll_ms",
         [&](const toml::node &value, std::string_view key) {
             board.pollMs = check.integerIn(value, key, kMinPollMs, kMaxPollMs, "a poll period in ms");
             // The key is a view into the parsed table, which outlives this list.
             ioOnly.emplace_back(key, lineOf(value));
         }},
        {"heartbeat_s",
         [&](const toml::node &value, std::string_view key) {
             // Taken for both kinds of board, so it goes into neither list.
             board.heartbeatS = check.integerIn(value, key, 1, kMaxHeartbeatS, "a number of seconds");
         }},
        {"every_s",
         [&](const toml::node &value, std::string_view key) {
             // value<double>() also converts a whole number, so 5 and 0.5 are both taken; true and
             // false are turned away by name.
             const std::optional<double> seconds = value.value<double>();
             if (!seconds || value.is_boolean())
                 check.fail(value, "every_s: expected a number of seconds, not " + Checker::typeName(value));
             // Written as a negated range so that TOML's nan, for which every comparison is false,
             // is refused as well. 0 is within the range.
             if (!(*seconds >= 0 && *seconds <= kMaxEveryS)) {
                 std::ostringstream shown;
                 // A stream shows 90000.5 as 90000.5, where std::to_string would add zeros up to
                 // six decimals.
                 shown << *seconds;
                 check.fail(value, "every_s: " + shown.str() + " is not a number of seconds from 0 to 86400");
             }
             board.everyS = *seconds;
             scopeOnly.emplace_back(key, lineOf(value));
         }},
        {"timeout_ms",
         [&](const toml::node &value, std::string_view key) {
             board.timeoutMs = check.integerIn(value, key, 1, kMaxTimeoutMs, "a time-out in ms");
         }},
    };
    // One rule serves all the scope options. It takes the name from its `key` argument and not
    // from the loop variable, which is gone by the time the rule runs.
    for (const std::string_view option : kScopeOptions)
        rules[option] = [&](const toml::node &value, std::string_view key) {
            std::string given;
            // level = 128 and level = "128" both become the text "128", the form applyOption
            // takes.
            if (value.is_integer())
                given = std::to_string(value.as_integer()->get());
            else
                given = check.string(value, key);
            scopeOptions.push_back({std::string(key), given, lineOf(value)});
        };
    readTable(check, *table, rules, "[[board]]");
    // The name is checked first, because the two messages after it use it.
    if (!nameLine)
        check.fail(board.line, "[[board]] has no name");
    if (!kindLine)
        check.fail(board.line, "board " + board.name + " has no kind (" + kindList() + ")");
    if (!portLine)
        check.fail(board.line, "board " + board.name + " has no port");
    // A null pointer means a kind that is not a scope, since unknown kinds were refused by their
    // rule.
    if (const board::ScopeBoard *scope = registry::findScopeBoard(board.kind)) {
        if (!ioOnly.empty())
            check.fail(ioOnly.front().second, std::string(ioOnly.front().first) + ": " + board.kind
                                                    + " captures every every_s; poll_ms is for I/O boards");
        // The capture options as boardctl takes them, by the boards' own rules.
        board.settings = board::defaultSettings(*scope);
        // Each option changes the settings left by the one before, starting from the board's
        // defaults; what is not given keeps its default.
        for (const ScopeOption &option : scopeOptions)
            if (const std::optional<std::string> problem =
                    board::applyOption(*scope, option.name, option.value, board.settings))
                check.fail(option.line, option.name + ": " + *problem);
    } else {
        if (!scopeOnly.empty())
            check.fail(scopeOnly.front().second, std::string(scopeOnly.front().first) + ": " + board.kind
                                                     + " polls every poll_ms; every_s is for scopes");
        // No scope option fits an I/O board, so naming the first one is enough.
        if (!scopeOptions.empty())
            check.fail(scopeOptions.front().line, board.kind + " has no option " + scopeOptions.front().name);
    }
    return board;
}

} // namespace

ConfigError::ConfigError(std::string file, int line, std::string reason)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
      m_file(std::move(file)), m_line(line), m_reason(std::move(reason))
{
}

std::string defaultClientId()
{
    char host[256] = {};
    // gethostname need not end a name it cuts short; one byte held back in a zeroed array makes
    // sure of the terminator.
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
        return "boardbridge";
    return std::string("boardbridge-") + host;
}

// Works on text alone, with `file` serving only for messages, though a password_file or ca_file
// named in the text is opened. It returns a complete Config or throws ConfigError for the first
// problem.
Config parseConfig(const std::string &text, const std::string &file)
{
    const Checker check(file);
    toml::table root;
    try {
        root = toml::parse(text, file);
    } catch (const toml::parse_error &error) {
        // A mistake in the TOML syntax takes the same form as a refused value: file, line and
        // reason.
        check.fail(int(error.source().begin.line), std::string(error.description()));
    }
    Config config;
    config.file = file;
    // Each name and port with the line of the board that took it first.
    std::map<std::string, int> names, ports;
    const std::map<std::string_view, KeyRule> rules{
        {"broker", [&](const toml::node &value, std::string_view) { config.broker = readBroker(check, value); }},
        {"board",
         [&](const toml::node &value, std::string_view) {
             const toml::array *boards = value.as_array();
             if (!boards)
                 check.fail(value, "board: expected tables [[board]]");
             for (const toml::node &entry : *boards) {
                 BoardConfig board = readBoard(check, entry);
                 if (const auto [at, added] = names.emplace(board.name, board.line); !added)
                     check.fail(board.line, "name " + text::quoted(board.name) + " is already the board of line "
                                                + std::to_string(at->second));
                 // Ports are compared as the text written in the file.
                 if (const auto [at, added] = ports.emplace(board.port, board.line); !added)
                     check.fail(board.line, "port " + text::quoted(board.port, '\'', text::kWhole)
                                                + " is already the port of the board of line "
                                                + std::to_string(at->second));
                 config.boards.push_back(std::move(board));
             }
         }},
    };
    readTable(check, root, rules, "the file");
    // The rule refuses an empty client_id, so an empty one here was not given, be it in [broker]
    // or for want of that table.
    if (config.broker.clientId.empty())
        config.broker.clientId = defaultClientId();
    return config;
}

Config loadConfig(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ConfigError(file, 0, std::string("cannot read it: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // The input is asked, not `text`: an empty file inserts nothing and sets only the failbit of
    // `text`, and it is then parsed as a configuration without boards.
    if (in.bad())
        throw ConfigError(file, 0, std::string("cannot read it: ") + std::strerror(errno));
    return parseConfig(text.str(), file);
}

} // namespace bridge
