// How long a program takes from its start to its window being mapped on the X display:
// the bench watches the display's root window for the first window mapped after the start.
// Header of WindowMapping.cpp; needs an X display (xvfb-run).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace bench {

class WindowMapping {
public:
    // Connects to $DISPLAY; isOpen() is false without one.
    WindowMapping();
    ~WindowMapping();
    WindowMapping(const WindowMapping &) = delete;
    WindowMapping &operator=(const WindowMapping &) = delete;

    bool isOpen() const { return m_connection != nullptr; }

    // Starts `program` with the variables `env` added and gives the microseconds from the
    // start until its first window was mapped; ends the program then. Nothing when no
    // window came within ten seconds.
    std::optional<double> launchToMapped(const std::string &program, const std::vector<std::string> &env);

private:
    xcb_connection_t *m_connection = nullptr;
};

} // namespace bench
