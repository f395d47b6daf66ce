// The bridge: the broker's connection and the boards' workers, joined by the topics.
// On every connection it says online on P/bridge/state, subscribes to the boards'
// commands and, once the broker has shown which discovery messages of this bridge it
// keeps, clears those of boards no longer configured and publishes the boards' own.
#pragma once

#include "bridge/BoardWorker.h"
#include "bridge/Config.h"
#include "bridge/Log.h"
#include "bridge/MqttConnection.h"
#include "bridge/Topics.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace bridge {

class Bridge : public BoardOutput {
public:
    // Throws std::runtime_error when the connection cannot be set up (TLS).
    Bridge(const Config &config, Log &log);
    ~Bridge() override;

    void start();
    // Says offline for the bridge and every board, waits up to `deadline` for the broker
    // to have it, and ends every thread.
    void stop(std::chrono::milliseconds deadline);
    bool credentialsRefused() const { return m_connection->credentialsRefused(); }
    bool waitForRefusal(std::chrono::milliseconds timeout) { return m_connection->waitForRefusal(timeout); }

    void state(const std::string &board, std::string json) override;
    void availability(const std::string &board, bool online) override;
    void record(const std::string &board, std::string text) override;

private:
    void connected();
    void message(const std::string &topic, std::string_view payload, bool retained);
    void subscribed(int mid);
    void publishDiscovery();

    const Config &m_config;
    Log &m_log;
    Topics m_topics;
    std::unique_ptr<MqttConnection> m_connection;
    std::map<std::string, std::unique_ptr<BoardWorker>> m_workers;

    // The discovery messages of this bridge that the broker holds, gathered from the
    // subscription to them until the acknowledgement of the next one (the commands'),
    // which the broker sends after all of them.
    std::mutex m_mutex;
    int m_commandsMid = 0;
    bool m_gathering = false;
    std::set<std::string> m_found;
};

} // namespace bridge
