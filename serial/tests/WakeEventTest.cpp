// WakeEvent, on every platform: a wait ends as soon as another thread raises one of its
// events, and not before its deadline otherwise; a reset event waits again.
#include "serial/WakeEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = WakeEvent::Clock;
using std::chrono::milliseconds;

TEST(WakeEventTest, WaitEndsWhenAnotherThreadSetsAnEventOrAtItsDeadline)
{
    WakeEvent first, second;
    const WakeEvent *both[] = {&first, &second};

    const auto start = Clock::now();
    EXPECT_EQ(WakeEvent::waitForAny(both, start + milliseconds(200)), -1);
    EXPECT_GE(Clock::now() - start, milliseconds(200));

    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(50));
        second.set();
    });
    EXPECT_EQ(WakeEvent::waitForAny(both, Clock::time_point::max()), 1);
    setter.join();
    EXPECT_TRUE(second.isSet());
    EXPECT_FALSE(first.isSet());
}

TEST(WakeEventTest, SetEventEndsEveryWaitAtOnceUntilReset)
{
    WakeEvent event;
    event.set();
    event.set();
    const auto start = Clock::now();
    for (int wait = 0; wait < 3; ++wait)
        EXPECT_TRUE(event.waitUntil(Clock::now() + std::chrono::seconds(30)));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitUntil(Clock::now() + milliseconds(50)));
}

} // namespace
