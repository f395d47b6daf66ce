/*
 * Recovers the board's name from a command topic by position, the reverse of Topics::set().
 */
#include "bridge/Topics.h"

namespace bridge {

std::optional<std::string> Topics::boardOfSet(std::string_view topic) const
{
    constexpr std::string_view kSuffix = "/set";
    // PREFIX '/' NAME "/set", NAME at least one character.
    if (!topic.starts_with(m_prefix) || topic.size() < m_prefix.size() + 2 + kSuffix.size()
        || topic[m_prefix.size()] != '/' || !topic.ends_with(kSuffix))
        return std::nullopt;
    // With the prefix "bridge", "bridge/varo/set" has 15 characters: 4 are taken from position 7,
    // "varo". The size check above keeps the subtraction from wrapping.
    const std::string_view name = topic.substr(m_prefix.size() + 1, topic.size() - m_prefix.size() - 1 - kSuffix.size());
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    return std::string(name);
}

} // namespace bridge
