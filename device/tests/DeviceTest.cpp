// Every board through the one call path, against its simulated board on a pseudo-terminal:
// a capture of each scope with its options, a poll and the output writes of the I/O board,
// a silent board, a port that does not open, and an interrupt that ends a long capture at
// once and leaves the device usable.
#include "board/CaptureOptions.h"
#include "device/Device.h"
#include "record/RecordFile.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono;

struct Simulated {
    explicit Simulated(const std::string &model, bool fast = true)
        : server(makeBoardModel(model, reports), BoardServerOptions{fast, false})
    {
    }
    std::ostringstream reports;   // what the I/O board was told to do
    BoardServer server;
};

TEST(Device, EachScopeCapturesWithItsOptionsThroughItsDescriptor)
{
    const struct {
        const char *board;
        std::vector<std::pair<const char *, const char *>> options;
        int channels;
    } cases[] = {
        {"tarnel", {}, 2},
        {"tarnel", {{"timebase", "1ms"}, {"channels", "1"}, {"source", "b"}, {"edge", "falling"}}, 1},
        {"borvis", {{"timebase", "5ms/Teil"}, {"level", "77"}, {"source", "ext"}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.board);
        Simulated board(c.board);
        const auto device = device::Device::open(c.board, board.server.devicePath());
        ASSERT_NE(device->scope(), nullptr);
        board::ScopeSettings settings = board::defaultSettings(*device->scope());
        for (const auto &[name, value] : c.options)
            ASSERT_EQ(board::applyOption(*device->scope(), name, value, settings), std::nullopt) << name;
        const record::Record r = device->capture(settings);
        EXPECT_TRUE(r.reply.complete()) << framing::describe(r.reply);
        EXPECT_EQ(r.board, device->scope());
        EXPECT_EQ(r.channels, c.channels);
        EXPECT_EQ(r.a.size(), std::size_t(device->scope()->samplesPerChannel));
        EXPECT_EQ(r.b.size(), c.channels == 2 ? r.a.size() : 0u);
        EXPECT_EQ(r.timebase, device->scope()->timebases[std::size_t(settings.timebase)].caption);
        EXPECT_EQ(r.triggerSource, settings.source);
        EXPECT_EQ(r.edge, settings.edge);
        if (device->scope()->carries(board::HeaderKey::Level))
            EXPECT_EQ(r.level, settings.level);
        EXPECT_EQ(device->bytesReceived(), r.reply.received);
    }
}

TEST(Device, TheIoBoardIsPolledAndItsOutputsWritten)
{
    Simulated board("varo");
    const auto varo = device::Device::open("varo", board.server.devicePath());
    EXPECT_EQ(varo->scope(), nullptr);
    const board::IoReading reading = varo->read(0b101);
    EXPECT_TRUE(reading.complete);
    EXPECT_EQ(reading.inStep, 5);
    EXPECT_GE(reading.digitalInputs, 0);
    EXPECT_LE(reading.digitalInputs, 255);
    for (std::size_t input = 0; input < reading.words.size(); ++input)
        EXPECT_DOUBLE_EQ(reading.volts[input], reading.words[input] * 0.005);
    varo->writeAnalog(board::AnalogOutput::B, 200);
    varo->writeDigital(0b11);
    // The board takes its bytes in order: once a later poll is answered, it has reported
    // the writes before it.
    EXPECT_TRUE(varo->read().complete);
    const std::string reports = board.reports.str();
    EXPECT_NE(reports.find("Dout 00000101"), std::string::npos) << reports;
    EXPECT_NE(reports.find("AoutB 200"), std::string::npos) << reports;
    EXPECT_NE(reports.find("Dout 00000011"), std::string::npos) << reports;
    EXPECT_THROW(varo->capture({}), std::logic_error);
}

TEST(Device, ASilentBoardGivesARecordThatSaysSoAndAMissingPortAPortError)
{
    Simulated silent("silent");
    const auto device = device::Device::open("tarnel", silent.server.devicePath(), 200);
    const record::Record r = device->capture(board::defaultSettings(*device->scope()));
    EXPECT_EQ(r.reply, (record::Reply{0, 4101, false}));
    EXPECT_EQ(device->replyProblem(r.reply), "no reply from the board on " + silent.server.devicePath());
    EXPECT_EQ(device->replyProblem({2051, 4101, false}), "reply short: 2051 of 4101 bytes");
    EXPECT_EQ(device->replyProblem({4101, 4101, true}), "reply too long: 4101 of 4101 bytes, more followed");

    try {
        device::Device::open("borvis", "/nonexistent/ttyUSB9");
        FAIL() << "opened";
    } catch (const device::PortError &error) {
        EXPECT_EQ(error.port, "/nonexistent/ttyUSB9");
        EXPECT_EQ(error.device, "/nonexistent/ttyUSB9");
        EXPECT_NE(error.reason.find("no such device"), std::string::npos) << error.reason;
        EXPECT_NE(std::string(error.what()).find("port /nonexistent/ttyUSB9 did not open"), std::string::npos);
    }
    try {
        device::Device::open("zora", "COM1");
        FAIL() << "opened";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "'zora' is no board (tarnel, borvis or varo)");
    }
}

TEST(Device, AnInterruptEndsALongCaptureAtOnceAndTheNextCaptureIsWhole)
{
    // At 20 ms per division a paced capture takes over two and a half seconds, and the
    // board still sends the rest of its reply after the interrupt.
    Simulated board("tarnel", false);
    const auto device = device::Device::open("tarnel", board.server.devicePath());
    board::ScopeSettings slow = board::defaultSettings(*device->scope());
    ASSERT_EQ(board::applyOption(*device->scope(), "timebase", "20ms", slow), std::nullopt);
    auto capture = std::async(std::launch::async, [&] { return device->capture(slow); });
    std::this_thread::sleep_for(300ms);
    const auto asked = steady_clock::now();
    device->interrupt();
    const record::Record cut = capture.get();
    EXPECT_LT(steady_clock::now() - asked, 500ms);
    EXPECT_TRUE(device->interrupted());
    EXPECT_FALSE(cut.reply.complete());

    board::ScopeSettings fast = board::defaultSettings(*device->scope());
    const record::Record whole = device->capture(fast);
    EXPECT_TRUE(whole.reply.complete()) << framing::describe(whole.reply);
    EXPECT_FALSE(device->interrupted());
    // An interrupt with no exchange under way changes nothing.
    device->interrupt();
    EXPECT_TRUE(device->capture(fast).reply.complete());
}

} // namespace
