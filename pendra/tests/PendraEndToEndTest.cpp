// The panel against the simulated VARO board on a pseudo-terminal, through the real
// serial port: outputs reach the board, inputs reach the window.
#include "BoardServer.h"
#include "LineIdle.h"
#include "RecordingMessages.h"
#include "SerialPort.h"
#include "VaroBoard.h"
#include "VaroWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <mutex>
#include <streambuf>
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

} // namespace
