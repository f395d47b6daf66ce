// The connection to the broker, over libmosquitto, on a network thread of its own. It
// connects (TLS for mqtts://, verifying the server against the CA file or the system's
// certificates; the username and password), leaves a last will, and after a loss
// connects again with a back-off of 1 s doubling to 30 s. The credentials refused end it
// for good (credentialsRefused()).
//
// Messages go out through an Outbox: at most kMaxInFlight are with the library at a time,
// the rest wait there, the latest of each topic, so nothing queues without bound while
// the broker is away or slow; the retained ones are sent again after each new connection.
// Callbacks run on the network thread; publish() and subscribe() may be called from any.
#pragma once

#include "bridge/Config.h"
#include "bridge/Log.h"
#include "bridge/Outbox.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace bridge {

class MqttConnection {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(const std::string &topic, std::string_view payload, bool retained)> message;
        std::function<void(int mid)> subscribed;
    };
    static constexpr std::size_t kMaxInFlight = 64;
    static constexpr std::chrono::seconds kFirstRetry{1};
    static constexpr std::chrono::seconds kLastRetry{30};

    // The will is `willPayload` retained on `willTopic`, at QoS 1. Throws
    // std::runtime_error when the library refuses the settings (a CA file it cannot load).
    MqttConnection(const BrokerConfig &broker, Message will, Log &log, Events events);
    ~MqttConnection();
    MqttConnection(const MqttConnection &) = delete;
    MqttConnection &operator=(const MqttConnection &) = delete;

    void start();
    void publish(Message message);
    // The message id of the subscription, whose acknowledgement Events::subscribed reports;
    // 0 when not connected (subscriptions are made again in Events::connected).
    int subscribe(const std::string &filter, int qos);
    void unsubscribe(const std::string &filter);
    // Sends `last` (when connected: waits until the broker has them, up to `deadline`),
    // disconnects and ends the network thread.
    void stop(std::vector<Message> last, std::chrono::milliseconds deadline);

    // The broker refused the username or password: the thread has ended.
    bool credentialsRefused() const { return m_credentialsRefused; }
    // Waits until the credentials were refused or `timeout` passed.
    bool waitForRefusal(std::chrono::milliseconds timeout);

private:
    void run();
    void loopConnected();
    void waitBeforeRetry(std::chrono::seconds delay);
    void sendWaiting(std::unique_lock<std::mutex> &lock);
    void failed(const std::string &reason);

    static void onConnect(mosquitto *, void *self, int rc);
    static void onDisconnect(mosquitto *, void *self, int rc);
    static void onPublish(mosquitto *, void *self, int mid);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);
    static void onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted);
    static void onLibraryLog(mosquitto *, void *self, int level, const char *text);
    // The library's last error message, as ": MESSAGE" after a failure's reason; on the
    // network thread only.
    std::string takeLibraryError();

    const BrokerConfig &m_broker;
    Log &m_log;
    Events m_events;
    mosquitto *m_client = nullptr;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Outbox m_outbox;
    bool m_connected = false;
    bool m_wasUp = false;                      // this attempt's connection was accepted
    std::size_t m_inFlight = 0;
    bool m_stopping = false;
    std::vector<Message> m_last;
    std::set<int> m_lastIds;                   // of `m_last`, until the broker has them
    std::chrono::steady_clock::time_point m_stopDeadline;
    std::atomic<bool> m_credentialsRefused = false;
    std::string m_lastFailure;                 // logged once until something else happens
    std::string m_refusal;                     // why the broker refused this attempt
    std::string m_libraryError;
};

} // namespace bridge
