// The broker's connection on libmosquitto. The library is told that it runs in a thread
// of ours (mosquitto_threaded_set), so that a publish from a board's thread only queues
// its packet and wakes our loop, which writes it; its own reconnecting is not used, since
// its back-off grows by the square of the attempts, not by doubling.
#include "bridge/MqttConnection.h"

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace bridge {
namespace {

// An MQTT broker gives up on a silent client after one and a half times this, 45 s, and then
// publishes the will.
constexpr int kKeepAliveS = 30;
// Also bounds how long a connected loop takes to notice stop(), which does not interrupt
// mosquitto_loop().
constexpr int kLoopTimeoutMs = 200;
constexpr int kCredentialsBad = 4;      // CONNACK: bad user name or password
constexpr int kNotAuthorised = 5;       // CONNACK: not authorized

std::string errorText(int rc)
{
    // Must be called right after the failing call, before anything else can change errno.
    if (rc == MOSQ_ERR_ERRNO)
        return std::strerror(errno);
    return mosquitto_strerror(rc);
}

std::string seconds(std::chrono::seconds delay)
{
    return std::to_string(delay.count()) + " s";
}

} // namespace

MqttConnection::MqttConnection(const BrokerConfig &broker, Message will, Log &log, Events events)
    : m_broker(broker), m_log(log), m_events(std::move(events))
{
    // The `true` asks for a clean session, so the broker keeps no subscriptions between
    // connections. `this` comes back as `self` in the callbacks.
    m_client = mosquitto_new(broker.clientId.c_str(), true, this);
    if (!m_client)
        throw std::runtime_error(std::string("the MQTT client could not be made: ") + std::strerror(errno));
    // Without this a QoS 0 publish could write its packet at once and call onPublish() from inside
    // sendWaiting(), which already holds m_mutex.
    mosquitto_threaded_set(m_client, true);
    mosquitto_connect_callback_set(m_client, onConnect);
    mosquitto_disconnect_callback_set(m_client, onDisconnect);
    mosquitto_publish_callback_set(m_client, onPublish);
    mosquitto_message_callback_set(m_client, onMessage);
    mosquitto_subscribe_callback_set(m_client, onSubscribe);
    mosquitto_log_callback_set(m_client, onLibraryLog);
    // The will travels in the CONNECT packet, so it has to be set before start(). It is sent with
    // QoS 1 and retained.
    mosquitto_will_set(m_client, will.topic.c_str(), int(will.payload.size()), will.payload.data(), 1, true);
    if (broker.username) {
        const char *password = broker.password ? broker.password->c_str() : nullptr;
        mosquitto_username_pw_set(m_client, broker.username->c_str(), password);
    }
    if (broker.tls) {
        int rc = MOSQ_ERR_SUCCESS;
        // A configured CA file is used by itself, with no client certificate or key; otherwise the
        // system's certificates are used.
        if (broker.caFile)
            rc = mosquitto_tls_set(m_client, broker.caFile->c_str(), nullptr, nullptr, nullptr, nullptr);
        else
            rc = mosquitto_int_option(m_client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("TLS could not be set up: " + errorText(rc));
    }
}

MqttConnection::~MqttConnection()
{
    // The thread works on m_client, so it must have ended before the client is destroyed. The zero
    // deadline means no waiting for acknowledgements.
    if (m_thread.joinable())
        stop({}, std::chrono::milliseconds(0));
    mosquitto_destroy(m_client);
}

void MqttConnection::start()
{
    m_thread = std::thread([this] { run(); });
}

// Messages pass through the outbox whether or not there is a connection; while there is none they
// stay there until onConnect() sends them.
void MqttConnection::publish(Message message)
{
    std::unique_lock lock(m_mutex);
    m_outbox.post(std::move(message));
    sendWaiting(lock);
}

// Returns the message id that the subscribed event later reports, or 0 on failure, a value MQTT
// does not use as a packet id. Unlike publish(), nothing is queued for a later connection.
int MqttConnection::subscribe(const std::string &filter, int qos)
{
    int mid = 0;
    if (mosquitto_subscribe(m_client, &mid, filter.c_str(), qos) != MOSQ_ERR_SUCCESS)
        return 0;
    return mid;
}

void MqttConnection::unsubscribe(const std::string &filter)
{
    mosquitto_unsubscribe(m_client, nullptr, filter.c_str());
}

// Hands waiting messages to the library while it holds fewer than kMaxInFlight.
void MqttConnection::sendWaiting(std::unique_lock<std::mutex> &)
{
    if (!m_connected)
        return;
    while (m_inFlight < kMaxInFlight) {
        // Taken one at a time, so that when the connection turns out to be gone there is a single
        // message to put back.
        std::vector<Message> next = m_outbox.take(1);
        if (next.empty())
            return;
        const Message &message = next.front();
        int mid = 0;
        const int rc = mosquitto_publish(m_client, &mid, message.topic.c_str(), int(message.payload.size()),
                                         message.payload.data(), message.qos, message.retain);
        if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST) {
            // Gone before the loop noticed: it waits for the next connection.
            m_outbox.post(message);
            m_connected = false;
            return;
        }
        // Other errors cost just this message: it is logged and dropped, and the loop goes on with
        // the next one.
        if (rc == MOSQ_ERR_SUCCESS)
            ++m_inFlight;
        else
            m_log.line("a message to " + message.topic + " was not sent: " + errorText(rc));
    }
}

// Asks the thread to finish and waits for it. The notification ends a retry wait at once; a
// running loop sees m_stopping after its current mosquitto_loop() call. The deadline covers the
// wait for acknowledgements of `last`, which are sent only if the broker is connected.
void MqttConnection::stop(std::vector<Message> last, std::chrono::milliseconds deadline)
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_last = std::move(last);
        m_stopDeadline = std::chrono::steady_clock::now() + deadline;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool MqttConnection::waitForRefusal(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // True as soon as onConnect() records refused credentials, false if the time passes first;
    // false therefore does not mean connected.
    return m_changed.wait_for(lock, timeout, [this] { return m_credentialsRefused.load(); });
}

// A failed attempt is logged when its reason is new, not at every retry.
void MqttConnection::failed(const std::string &reason)
{
    // A broker that keeps refusing for an hour with the same reason gives one line. onConnect()
    // clears m_lastFailure, so the next outage is logged again even if its reason is the same.
    // Both callers hold m_mutex.
    if (reason != m_lastFailure)
        m_log.line("broker " + m_broker.url + ": " + reason + "; trying again after 1 s, doubling up to "
                   + seconds(kLastRetry));
    m_lastFailure = reason;
}

// The thread's body: connect, loop until the connection ends, wait, try again. It ends on stop()
// or on refused credentials, which a retry would not cure.
void MqttConnection::run()
{
    std::chrono::seconds delay = kFirstRetry;
    bool first = true;
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping || m_credentialsRefused)
                return;
            // Reset for each attempt and set again by onConnect(), it tells a lost connection from
            // one that never came up.
            m_wasUp = false;
        }
        // The first call gives the library host, port and keep-alive; reconnecting reuses them.
        const int rc = first ? mosquitto_connect_async(m_client, m_broker.host.c_str(), m_broker.port, kKeepAliveS)
                             : mosquitto_reconnect_async(m_client);
        const std::string reason = errorText(rc) + takeLibraryError();
        first = false;
        if (rc == MOSQ_ERR_SUCCESS) {
            loopConnected();
            const std::lock_guard lock(m_mutex);
            m_connected = false;
            if (m_stopping || m_credentialsRefused)
                return;
            // After a connection that was up the back-off starts again from its first step.
            if (m_wasUp)
                delay = kFirstRetry;
        } else {
            const std::lock_guard lock(m_mutex);
            failed("cannot connect (" + reason + ")");
        }
        waitBeforeRetry(delay);
        // Doubled after the wait, so from a first step of 1 s the waits run 1, 2, 4 s and so on up
        // to kLastRetry.
        delay = std::min(delay * 2, kLastRetry);
    }
}

