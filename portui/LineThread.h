// The one thread that talks to a program's board. Every exchange with the serial line --
// opening, time-out, capture, poll, output write, closing -- is queued here and runs on
// this thread in the order queued, so two never overlap and each one's bytes go out as
// it sends them. The window only posts exchanges and gets each result back on its own
// thread, with a snapshot of the line's state, so it keeps answering whatever the board
// does. Waits on the line are bounded and can be abandoned, so closing joins at once.
#pragma once

#include "framing/FramedLine.h"
#include "serial/CountingLine.h"
#include "serial/PortBackend.h"
#include "serial/SerialLine.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

// The line's state right after an exchange, for the window to show.
struct LineState {
    bool portOpen = false;
    OpenFailure lastOpenFailure;   // why the last open failed; kind None after a success
    std::string lostDevice;        // a port that went away and is waited for; else empty
    std::string device;            // the device of the open port; empty when none is open
};

class LineThread {
public:
    using JobId = std::uint64_t;

    // Starts the thread; results come back on the thread that makes this object.
    explicit LineThread(SerialLine &line);
    // Drops what is queued, abandons the exchange under way and joins the thread. No
    // result is delivered any more.
    ~LineThread();
    LineThread(const LineThread &) = delete;
    LineThread &operator=(const LineThread &) = delete;

    // Queues `exchange(line)`. Once it has run, `done(result, state)` runs on the window's
    // thread inside ui::guarded, so that an error there shows the error box; an exception
    // of the exchange itself is shown the same way, in place of `done`. An exchange that
    // takes a framing::FramedLine gets the thread's one framed conversation with the board,
    // which keeps requests and replies in step from one capture to the next.
    template <typename Exchange, typename Done>
    JobId post(Exchange exchange, Done done);

    // Queues `exchange` and waits for its result, rethrowing its exception: for the
    // start-up before the window shows, and for the last exchange when the window closes.
    template <typename Exchange>
    auto runNow(Exchange exchange) -> std::invoke_result_t<Exchange &, SerialLine &>;

    // Abandons the exchange `job`: dropped if still queued; if under way, its waits end
    // at once (reads give no data, sends go nowhere). Its result is not delivered, also
    // when it has run already and only waits to be delivered.
    void abandon(JobId job);
    // Abandons the exchange under way and every queued one.
    void abandonAll();

    // Nothing queued, under way, or finished with its result still to be delivered.
    bool idle() const { return m_outstanding == 0; }
    // Bytes the exchange under way has received so far.
    int bytesReceived() const { return m_counting.bytesReceived(); }
    // Calls `arrived` once, on the window's thread, as soon as the exchange under way has
    // received more than `seen` bytes: at once when it already has, else posted by the
    // line thread when the byte comes. Nothing wakes the window while no byte comes. A
    // later call replaces the one waiting; an empty `arrived` only cancels it.
    void callWhenBytesBeyond(int seen, std::function<void()> arrived);

private:
    struct Job;
    using Run = std::function<void(SerialLine &, framing::FramedLine &)>;

    // `exchange` with what it takes: the framed conversation or the line itself.
    template <typename Exchange>
    static decltype(auto) call(Exchange &exchange, SerialLine &line, framing::FramedLine &framed)
    {
        if constexpr (std::is_invocable_v<Exchange &, framing::FramedLine &>)
            return exchange(framed);
        else
            return exchange(line);
    }
    template <typename Exchange>
    using ResultOf = decltype(call(std::declval<Exchange &>(), std::declval<SerialLine &>(),
                                   std::declval<framing::FramedLine &>()));

    JobId enqueue(Run run, std::function<void(const LineState &)> deliver);
    void runAndWait(Run run);
    void loop();
    void finish(const std::shared_ptr<Job> &job, const LineState &state);

    // On the line thread: a byte has come; posts the byte call when it is due.
    void byteReceived(int received);

    SerialLine &m_line;
    // The line as the exchanges see it: every call passes through, and the bytes received
    // are counted for the window's progress text.
    CountingLine m_counting;
    framing::FramedLine m_framed;
    int m_outstanding = 0;   // window thread only
    // The byte call: armed by the window's thread, disarmed by whichever thread calls it.
    std::atomic<bool> m_byteCallArmed{false};
    std::atomic<int> m_byteCallBeyond{0};
    std::atomic<std::uint64_t> m_byteCallGeneration{0};
    std::function<void()> m_byteCall;   // window thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_current;
    // Jobs that have run and whose results are posted to the window's thread, not yet
    // delivered: an abandon still reaches them.
    std::vector<std::shared_ptr<Job>> m_delivering;
    JobId m_lastId = 0;
    bool m_stopping = false;

    QObject m_receiver;   // results are posted to it; gone with this object
    std::thread m_thread;
};

template <typename Exchange, typename Done>
LineThread::JobId LineThread::post(Exchange exchange, Done done)
{
    using Result = std::decay_t<ResultOf<Exchange>>;
    if constexpr (std::is_void_v<Result>) {
        return enqueue([exchange = std::move(exchange)](SerialLine &line, framing::FramedLine &framed) mutable {
                           call(exchange, line, framed);
                       },
                       [done = std::move(done)](const LineState &state) mutable { done(state); });
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        return enqueue(
            [exchange = std::move(exchange), result](SerialLine &line, framing::FramedLine &framed) mutable {
                result->emplace(call(exchange, line, framed));
            },
            [done = std::move(done), result](const LineState &state) mutable {
                done(std::move(**result), state);
            });
    }
}

template <typename Exchange>
auto LineThread::runNow(Exchange exchange) -> std::invoke_result_t<Exchange &, SerialLine &>
{
    using Result = std::invoke_result_t<Exchange &, SerialLine &>;
    if constexpr (std::is_void_v<Result>) {
        runAndWait([&exchange](SerialLine &line, framing::FramedLine &) { exchange(line); });
    } else {
        std::optional<Result> result;
        runAndWait([&exchange, &result](SerialLine &line, framing::FramedLine &) { result.emplace(exchange(line)); });
        return std::move(*result);
    }
}

} // namespace ui
