// Captures over a pseudo-terminal: the real serial port with the program's mode string
// against the simulated board, run fast.
#include "borvis/core/Board.h"
#include "borvis/core/Capture.h"
#include "borvis/window/TForm1.h"
#include "portui/testing/LineIdle.h"
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/RecordActions.h"
#include "serial/SerialPort.h"
#include "simulator/BoardServer.h"
#include "simulator/BorvisBoard.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// Runs captures from the serial port to the drawn picture and back through a saved file. The
// fixture starts a simulated board on a pseudo-terminal and names its device as COM1 in the
// environment, so whatever opens COM1 afterwards talks to that board. One test calls the capture
// function on the port itself; the others build a window on the same port, click its single-shot
// button and wait for the line thread before they look at anything.
class EndToEndTest : public ::testing::Test {
protected:
    // The variable has to be set before a port is opened, and a window opens one while it is
    // constructed. The last argument overwrites the value left by an earlier test, whose server
    // had its own device path.
    EndToEndTest() : server(makeBorvisBoard(boardOut), {.fast = true})
    {
        ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    }

    // Declared before the server because the board built in the constructor writes to it: members
    // are initialised in this order and destroyed in reverse.
    std::ostringstream boardOut;
    BoardServer server;
    SerialPort port;
};

TEST_F(EndToEndTest, CaptureReadsTheWholeTriggeredRecord)
{
    ASSERT_NE(port.OPENCOM("COM1,38400,N,8,1"), 0);
    struct Case {
        const char *name;
        borvis::CaptureSettings settings;
        int level;
    };
    const Case cases[] = {
        {"A rising 123", {}, 123},
        {"A falling 60, 500us", {borvis::kSourceA, borvis::kEdgeFalling, 25, 0, 0}, 60},
    };
    framing::FramedLine framed(port);
    for (const Case &c : cases) {
        borvis::Record record;
        const borvis::AufnahmeResult result = borvis::capture(framed, c.settings, c.level, record);
        EXPECT_TRUE(result.reply.complete()) << c.name << ": " << result.reply.received;
        EXPECT_EQ(result.head, 1) << c.name;
        const int k = BorvisBoard::kTriggerSample;
        const bool rising = c.settings.Flanke == borvis::kEdgeRising;
        // The sample before the trigger must lie strictly on the side the signal comes from, and
        // the trigger sample must equal the level: for falling 60, above 60 and then exactly 60.
        EXPECT_EQ(rising ? record.WerteA[k - 1] < c.level : record.WerteA[k - 1] > c.level, true)
            << c.name;
        EXPECT_EQ(record.WerteA[k], c.level) << c.name;
        EXPECT_NE(record.WerteA, record.WerteB) << c.name;
    }
}

TEST_F(EndToEndTest, SingleShotInTheWindowDrawsBothTraces)
{
    ui::RecordingMessages messages;
    borvis::TForm1 form(port);
    EXPECT_TRUE(messages.shown.empty());
    form.findChild<QAbstractButton *>("Button9")->click();
    ASSERT_TRUE(ui::waitForLineIdle(form.lineThread()));

    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(form.findChild<QLineEdit *>("Edit4")->text(), "1");
    EXPECT_EQ(form.findChild<QLabel *>("StatusLine")->text(), "");
    const auto *box = static_cast<ui::PaintBox *>(form.findChild<QWidget *>("PaintBox1"));
    // The level 123 is crossed at sample 15: trace A passes row 259 - 123 = 136 at x = 30.
    EXPECT_EQ(box->pixelColor(30, 136), ui::hotLight());
    // Sample 15 lies at x = 30, two pixels per sample, so 451 samples reach x = 900. More than 900
    // pixels therefore means about one per column over the full width.
    int traceB = 0;
    for (int x = 0; x < box->width(); ++x)
        for (int y = 0; y < box->height(); ++y)
            traceB += box->pixelColor(x, y) == ui::kFuchsia;
    EXPECT_GT(traceB, 900);
}