// Runs the library's loop until the connection ends, or until the last messages are with
// the broker once stop() was called.
void MqttConnection::loopConnected()
{
    bool lastSent = false;
    for (;;) {
        // Called without m_mutex, because the callbacks it runs lock that mutex themselves.
        const int rc = mosquitto_loop(m_client, kLoopTimeoutMs, 1);
        std::string reason = errorText(rc) + takeLibraryError();
        std::unique_lock lock(m_mutex);
        if (rc != MOSQ_ERR_SUCCESS) {
            // The broker's own refusal, stored by onConnect(), says more than the library's error
            // code and replaces it.
            if (!m_refusal.empty())
                reason = std::exchange(m_refusal, {});
            if (m_stopping || m_credentialsRefused)
                return;
            if (m_wasUp)
                m_log.line("broker " + m_broker.url + ": connection lost (" + reason + ")");
            else
                failed("cannot connect (" + reason + ")");
            return;
        }
        if (!m_stopping)
            continue;
        // Stopped before the broker accepted the connection, or after it was lost: the last
        // messages cannot be delivered.
        if (!m_connected)
            return;
        if (!lastSent) {
            // These go straight to the library, past the outbox and its in-flight limit. Their ids
            // are kept in m_lastIds, and onPublish() removes them as they complete.
            for (const Message &message : m_last) {
                int mid = 0;
                if (mosquitto_publish(m_client, &mid, message.topic.c_str(), int(message.payload.size()),
                                      message.payload.data(), message.qos, message.retain)
                    == MOSQ_ERR_SUCCESS)
                    m_lastIds.insert(mid);
            }
            lastSent = true;
        }
        if (m_lastIds.empty() || std::chrono::steady_clock::now() >= m_stopDeadline) {
            // mosquitto_loop() below runs onDisconnect(), which locks m_mutex; holding it here
            // would deadlock.
            lock.unlock();
            mosquitto_disconnect(m_client);
            // Writes the DISCONNECT; the loop then reports no connection.
            while (mosquitto_loop(m_client, kLoopTimeoutMs, 1) == MOSQ_ERR_SUCCESS) {
            }
            return;
        }
    }
}

