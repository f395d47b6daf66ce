/*
 * Joins the broker's connection to the board workers: a worker's findings leave as MQTT messages,
 * and a message on a /set topic goes to the worker of its board. Each connection opens a round in
 * which connected() subscribes to the discovery topics and then the commands, message() gathers
 * what the broker retains, and subscribed() ends the round, clears what is stale and publishes
 * what is current. The round's state is shared under m_mutex. start() brings up the connection
 * before the workers, and stop() ends them in the opposite order.
 */
#include "bridge/Bridge.h"

#include "bridge/Discovery.h"
#include "bridge/VaroPayload.h"
#include "text/Quoted.h"

namespace bridge {
namespace {

// The broker's own bookkeeping (the bridge's and boards' availability, discovery) goes at
// least once; data at the configured quality.
int bookkeepingQos(const BrokerConfig &broker)
{
    // Quality 0 becomes 1 here, while 1 and 2 stay as configured.
    return std::max(1, broker.qos);
}

} // namespace

Bridge::Bridge(const Config &config, Log &log) : m_config(config), m_log(log), m_topics(config.broker.topicPrefix)
{
    MqttConnection::Events events;
    events.connected = [this] { connected(); };
    events.message = [this](const std::string &topic, std::string_view payload, bool retained) {
        message(topic, payload, retained);
    };
    events.subscribed = [this](int mid) { subscribed(mid); };
    m_connection = std::make_unique<MqttConnection>(
        config.broker, Message{m_topics.bridgeState(), std::string(kOffline), 1, true}, log, std::move(events));
    // The workers are declared after the connection, so they are destroyed before the connection
    // they publish to.
    for (const BoardConfig &board : config.boards)
        m_workers.emplace(board.name, makeBoardWorker(board, *this, log));
}

Bridge::~Bridge() = default;

void Bridge::start()
{
    if (m_config.boards.empty())
        m_log.line(m_config.file + " names no board: the bridge serves none");
    m_connection->start();
    for (auto &[name, worker] : m_workers)
        worker->start();
}

void Bridge::stop(std::chrono::milliseconds deadline)
{
    // The workers end first, so that none of them can publish a state or an online after the
    // offline messages below.
    for (auto &[name, worker] : m_workers)
        worker->stop();
    const int qos = bookkeepingQos(m_config.broker);
    std::vector<Message> last;
    for (const BoardConfig &board : m_config.boards)
        last.push_back({m_topics.availability(board.name), std::string(kOffline), qos, true});
    last.push_back({m_topics.bridgeState(), std::string(kOffline), qos, true});
    m_connection->stop(std::move(last), deadline);
}

void Bridge::state(const std::string &board, std::string json)
{
    // Retained, so a subscriber that comes later gets the last state at once.
    m_connection->publish({m_topics.state(board), std::move(json), m_config.broker.qos, true});
}

void Bridge::availability(const std::string &board, bool online)
{
    m_connection->publish({m_topics.availability(board), std::string(online ? kOnline : kOffline),
                           bookkeepingQos(m_config.broker), true});
}

void Bridge::record(const std::string &board, std::string text)
{
    // Not retained: a record reaches only those subscribed when it is captured.
    m_connection->publish({m_topics.record(board), std::move(text), m_config.broker.qos, false});
}

void Bridge::connected()
{
    m_connection->publish({m_topics.bridgeState(), std::string(kOnline), bookkeepingQos(m_config.broker), true});
    {
        // Emptied before the subscription below, since its retained messages may arrive straight
        // after it; what an earlier connection gathered must not count.
        const std::lock_guard lock(m_mutex);
        m_found.clear();
        m_gathering = true;
    }
    m_connection->subscribe(discoveryFilter(m_config.broker), 0);
    // This must follow the discovery subscription, because its acknowledgement marks the end of
    // the retained discovery messages.
    const int mid = m_connection->subscribe(m_topics.setFilter(), 1);
    const std::lock_guard lock(m_mutex);
    m_commandsMid = mid;
}

void Bridge::subscribed(int mid)
{
    std::set<std::string> found;
    {
        // The set is moved out under the lock, and the publishing below runs without it.
        const std::lock_guard lock(m_mutex);
        if (!m_gathering || mid != m_commandsMid)
            return;
        m_gathering = false;
        found = std::move(m_found);
    }
    m_connection->unsubscribe(discoveryFilter(m_config.broker));
    // With discovery switched off this stays empty, so everything found is cleared and
    // publishDiscovery() adds nothing.
    std::set<std::string> wanted;
    if (m_config.broker.discovery)
        for (const BoardConfig &board : m_config.boards)
            for (const DiscoveryMessage &discovery : discoveryMessages(board, m_config.broker, m_topics))
                wanted.insert(discovery.topic);
    int cleared = 0;
    for (const std::string &topic : found)
        if (!wanted.contains(topic)) {
            // An empty retained message makes the broker drop the one it holds on that topic.
            m_connection->publish({topic, {}, bookkeepingQos(m_config.broker), true});
            ++cleared;
        }
    if (cleared > 0)
        m_log.line("discovery: cleared " + std::to_string(cleared)
                   + " message(s) of boards or entities no longer configured");
    publishDiscovery();
}

void Bridge::publishDiscovery()
{
    if (!m_config.broker.discovery)
        return;
    for (const BoardConfig &board : m_config.boards)
        for (DiscoveryMessage &discovery : discoveryMessages(board, m_config.broker, m_topics))
            m_connection->publish({std::move(discovery.topic), std::move(discovery.payload),
                                   bookkeepingQos(m_config.broker), true});
}

void Bridge::message(const std::string &topic, std::string_view payload, bool retained)
{
    // Whatever is not a command came through the discovery subscription. Only retained, non-empty
    // messages of an open round show what the broker holds.
    if (!topic.ends_with("/set")) {
        const std::lock_guard lock(m_mutex);
        if (m_gathering && retained && !payload.empty())
            m_found.insert(topic);
        return;
    }
    const std::optional<std::string> name = m_topics.boardOfSet(topic);
    // An empty message is how a retained one is cleared: no command.
    if (!name || payload.empty())
        return;
    const auto worker = m_workers.find(*name);
    // Another bridge on the same prefix may serve that board.
    if (worker == m_workers.end())
        return;
    std::optional<std::string> problem;
    // A retained command would be carried out again at every new connection.
    if (retained)
        problem = "a retained command is not carried out: publish commands without the retain flag";
    else
        problem = worker->second->command(payload);
    if (!problem)
        return;
    // The sender learns of a refusal on the board's error topic, unretained, so that it does not
    // greet later subscribers.
    m_log.line(*name + ": command refused: " + *problem);
    m_connection->publish({m_topics.error(*name), commandErrorJson(record::now(), *problem, payload),
                           m_config.broker.qos, false});
}

} // namespace bridge
