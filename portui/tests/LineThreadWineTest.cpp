// The line thread over the Win32 port under Wine, on the COM ports scripts/test-windows sets
// up before the run:
//   COM1  a pseudo-terminal with the loopback board (boardsim loopback) on its far end;
//   SERIAL_TEST_HANGUP  a file path: creating the file asks for COM1's far end to hang up;
//         the file is removed once a new loopback board is on COM1.
// An exchange the window gives up ends at once however long its read would wait, and a port
// that goes away under an exchange is reported with the result and opened again by the next.
#include "portui/LineThread.h"
#include "serial/SerialPort.h"
#include "serial/testing/Waiting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const char *kMode = "COM1,38400,N,8,1";
// Far longer than any test may take: a wait of this length that ends early was ended.
constexpr int kLongReadMs = 60000;
// Long enough for anything that should happen at once on a loaded machine.
constexpr int kPromptMs = 5000;

// Handles the window thread's events until `condition` holds or the time is up.
bool processEventsUntil(const std::function<bool()> &condition, int timeoutMs = kPromptMs)
{
    return waitUntil(
        [&condition] {
            QCoreApplication::processEvents();
            return condition();
        },
        timeoutMs);
}

// What one echo exchange brought back to the window.
struct Delivered {
    int byte = SerialLine::kNoData;
    ui::LineState state;
};

class LineThreadUnderWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *hangup = std::getenv("SERIAL_TEST_HANGUP");
        ASSERT_TRUE(hangup && *hangup) << "SERIAL_TEST_HANGUP is not set: run these tests through scripts/test-windows";
        m_hangupRequest = hangup;
        ASSERT_NE(m_thread->runNow([](SerialLine &line) { return line.OPENCOM(kMode); }) & 0xFFFF, 0)
            << m_diagnostics.str();
    }

    // Posts `byte` to the loopback board and a read of its echo that waits up to `waitMs`.
    ui::LineThread::JobId postEcho(int byte, std::optional<Delivered> &delivered, int waitMs = kPromptMs)
    {
        return m_thread->post(
            [byte, waitMs](SerialLine &line) {
                line.TIMEOUTS(waitMs);
                line.SENDBYTE(byte);
                return line.READBYTE();
            },
            [&delivered](int echoed, const ui::LineState &state) { delivered = Delivered{echoed, state}; });
    }
    // Posts an exchange whose first byte comes back and whose second read nothing answers:
    // it would wait kLongReadMs. Returns once that read is under way.
    ui::LineThread::JobId postLongRead(std::optional<Delivered> &delivered)
    {
        const ui::LineThread::JobId job = m_thread->post(
            [](SerialLine &line) {
                line.TIMEOUTS(kLongReadMs);
                line.SENDBYTE('w');
                line.READBYTE();
                return line.READBYTE();
            },
            [&delivered](int read, const ui::LineState &state) { delivered = Delivered{read, state}; });
        EXPECT_TRUE(waitUntil([this] { return m_thread->bytesReceived() == 1; }, kPromptMs));
        return job;
    }

    std::string m_hangupRequest;
    std::ostringstream m_diagnostics;
    SerialPort m_port{m_diagnostics};
    std::unique_ptr<ui::LineThread> m_thread = std::make_unique<ui::LineThread>(m_port);
};

TEST_F(LineThreadUnderWine, AbandonedReadEndsAtOnceAndTheNextExchangeRuns)
{
    std::optional<Delivered> abandoned;
    const ui::LineThread::JobId job = postLongRead(abandoned);

    Stopwatch ended;
    m_thread->abandon(job);
    std::optional<Delivered> next;
    postEcho('n', next);
    ASSERT_TRUE(processEventsUntil([&next] { return next.has_value(); })) << m_diagnostics.str();
    EXPECT_LT(ended.ms(), kPromptMs);
    EXPECT_FALSE(abandoned.has_value()) << "an abandoned exchange's result is not delivered";
    EXPECT_EQ(next->byte, 'n');
    EXPECT_TRUE(next->state.portOpen);
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_F(LineThreadUnderWine, ClosingTheThreadDuringALongReadJoinsAtOnce)
{
    std::optional<Delivered> never;
    postLongRead(never);

    Stopwatch closed;
    m_thread.reset();
    EXPECT_LT(closed.ms(), kPromptMs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(never.has_value());
}

TEST_F(LineThreadUnderWine, PortLostUnderAReadIsReportedWithItsResultAndOpenedAgainByTheNext)
{
    std::optional<Delivered> lost;
    postLongRead(lost);
    std::ofstream(m_hangupRequest) << "hang up\n";

    ASSERT_TRUE(processEventsUntil([&lost] { return lost.has_value(); }, 10000)) << m_diagnostics.str();
    EXPECT_EQ(lost->byte, SerialLine::kNoData);
    EXPECT_FALSE(lost->state.portOpen);
    EXPECT_EQ(lost->state.lostDevice, "\\\\.\\COM1");
    EXPECT_NE(m_diagnostics.str().find("\\\\.\\COM1 went away ("), std::string::npos) << m_diagnostics.str();

    ASSERT_TRUE(waitUntil([this] { return !fs::exists(m_hangupRequest); }, 10000)) << "no new board on COM1";
    std::optional<Delivered> back;
    postEcho('b', back);
    ASSERT_TRUE(processEventsUntil([&back] { return back.has_value(); })) << m_diagnostics.str();
    EXPECT_EQ(back->byte, 'b');
    EXPECT_TRUE(back->state.portOpen);
    EXPECT_EQ(back->state.lostDevice, "");
    EXPECT_NE(m_diagnostics.str().find("\\\\.\\COM1 is back"), std::string::npos) << m_diagnostics.str();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