void MqttConnection::waitBeforeRetry(std::chrono::seconds delay)
{
    std::unique_lock lock(m_mutex);
    // The predicate ignores spurious wake-ups, and returns at once if stop() came before the wait
    // began.
    m_changed.wait_for(lock, delay, [this] { return m_stopping; });
}

void MqttConnection::onConnect(mosquitto *, void *self, int rc)
{
    auto &connection = *static_cast<MqttConnection *>(self);
    if (rc != 0) {
        if (rc == kCredentialsBad || rc == kNotAuthorised) {
            connection.m_log.line("broker " + connection.m_broker.url + " refused the credentials ("
                                  + mosquitto_connack_string(rc) + ")");
            const std::lock_guard lock(connection.m_mutex);
            // Ends run() for good and wakes waitForRefusal(). Other refusals, such as code 3
            // (server unavailable), are retried.
            connection.m_credentialsRefused = true;
            connection.m_changed.notify_all();
        } else {
            // The loop ends this attempt next and names the refusal.
            const std::lock_guard lock(connection.m_mutex);
            connection.m_refusal = std::string("refused: ") + mosquitto_connack_string(rc);
        }
        return;
    }
    {
        // The retained messages wait again before anything new: a message of the same
        // topic published on connecting takes its place.
        const std::lock_guard lock(connection.m_mutex);
        connection.m_connected = true;
        connection.m_wasUp = true;
        // Counts sends on this connection alone; completions still owed from the previous one must
        // not use up places.
        connection.m_inFlight = 0;
        connection.m_lastFailure.clear();
        connection.m_outbox.resendRetained();
    }
    connection.m_log.line("connected to broker " + connection.m_broker.url + " as " + connection.m_broker.clientId);
    // Called with m_mutex released, so that the handler can call publish(), which locks it.
    if (connection.m_events.connected)
        connection.m_events.connected();
    std::unique_lock lock(connection.m_mutex);
    connection.sendWaiting(lock);
}

void MqttConnection::onDisconnect(mosquitto *, void *self, int)
{
    auto &connection = *static_cast<MqttConnection *>(self);
    const std::lock_guard lock(connection.m_mutex);
    // From here sendWaiting() leaves messages in the outbox.
    connection.m_connected = false;
}

void MqttConnection::onPublish(mosquitto *, void *self, int mid)
{
    auto &connection = *static_cast<MqttConnection *>(self);
    std::unique_lock lock(connection.m_mutex);
    // The last messages were not counted in m_inFlight, so their completion must not lower it.
    if (connection.m_lastIds.erase(mid))
        return;
    // A completion for a message sent before a reconnect can arrive after the count was reset; the
    // test keeps it from going below zero.
    if (connection.m_inFlight > 0)
        --connection.m_inFlight;
    // The freed place lets the next waiting message go, which is how a backlog larger than
    // kMaxInFlight drains.
    connection.sendWaiting(lock);
}

void MqttConnection::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto &connection = *static_cast<MqttConnection *>(self);
    // The payload is not null-terminated, hence the explicit length. The library frees the message
    // after the callback, so a handler must copy what it wants to keep.
    if (connection.m_events.message)
        connection.m_events.message(message->topic,
                                    std::string_view(static_cast<const char *>(message->payload),
                                                     std::size_t(message->payloadlen)),
                                    message->retain);
}

// The library says why TLS failed ("certificate verify failed") only in its log.
void MqttConnection::onLibraryLog(mosquitto *, void *self, int level, const char *text)
{
    if (level == MOSQ_LOG_ERR)
        static_cast<MqttConnection *>(self)->m_libraryError = text;
}

std::string MqttConnection::takeLibraryError()
{
    if (m_libraryError.empty())
        return {};
    // Hands the text over once and clears it, so that an old error is not attached to a later
    // failure.
    return ": " + std::exchange(m_libraryError, {});
}

void MqttConnection::onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted)
{
    auto &connection = *static_cast<MqttConnection *>(self);
    // The broker grants a QoS of 0 to 2 per filter; 128 reports failure. The subscribed event is
    // raised in either case.
    for (int i = 0; i < count; ++i)
        if (granted[i] > 2)
            connection.m_log.line("broker " + connection.m_broker.url + " refused a subscription (not allowed)");
    if (connection.m_events.subscribed)
        connection.m_events.subscribed(mid);
}

} // namespace bridge
