// The panel against the simulated VARO board on a pseudo-terminal, through the real
// serial port: outputs reach the board, inputs reach the window, also while a box is open.
#include "pendra/display/PictureBox.h"
#include "pendra/tests/NoLogFile.h"
#include "pendra/window/VaroWindow.h"
#include "portui/testing/LineIdle.h"
#include "record/Record.h"
#include "serial/SerialPort.h"
#include "simulator/BoardServer.h"
#include "simulator/SilentBoard.h"
#include "simulator/VaroBoard.h"
#include "widgets/testing/RecordingMessages.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdlib>
#include <functional>
#include <memory>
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
// It counts the polls that reach it.
class AnswerLimitedBoard : public BoardModel {
public:
    AnswerLimitedBoard(std::ostream &out, std::atomic<int> &answerLimit, std::atomic<int> *polls = nullptr)
        : m_board(out), m_limit(answerLimit), m_polls(polls)
    {
    }

    int baud() const override { return m_board.baud(); }
    BoardReply receive(std::uint8_t byte) override
    {
        if (byte == 16 && !m_awaitingValue) {
            m_answered = 0;
            if (m_polls)
                ++*m_polls;
        }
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
    std::atomic<int> *m_polls;
    int m_answered = 0;
    bool m_awaitingValue = false;   // the byte after 16 is the output value
};

// Whether the first `rows` analog rows show a value and every input after them is blank.
bool analogRowsShown(const pendra::VARO &window, int rows)
{
    for (int row = 1; row <= 4; ++row) {
        const QString text = window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(row))->text();
        const float width = window.findChild<pendra::PictureBox *>(QStringLiteral("Picture%1").arg(row))->shapeWidthTwips();
        if (row <= rows ? !text.endsWith(" V") || width < 50 : !text.isEmpty() || width != 0)
            return false;
    }
    for (int number = 9; number <= 16; ++number)
        if (window.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(number))->isChecked())
            return false;
    return window.findChild<QLineEdit *>("Text5")->text().isEmpty();
}

// A board that does not answer, or stops answering within a poll, is shown as no reply in
// the caption naming the device; the inputs whose answers all came before the first one
// missing show their values, the others are blank. The next whole reply brings every
// value back.
TEST(PendraEndToEndTest, NoReplyIsShownAsSuchUntilAReplyComesWhole)
{
    std::ostringstream printed;
    std::atomic<int> answerLimit{9};
    struct Case {
        const char *name;
        std::function<std::unique_ptr<BoardModel>()> board;
        int answerLimit;   // -1: the board cannot recover
        int rowsShown;     // analog rows whose answers came before the first missing one
    };
    const auto limited = [&] { return std::make_unique<AnswerLimitedBoard>(printed, answerLimit); };
    const Case cases[] = {
        {"boardsim's silent board", [&] { return makeSilentBoard(printed); }, -1, 0},
        {"no answer", limited, 0, 0},
        {"AinA only", limited, 2, 1},
        {"AinA and AinB's high byte", limited, 3, 1},
        {"all but the inputs", limited, 8, 4},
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
        EXPECT_TRUE(analogRowsShown(window, c.rowsShown));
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

// A modal box of one of the panel's tools stops no poll: here Qt's own message box that
// refuses a file that is no log, while the board counts the polls that reach it and the
// history gets each of them.
TEST(PendraEndToEndTest, PollsGoOnWhileABoxOfAToolIsOpen)
{
    std::ostringstream printed;
    std::atomic<int> answerLimit{9};
    std::atomic<int> polls{0};
    BoardServer server(std::make_unique<AnswerLimitedBoard>(printed, answerLimit, &polls),
                       BoardServerOptions{.fast = true});
    setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    SerialPort port;
    auto startMessages = std::make_unique<ui::RecordingMessages>();
    pendra::VARO window(port);
    ASSERT_TRUE(startMessages->shown.empty()) << "COM1 did not open";
    startMessages.reset();   // from here on the real box

    QTemporaryDir folder;
    const QString other = writeNoLogFile(folder);
    ASSERT_FALSE(other.isEmpty());

    constexpr int kPollsWanted = 3;
    int pollsAtOpen = -1;
    int pollsWhileOpen = 0;
    QString boxText;
    QElapsedTimer open;
    QTimer closer;
    closer.callOnTimeout([&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (pollsAtOpen < 0) {
            pollsAtOpen = polls;
            open.start();
        }
        if (polls - pollsAtOpen >= kPollsWanted || open.hasExpired(3 * kDeadlineMs)) {
            pollsWhileOpen = polls - pollsAtOpen;
            boxText = box->text();
            box->accept();
        }
    });
    closer.start(20);
    ui::ScriptedFiles files;
    files.answer(window.findChild<QAction *>("log"), other);   // returns once the box is closed
    closer.stop();

    EXPECT_TRUE(boxText.startsWith("Cannot log to " + other)) << boxText.toStdString();
    EXPECT_GE(pollsWhileOpen, kPollsWanted);
    ASSERT_TRUE(ui::waitForLineIdle(window.lineThread()));
    EXPECT_GE(pendra::historyRows(window.history().view(0, record::now())).size(), std::size_t(kPollsWanted));
    window.close();
}

} // namespace
