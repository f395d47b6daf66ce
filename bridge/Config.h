// The bridge's configuration, read from a TOML file and checked whole before anything
// starts: the broker to publish on and the boards to serve.
//
//   [broker]
//   url = "mqtts://broker.lab:8883"     # mqtt:// (port 1883) or mqtts:// (TLS, port 8883)
//   client_id = "bench-3"               # default boardbridge-<hostname>
//   username = "bench3"                 # password_file beside it, mode 0600
//   topic_prefix = "boardhost"
//   [[board]]
//   name = "panel1"  kind = "varo"  port = "/dev/ttyUSB0"  poll_ms = 500
//
// A problem names the file, the line and the reason ("bridge.toml:12: poll_ms: 0 is not
// a poll period from 50 to 3600000 ms"); the password is read here and shown nowhere.
#pragma once

#include "board/ScopeSettings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {

struct BrokerConfig {
    std::string url = "mqtt://127.0.0.1:1883";
    bool tls = false;                      // mqtts://
    std::string host = "127.0.0.1";
    int port = 1883;
    std::string clientId;                  // default boardbridge-<hostname>
    std::optional<std::string> username;
    std::optional<std::string> password;   // the password_file's first line
    std::optional<std::string> caFile;     // mqtts without it: the system's certificates
    std::string topicPrefix = "boardhost";
    bool discovery = true;
    std::string discoveryPrefix = "homeassistant";
    int qos = 0;                           // of state, records and errors
};

struct BoardConfig {
    std::string name;                      // [A-Za-z0-9_-]+, unique; the topics' N
    std::string kind;                      // "varo", "tarnel" or "borvis"
    std::string port;                      // as boardctl --port takes it
    int pollMs = 500;                      // varo: one poll each
    int heartbeatS = 60;                   // state published at least this often
    double everyS = 10;                    // scopes: one capture each; 0 = only on command
    std::optional<int> timeoutMs;          // read time-out; nothing: boardctl's default
    board::ScopeSettings settings;         // scopes: the capture, by boardctl's options
    int line = 0;                          // of its [[board]] header, for messages
};

struct Config {
    std::string file;
    BrokerConfig broker;
    std::vector<BoardConfig> boards;
};

// A configuration refused: where and why. what() is "FILE:LINE: REASON" ("FILE: REASON"
// without a line).
class ConfigError : public std::runtime_error {
public:
    ConfigError(std::string file, int line, std::string reason);
    const std::string &file() const { return m_file; }
    int line() const { return m_line; }
    const std::string &reason() const { return m_reason; }

private:
    std::string m_file;
    int m_line;
    std::string m_reason;
};

// Reads and checks the file; the password file too. Throws ConfigError.
Config loadConfig(const std::string &file);
// The same over text already read, `file` naming it in messages; relative paths in it
// (password_file, ca_file) are taken as given.
Config parseConfig(const std::string &text, const std::string &file);

// The client id when none is configured: boardbridge-<hostname>.
std::string defaultClientId();

} // namespace bridge
