// The window VARO over a scripted line, for the window's tests: made with the ports that
// open, its controls by name, and ticks of Timer1 waited for.
#pragma once

#include "pendra/window/VaroWindow.h"
#include "portui/testing/LineIdle.h"
#include "serial/testing/BlockingFakeLine.h"
#include "widgets/testing/RecordingMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class PanelFixture : public ::testing::Test {
protected:
    void open(std::set<std::string> ports)
    {
        line.availablePorts = std::move(ports);
        window = std::make_unique<pendra::VARO>(line);
    }
    template <typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    // Waits until every exchange posted has run and its result is shown.
    void settle() { ASSERT_TRUE(ui::waitForLineIdle(window->lineThread())); }
    // A tick of Timer1, waited for.
    void tick()
    {
        window->Timer1Timer();
        settle();
    }
    // A tick whose reply brings `answers`.
    void tickWith(std::deque<int> answers)
    {
        line.answers = std::move(answers);
        tick();
    }
    // The calls made since `mark`.
    std::vector<SerialCall> callsSince(std::size_t mark) const
    {
        return {line.calls.begin() + std::ptrdiff_t(mark), line.calls.end()};
    }

    BlockingFakeLine line;
    ui::RecordingMessages messages;
    std::unique_ptr<pendra::VARO> window;
};

