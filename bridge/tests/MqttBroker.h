// A real mosquitto for the tests, on a free loopback port of its own, with a password file
// and an ACL: the user "bridge" may write and read everything under boardhost/ and
// homeassistant/, the user "watcher" may read it and send commands. With TLS it listens
// with a certificate for localhost signed by a CA made for the test with openssl.
// And a watcher: a client of the test's own (libmosquitto, on its own thread) that keeps
// every message it receives.
#pragma once

#include "simulator/testing/ChildProcess.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;

inline constexpr const char *kBridgeUser = "bridge";
inline constexpr const char *kBridgePassword = "bridge-secret";
inline constexpr const char *kWatcherUser = "watcher";
inline constexpr const char *kWatcherPassword = "watcher-secret";

class MqttBroker {
public:
    enum class Tls { Off, On };
    // Makes its files in `dir` and starts; throws std::runtime_error when it does not come up.
    MqttBroker(const std::filesystem::path &dir, Tls tls = Tls::Off);
    ~MqttBroker();

    int port() const { return m_port; }
    std::string url() const;
    // The CA's certificate (TLS only).
    std::filesystem::path caFile() const { return m_dir / "ca.pem"; }
    // Killed at once, as a crash would; start() again on the same port (without its
    // retained messages, as a broker without persistence comes back).
    void kill();
    void start();

private:
    void makeCertificates();

    std::filesystem::path m_dir;
    Tls m_tls;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};

struct Received {
    std::string topic;
    std::string payload;
    bool retained = false;
    std::chrono::steady_clock::time_point at;
};

class MqttWatcher {
public:
    // Connects as the watcher and subscribes to `filter`; throws when it cannot. At QoS 0
    // the broker sends the retained messages at once, at 1 as its in-flight window lets it.
    MqttWatcher(const MqttBroker &broker, const std::string &filter = "#", int qos = 1);
    ~MqttWatcher();

    // The first message received (from the start, or after the first `skip` of them)
    // that matches, waiting up to the deadline.
    std::optional<Received> waitFor(const std::function<bool(const Received &)> &match,
                                    std::chrono::milliseconds deadline, std::size_t skip = 0);
    std::optional<Received> waitFor(const std::string &topic, const std::string &payload,
                                    std::chrono::milliseconds deadline, std::size_t skip = 0);
    std::vector<Received> received();
    // Waits until the broker has sent every retained message of a QoS 0 subscription: it
    // sends them before it acknowledges the next one.
    void sync();
    std::size_t count();
    void publish(const std::string &topic, const std::string &payload, bool retain = false);

private:
    static void onMessage(mosquitto *, void *self, const struct mosquitto_message *message);

    std::string m_filter;
    int m_qos;
    mosquitto *m_client = nullptr;
    std::mutex m_mutex;
    int m_acknowledged = 0;   // subscriptions acknowledged
    std::condition_variable m_arrived;
    std::vector<Received> m_received;
};
