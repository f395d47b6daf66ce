/*
 * Times a program's start by listening on the X root window: the constructor subscribes to its map
 * events, and launchToMapped starts the program and waits for the next one. Without a usable
 * display the connection stays null, and launchToMapped must not be called.
 */
#include "bench/WindowMapping.h"

#include "bench/Launch.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>

namespace bench {

WindowMapping::WindowMapping()
{
    if (!std::getenv("DISPLAY"))
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object must still be released.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // Every window the clients map on the root shows up here as a MapNotify.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screens.data->root, XCB_CW_EVENT_MASK, &events);
    // Requests wait in xcb's buffer; unflushed, the subscription might not reach the server before
    // the program maps its window.
    xcb_flush(m_connection);
}

WindowMapping::~WindowMapping()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<double> WindowMapping::launchToMapped(const std::string &program,
                                                    const std::vector<std::string> &env)
{
    using Clock = std::chrono::steady_clock;
    // Drop what came before this start.
    while (xcb_generic_event_t *old = xcb_poll_for_event(m_connection))
        std::free(old);
    const Clock::time_point start = Clock::now();
    const Launched child = launch(program, {}, env);
    const Clock::time_point giveUp = start + std::chrono::seconds(10);
    std::optional<double> mappedUs;
    while (!mappedUs && Clock::now() < giveUp) {
        // Waking at least every 100 ms lets the loop check the deadline when no event comes.
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&fd, 1, 100);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by a client, so it is masked off; later maps leave the
            // first time standing.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !mappedUs)
                mappedUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            std::free(event);
        }
    }
    endChild(child);
    return mappedUs;
}

} // namespace bench
