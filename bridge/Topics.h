// The topics of the bridge and its boards under the prefix P, for a board named N:
//
//   P/bridge/state       online / offline (retained; the last will says offline)
//   P/N                  the board's state, JSON (retained)
//   P/N/availability     online / offline (retained)
//   P/N/set              commands to the board, JSON
//   P/N/error            why a command was refused, JSON
//   P/N/record           a scope's record file, as boardctl writes it
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bridge {

inline constexpr std::string_view kOnline = "online";
inline constexpr std::string_view kOffline = "offline";

class Topics {
public:
    explicit Topics(std::string prefix) : m_prefix(std::move(prefix)) {}

    std::string bridgeState() const { return m_prefix + "/bridge/state"; }
    std::string state(std::string_view board) const { return m_prefix + "/" + std::string(board); }
    std::string availability(std::string_view board) const { return state(board) + "/availability"; }
    std::string set(std::string_view board) const { return state(board) + "/set"; }
    std::string error(std::string_view board) const { return state(board) + "/error"; }
    std::string record(std::string_view board) const { return state(board) + "/record"; }
    // What the bridge subscribes to for the commands of all its boards.
    std::string setFilter() const { return m_prefix + "/+/set"; }
    // The board a command topic is for, or nullopt for any other topic.
    std::optional<std::string> boardOfSet(std::string_view topic) const;

private:
    std::string m_prefix;
};

} // namespace bridge
