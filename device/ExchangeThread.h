// One thread that runs a caller's exchanges with a board one at a time, so that the
// caller's own thread stays free to wait for the exchange's end and for something else at
// once: an interrupt (boardctl's Ctrl-C), Python's signals, a progress line to refresh.
//
//   device::ExchangeThread thread;
//   thread.post(exchange);                          // runs on the thread, returns at once
//   WakeEvent::waitForAny({&thread.ended(), ...});  // the end, or whatever else wakes us
//   thread.rethrowError();                          // what the exchange threw, if it did
//
// The thread starts with the first exchange and is kept, since a thread for each would
// cost a fast capture a few per cent; the destructor ends it once it is idle.
#pragma once

#include "serial/WakeEvent.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace device {

class ExchangeThread {
public:
    // `onStart` runs first on the new thread (to block signals there, say).
    explicit ExchangeThread(std::function<void()> onStart = {});
    ~ExchangeThread();
    ExchangeThread(const ExchangeThread &) = delete;
    ExchangeThread &operator=(const ExchangeThread &) = delete;

    // Starts `exchange`, which must live until it has ended; none may be under way.
    void post(const std::function<void()> &exchange);
    // Set when the exchange posted last has ended, and reset by the next post.
    WakeEvent &ended() { return m_ended; }
    // After the end: throws what the exchange threw, once.
    void rethrowError();
    // Runs `whileUnderWay` when an exchange is under way, before it can end.
    void ifUnderWay(const std::function<void()> &whileUnderWay);

private:
    void work();

    std::function<void()> m_onStart;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    const std::function<void()> *m_job = nullptr;   // the exchange, while it is under way
    std::exception_ptr m_error;
    bool m_stopping = false;
    WakeEvent m_ended;
    std::thread m_thread;
};

} // namespace device
