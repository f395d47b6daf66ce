#include "Exchanger.h"

#include "Console.h"
#include "ExitStatus.h"
#include "Platform.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace boardctl {
namespace {

// What the worker and the waiting thread share. Held by both through a shared_ptr, so
// that a worker left running at an interrupt never touches freed memory.
struct Completion {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

} // namespace

void Exchanger::run(const std::function<void()> &exchange, const std::function<void()> &progress)
{
    checkInterrupt();
    auto completion = std::make_shared<Completion>();
    std::thread worker([completion, &exchange] {
        exchange();
        std::lock_guard lock(completion->mutex);
        completion->done = true;
        completion->finished.notify_one();
    });
    std::unique_lock lock(completion->mutex);
    while (!completion->finished.wait_for(lock, kPollInterval, [&] { return completion->done; })) {
        if (platform::interrupted()) {
            lock.unlock();
            worker.detach();
            endInterrupted();
        }
        if (progress)
            progress();
    }
    lock.unlock();
    worker.join();
}

void Exchanger::waitUntil(Clock::time_point until)
{
    for (;;) {
        checkInterrupt();
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return;
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kPollInterval));
    }
}

void Exchanger::checkInterrupt()
{
    if (platform::interrupted())
        endInterrupted();
}

void Exchanger::endInterrupted()
{
    m_console.endProgress();
    m_console.message("interrupted");
    std::cout.flush();
    std::fflush(nullptr);
    // _Exit: no destructors and no exit handlers, while a worker may still block in a read
    // on the port. The system closes the port and releases its lock.
    std::_Exit(kExitInterrupted);
}

} // namespace boardctl
