// The bridge's log: one line per event (connected, lost, a board gone quiet, a command
// refused) on standard error, where systemd's journal takes it; whole lines, from any
// thread.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace bridge {

class Log {
public:
    explicit Log(std::ostream &out) : m_out(out) {}
    void line(const std::string &text)
    {
        const std::lock_guard lock(m_mutex);
        m_out << text << std::endl;
    }

private:
    std::ostream &m_out;
    std::mutex m_mutex;
};

} // namespace bridge
