// What waits to go to the broker, bounded by the number of topics: the latest message of
// each topic that could not be handed over yet (an older one of the same topic is
// replaced, keeping its place in the line), and the latest retained message of each
// topic, handed over again after every new connection, since a broker that restarted
// without its store has lost them. Plain C++; the connection locks it.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace bridge {

struct Message {
    std::string topic;
    std::string payload;
    int qos = 0;
    bool retain = false;
    bool operator==(const Message &) const = default;
};

class Outbox {
public:
    void post(Message message);
    // Up to `count` waiting messages, oldest first, taken out of the line.
    std::vector<Message> take(std::size_t count);
    // Hands over every remembered retained message again (after those waiting).
    void resendRetained();
    std::size_t waiting() const { return m_order.size(); }

private:
    std::deque<std::string> m_order;          // topics waiting, oldest first
    std::map<std::string, Message> m_waiting;
    std::map<std::string, Message> m_retained;
};

} // namespace bridge