TEST_F(EndToEndTest, SavedCaptureOpensInAFreshWindowAsTheSamePicture)
{
    ui::RecordingMessages messages;
    ui::ScriptedFiles files;
    QTemporaryDir dir;
    const QString file = dir.filePath("capture.csv");
    const auto image = [](const borvis::TForm1 &form) {
        return static_cast<ui::PaintBox *>(form.findChild<QWidget *>("PaintBox1"))->image();
    };

    QImage picture;
    {
        borvis::TForm1 capturing(port);
        capturing.findChild<QAbstractButton *>("Button9")->click();
        ASSERT_TRUE(ui::waitForLineIdle(capturing.lineThread()));
        files.answers = {file};
        capturing.recordActions().saveRecordAction->trigger();
        picture = image(capturing);
    }

    const record::Record saved = registry::loadRecord(file.toStdString(), &borvis::kBoard);
    EXPECT_EQ(saved.head, 1);
    EXPECT_EQ(saved.level, 123);
    EXPECT_EQ(saved.reply, (record::Reply{903, 903, false}));
    EXPECT_EQ(saved.a[BorvisBoard::kTriggerSample], 123);

    // A fresh window on the same port: the board stays silent, the file is all it shows.
    borvis::TForm1 fresh(port);
    files.answers = {file};
    fresh.recordActions().openRecordAction->trigger();

    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(image(fresh), picture);
    EXPECT_EQ(fresh.findChild<QLineEdit *>("Edit4")->text(), "1");
}

// The board as it is, paced at the line rate and with its recording time, noting for the
// first byte of each request how long after the last byte of the reply before it it came.
class TimedBorvisBoard : public BoardModel {
public:
    explicit TimedBorvisBoard(std::ostream &out) : m_board(makeBorvisBoard(out)) {}

    int baud() const override { return m_board->baud(); }
    BoardReply receive(std::uint8_t byte) override
    {
        if (m_received++ % kRequestBytes == 0 && m_received > 1) {
            std::lock_guard lock(m_mutex);
            m_gaps.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - lastByteSentAt()));
        }
        return m_board->receive(byte);
    }
    std::vector<std::chrono::milliseconds> gaps() const
    {
        std::lock_guard lock(m_mutex);
        return m_gaps;
    }

    std::function<std::chrono::steady_clock::time_point()> lastByteSentAt;

private:
    static constexpr int kRequestBytes = 5;
    std::unique_ptr<BoardModel> m_board;
    int m_received = 0;
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_gaps;
};

TEST(PacedEndToEndTest, CapturesLongerThanTheIntervalFollowEachOtherAtOnce)
{
    std::ostringstream boardOut;
    auto model = std::make_unique<TimedBorvisBoard>(boardOut);
    TimedBorvisBoard &board = *model;
    BoardServer server(std::move(model));
    board.lastByteSentAt = [&server] { return server.lastByteSentAt(); };
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    SerialPort port;
    ui::RecordingMessages messages;
    borvis::TForm1 form(port);

    // "50ms/Teil": 1.5 s of recording and 0.24 s of line, against the timer's 1 s.
    form.findChild<QAbstractButton *>("RadioButton10")->click();
    ASSERT_EQ(form.findChild<QAbstractButton *>("RadioButton10")->text(), "50ms/Teil");
    form.findChild<QAbstractButton *>("start")->click();
    // Two requests after the first: each came right after the reply before it, not at the
    // timer's next tick some 265 ms later (2 s after the capture began): within 60 ms of
    // the reply's last byte, room for a loaded machine; unloaded the gap is a few
    // milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.gaps().size() >= 2; }, 10'000));
    form.findChild<QAbstractButton *>("Stopp")->click();
    ASSERT_TRUE(ui::waitForLineIdle(form.lineThread()));
    for (const std::chrono::milliseconds gap : board.gaps()) {
        std::cout << "request after the reply before it: " << gap.count() << " ms\n";
        EXPECT_LT(gap.count(), 60);
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
}

} // namespace
