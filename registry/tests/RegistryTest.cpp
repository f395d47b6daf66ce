// The registry's boards through their one call path: every timebase of every scope board
// goes through its options, the descriptor's capture and the request bytes on a scripted
// line, into a record whose file reads back as it was.
#include "board/CaptureOptions.h"
#include "framing/FramedLine.h"
#include "record/RecordFile.h"
#include "registry/Registry.h"
#include "serial/testing/FakeSerialLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<int>;

// The request each board's descriptor must make for a timebase (channel A, rising edge,
// every channel, the start level).
struct BoardCase {
    std::string_view name;
    std::function<Bytes(const board::Timebase &)> request;
};

const std::vector<BoardCase> kBoards{
    {"tarnel", [](const board::Timebase &t) { return Bytes{0xAA, t.requestBits | 1}; }},
    {"borvis",
     [](const board::Timebase &t) {
         return Bytes{0xAA, t.requestBits, 123, t.delayWord >> 8, t.delayWord & 0xFF};
     }},
};

TEST(Registry, ListsEveryBoardOnceUnderItsName)
{
    ASSERT_EQ(registry::scopeBoards().size(), kBoards.size());
    for (const BoardCase &c : kBoards) {
        const board::ScopeBoard *scope = registry::findScopeBoard(c.name);
        ASSERT_NE(scope, nullptr) << c.name;
        EXPECT_EQ(scope->name, c.name);
    }
    EXPECT_EQ(registry::findScopeBoard("varo"), nullptr);
    ASSERT_NE(registry::findIoBoard("varo"), nullptr);
    EXPECT_EQ(registry::findIoBoard("varo")->lineMode, ":19200,N,8,1");
    EXPECT_EQ(registry::boardNames(), (std::vector<std::string_view>{"tarnel", "borvis", "varo"}));
}

TEST(Registry, EveryTimebaseGoesThroughTheDescriptorsCaptureToTheRequestAndBackFromTheFile)
{
    for (const BoardCase &c : kBoards) {
        const board::ScopeBoard &scope = *registry::findScopeBoard(c.name);
        ASSERT_FALSE(scope.timebases.empty());
        for (const board::Timebase &timebase : scope.timebases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(timebase.caption));
            board::ScopeSettings settings = board::defaultSettings(scope);
            ASSERT_EQ(board::applyOption(scope, "timebase", board::shortForm(timebase.caption), settings),
                      std::nullopt);

            FakeSerialLine line;
            line.answers.assign(std::size_t(scope.replyBytes(settings.channels)), 7);
            framing::FramedLine framed(line);
            const record::Record captured = scope.capture(framed, settings, record::Timestamp{});
            EXPECT_EQ(line.sentBytes(), c.request(timebase));
            EXPECT_EQ(captured.board, &scope);
            EXPECT_EQ(captured.timebase, timebase.caption);
            EXPECT_EQ(captured.secondsPerSample, timebase.secondsPerSample());
            EXPECT_TRUE(captured.reply.complete());

            const record::Record back = record::parseRecord(record::formatRecord(captured), registry::scopeBoards());
            EXPECT_EQ(back, captured);
        }
    }
}

TEST(Registry, TimebasesAreDistinctAndTheirTimesGrow)
{
    for (const board::ScopeBoard *scope : registry::scopeBoards()) {
        const auto table = scope->timebases;
        for (std::size_t i = 1; i < table.size(); ++i) {
            EXPECT_LT(table[i - 1].secondsPerSample(), table[i].secondsPerSample())
                << scope->name << " " << table[i].caption;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(table[j].caption, table[i].caption);
        }
    }
}

} // namespace
