/*
 * Keeps a line of topics and, beside it, the message each one stands for. post() and
 * resendRetained() add to both and take() removes from both, so a topic is in the line exactly
 * while it has a waiting message.
 */
#include "bridge/Outbox.h"

namespace bridge {

void Outbox::post(Message message)
{
    if (message.retain) {
        // An empty retained message clears the topic on the broker: nothing to send again.
        if (message.payload.empty())
            m_retained.erase(message.topic);
        else
            m_retained[message.topic] = message;
    }
    const auto [at, added] = m_waiting.try_emplace(message.topic, message);
    if (added)
        m_order.push_back(message.topic);
    else
        at->second = std::move(message);
}

std::vector<Message> Outbox::take(std::size_t count)
{
    std::vector<Message> taken;
    while (!m_order.empty() && taken.size() < count) {
        const auto at = m_waiting.find(m_order.front());
        taken.push_back(std::move(at->second));
        m_waiting.erase(at);
        m_order.pop_front();
    }
    return taken;
}

void Outbox::resendRetained()
{
    // A topic still waiting is skipped: its message is at least as new as the remembered one.
    for (const auto &[topic, message] : m_retained)
        if (!m_waiting.contains(topic)) {
            m_waiting.emplace(topic, message);
            m_order.push_back(topic);
        }
}

} // namespace bridge
