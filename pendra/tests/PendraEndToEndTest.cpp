// The panel against the simulated VARO board on a pseudo-terminal, through the real
// serial port: outputs reach the board, inputs reach the window.
#include "BoardServer.h"
#include "LineIdle.h"
#include "PictureBox.h"
#include "RecordingMessages.h"
#include "SerialPort.h"
#include "SilentBoard.h"
#include "VaroBoard.h"
#include "VaroWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <streambuf>
#include <sstream>
#include <string>

namespace {

// What the board prints, written from the server's thread and read from the test's.
class SharedText : public std::streambuf {
public:
    std::string text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }
    bool contains(const std::string &line) const { return text().find(line) != std::string::npos; }

protected:
    int overflow(int c) override
    {
        if (c != traits_type::eof()) {
            std::lock_guard lock(m_mutex);
            m_text += char(c);
        }
        return c;
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        std::lock_guard lock(m_mutex);
        m_text.append(s, std::size_t(n));
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

constexpr int kDeadlineMs = 5000;

TEST(PendraEndToEndTest, OutputsReachTheBoardAndInputsTheWindow)
{
    SharedText printed;
    std::ostream out(&printed);
    BoardServer server(std::make_unique<VaroBoard>(out), BoardServerOptions{.fast = true});
    setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    SerialPort port;
    ui::RecordingMessages messages;

    pendra::VARO window(port);
    ASSERT_TRUE(messages.shown.empty()) << "COM1 did not open";

    // An output box reaches the board's outputs with the next tick of Timer1.
    window.findChild<QCheckBox *>("Check1")->setChecked(true);
    window.findChild<QCheckBox *>("Check3")->setChecked(true);
    EXPECT_FALSE(printed.contains("Dout 00000101"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed.contains("Dout 00000101\n"); }, kDeadlineMs))
        << printed.text();
    ASSERT_TRUE(ui::waitForLineIdle(window.lineThread()));

    // That tick also brought the inputs: one running bit, in the text and the boxes alike.
    const int inputs = window.findChild<QLineEdit *>("Text5")->text().toInt();
    EXPECT_EQ(std::popcount(unsigned(inputs)), 1) << inputs;
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(window.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(9 + bit))->isChecked(),
                  (inputs >> bit & 1) != 0);
    EXPECT_TRUE(window.findChild<QLineEdit *>("Text1")->text().endsWith(" V"));

    // A scroll bar reaches its analog output at once, without waiting for a tick.
    window.findChild<QScrollBar *>("HScroll1")->setValue(255);
    window.findChild<QScrollBar *>("HScroll2")->setValue(1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return printed.contains("AoutA 255 = 5.10 V\n") && printed.contains("AoutB 1 = 0.02 V\n"); },
        kDeadlineMs))
        << printed.text();

    window.close();
}

// The simulated board, passing on only the first `answerLimit` answer bytes of each poll
// (a poll begins with the output write 16): a board that answers short, or not at all.
class AnswerLimitedBoard : public BoardModel {
public:
    AnswerLimitedBoard(std::ostream &out, std::atomic<int> &answerLimit) : m_board(out), m_limit(answerLimit) {}

    int baud() const override { return m_board.baud(); }
    BoardReply receive(std::uint8_t byte) override
    {
        if (byte == 16 && !m_awaitingValue)
            m_answered = 0;
        m_awaitingValue = byte == 16 && !m_awaitingValue;
        BoardReply reply = m_board.receive(byte);
        std::vector<std::uint8_t> passed;
        for (const std::uint8_t answer : reply.bytes)
            if (m_answered++ < m_limit)
                passed.push_back(answer);
        reply.bytes = passed;
        return reply;
    }

private:
    VaroBoard m_board;
    std::atomic<int> &m_limit;
    int m_answered = 0;
    bool m_awaitingValue = false;   // the byte after 16 is the output value
};

bool inputsBlank(const pendra::VARO &window)
{
    for (int row = 1; row <= 4; ++row) {
        if (!window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(row))->text().isEmpty() ||
            window.findChild<pendra::PictureBox *>(QStringLiteral("Picture%1").arg(row))->shapeWidthTwips() != 0)
            return false;
    }
    for (int number = 9; number <= 16; ++number)
        if (window.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(number))->isChecked())
            return false;
    return window.findChild<QLineEdit *>("Text5")->text().isEmpty();
}

// A board that does not answer, or answers short, is shown as no reply: every input blank
// and the caption naming the device; the next whole reply brings the values back.
TEST(PendraEndToEndTest, NoReplyIsShownAsSuchUntilAReplyComesWhole)
{
    std::ostringstream printed;
    std::atomic<int> answerLimit{9};
    struct Case {
        const char *name;
        std::function<std::unique_ptr<BoardModel>()> board;
        int answerLimit;   // -1: the board cannot recover
    };
    const Case cases[] = {
        {"boardsim's silent board", [&] { return makeSilentBoard(printed); }, -1},
        {"no answer", [&] { return std::make_unique<AnswerLimitedBoard>(printed, answerLimit); }, 0},
        {"AinA only", [&] { return std::make_unique<AnswerLimitedBoard>(printed, answerLimit); }, 2},
        {"all but the inputs", [&] { return std::make_unique<AnswerLimitedBoard>(printed, answerLimit); }, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answerLimit = c.answerLimit;
        BoardServer server(c.board(), BoardServerOptions{.fast = true});
        setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
        SerialPort port;
        ui::RecordingMessages messages;
        pendra::VARO window(port);
        ASSERT_TRUE(messages.shown.empty()) << "COM1 did not open";

        const QString noReply = QStringLiteral("VARO Interface – No reply from board on ") +
                                QString::fromStdString(server.devicePath());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == noReply; }, 3 * kDeadlineMs))
            << window.windowTitle().toStdString();
        EXPECT_TRUE(inputsBlank(window));
        if (c.answerLimit >= 0) {
            answerLimit = 9;
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "VARO Interface"; }, 3 * kDeadlineMs))
                << window.windowTitle().toStdString();
            EXPECT_FALSE(window.findChild<QLineEdit *>("Text5")->text().isEmpty());
            EXPECT_TRUE(window.findChild<QLineEdit *>("Text1")->text().endsWith(" V"));
        }
        EXPECT_TRUE(messages.shown.empty());
        window.close();
    }
}

} // namespace
