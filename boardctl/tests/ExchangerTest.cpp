// The exchanger's work beside a running exchange: it runs while the exchange does, and a
// failure of it is passed on only once the exchange has ended.
#include "boardctl/Console.h"
#include "boardctl/Exchanger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace boardctl {
namespace {

using namespace std::chrono_literals;

TEST(Exchanger, RunsTheWorkAlongsideWhileTheExchangeRuns)
{
    std::ostringstream err;
    Console console(err, false);
    Exchanger exchanger(console);
    std::atomic<bool> workDone = false;
    bool exchangeSawWork = false;
    exchanger.run(
        [&] {
            // Ends when the work beside it has run, or gives up after a while.
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (!workDone && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            exchangeSawWork = workDone;
        },
        {}, [&] { workDone = true; });
    EXPECT_TRUE(exchangeSawWork);
}

TEST(Exchanger, PassesOnTheWorksFailureOnceTheExchangeHasEnded)
{
    std::ostringstream err;
    Console console(err, false);
    Exchanger exchanger(console);
    std::atomic<bool> exchangeEnded = false;
    bool endedAtThrow = true;
    try {
        exchanger.run(
            [&] {
                std::this_thread::sleep_for(50ms);
                exchangeEnded = true;
            },
            {}, [] { throw std::runtime_error("disk full"); });
    } catch (const std::runtime_error &error) {
        endedAtThrow = exchangeEnded;
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_TRUE(endedAtThrow);
    // The worker stays usable for the next exchange.
    bool ran = false;
    exchanger.run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace boardctl
