// SerialPort against real pseudo-terminals: the test plays the board on the master end and
// watches the line through a second descriptor of the slave (settings, queued input, lock).
#include "serial/ModeString.h"
#include "serial/PosixPort.h"
#include "serial/SerialPort.h"
#include "serial/testing/PtyPair.h"
#include "serial/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <stdlib.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Bound for anything that should happen at once; far below the time-outs it tells apart.
constexpr long long kPromptMs = 10000;

// Long enough for anything that should happen at once on a loaded machine.
constexpr int kWaitMs = 5000;

// A pseudo-terminal mapped to COMn, with a watching descriptor on its slave end that is
// opened before the port under test and never reads.
class PtyBoard {
public:
    // Sets SERIAL_COMn for the whole process, so a later PtyBoard for the same number redirects
    // that port. The variable has to be set before the OPENCOM that is to use it.
    explicit PtyBoard(int portNumber)
    {
        ::setenv(("SERIAL_COM" + std::to_string(portNumber)).c_str(), pty.slavePath().c_str(), 1);
        // The descriptor stays open for the life of the board, so settings, queue and lock can
        // still be looked at after the port under test has closed. O_NOCTTY keeps the slave from
        // becoming the controlling terminal of the test process.
        m_watch = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // The settings are saved before any port has touched the line; the tests compare against
        // them to see whether a close restored everything.
        if (m_watch < 0 || ::tcgetattr(m_watch, &original) != 0)
            throw std::runtime_error("cannot watch " + pty.slavePath());
    }
    ~PtyBoard() { ::close(m_watch); }

    // Bytes the system holds for the line, not yet read by anyone.
    int queued() const
    {
        // Stays -1 if the ioctl fails, which matches no count a test waits for.
        int count = -1;
        ::ioctl(m_watch, FIONREAD, &count);
        return count;
    }
    bool waitQueued(int count) const
    {
        // The count must match exactly, so this suits a board that has sent a known number of
        // bytes. With one that goes on sending, the count could be passed between two looks and
        // the wait would fail.
        return waitUntil([&] { return queued() == count; }, kWaitMs);
    }
    termios settings() const
    {
        termios now{};
        ::tcgetattr(m_watch, &now);
        return now;
    }
    // Whether someone holds the lock that every user of the serial layer takes.
    bool lockedByOther() const
    {
        // An flock belongs to the open file description, so m_watch conflicts with the port's lock
        // even though both are in this process. A lock gained here is given back at once, or the
        // check itself would make the next open fail as busy.
        if (::flock(m_watch, LOCK_EX | LOCK_NB) != 0)
            return true;
        ::flock(m_watch, LOCK_UN);
        return false;
    }
    bool exclusiveFlag() const
    {
        // With no TIOCGEXCL, or when the ioctl fails, this stays -1 and the answer is false; the
        // test that expects true is therefore under the same #ifdef.
        int exclusive = -1;
#ifdef TIOCGEXCL
        ::ioctl(m_watch, TIOCGEXCL, &exclusive);
#endif
        return exclusive == 1;
    }

    PtyPair pty;
    termios original{};

private:
    int m_watch = -1;
};

// Compares the four flag words and the output speed. The control characters, VMIN and VTIME among
// them, are left out.
bool sameFlags(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
           && a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

// A scratch folder holding a plain file, removed afterwards.
struct ScratchFolder {
    // The process id keeps test processes running side by side apart. Within one process the path
    // is the same for each instance, so two must not live at once: the first to go would delete
    // the folder of the other.
    ScratchFolder()
    {
        path = fs::temp_directory_path() / ("serial_tests." + std::to_string(::getpid()));
        fs::create_directories(path);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(plainFile()) << "not a terminal";
    }
    ~ScratchFolder() { fs::remove_all(path); }
    std::string plainFile() const { return (path / "plain").string(); }
    fs::path path;
};

class SerialPortOnPty : public ::testing::Test {
protected:
    static constexpr const char *kMode = "COM1,38400,N,8,1";

    void openPort(const std::string &mode = kMode)
    {
        // Success is judged by the low 16 bits of the result. The ASSERT below leaves just this
        // helper, so after a failed open the calling test still runs on.
        const int result = m_port.OPENCOM(mode);
        ASSERT_NE(result & 0xFFFF, 0) << m_diagnostics.str();
    }
    // One byte each way between the port and the board.
    void expectExchange(PtyBoard &board, char toBoard, char fromBoard)
    {
        // The send comes first for a reason: it also ends the state in which reads no longer wait
        // after a time-out, so the READBYTE below waits for the board's answer.
        m_port.SENDBYTE(toBoard);
        EXPECT_EQ(board.pty.readAtBoard(1, 5000), std::string(1, toBoard));
        board.pty.writeFromBoard(std::string(1, fromBoard));
        m_port.TIMEOUTS(5000);
        // READBYTE gives 0 to 255 while a plain char may be negative, so fromBoard has to be below
        // 0x80, as the letters used here are.
        EXPECT_EQ(m_port.READBYTE(), fromBoard);
    }

    // Member order matters: the board sets SERIAL_COM1 and opens its watching descriptor before
    // m_port exists, and m_diagnostics is built before the port that is given it. Destruction runs
    // the other way, so the port goes first.
    std::unique_ptr<PtyBoard> m_board = std::make_unique<PtyBoard>(1);
    std::ostringstream m_diagnostics;
    SerialPort m_port{m_diagnostics};
};

// Raw exchange: no echo, line editing, signals, translation or flow control; modem lines
// ignored; read() returns at once.
void expectRawExchange(const termios &line)
{
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(line.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    // VMIN and VTIME have this meaning only with ICANON off, which is checked above. With both at
    // 0, read() returns with nothing when nothing has arrived, so the waiting must be done outside
    // read().
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
}

struct LineCase {
    const char *mode;
    speed_t speed;
    tcflag_t charSize;
    // Holds the parity bits expected in c_cflag: none is 0, even is PARENB alone, odd is PARENB
    // with PARODD.
    tcflag_t parity;
    bool twoStopBits;
};

// The rows mix both separators after the port name, the four character sizes, the three parities
// and both stop bit counts, with rates from 50 to 230400.
const LineCase kLineCases[] = {
    {"COM1,38400,N,8,1", B38400, CS8, 0, false},
    {"COM1:19200,E,7,2", B19200, CS7, PARENB, true},
    {"COM1,9600,O,5,1", B9600, CS5, PARENB | PARODD, false},
    {"COM1:230400,N,6,2", B230400, CS6, 0, true},
    {"COM1,50,E,8,1", B50, CS8, PARENB, false},
};

TEST(RawLineSettings, TurnsACookedTerminalIntoTheRequestedRawLine)
{
    // The start is the opposite of what is wanted. From an all-zero termios most of the checks
    // would pass even if rawLineSettings cleared nothing; here "N,8,1" has to remove PARENB,
    // PARODD and CSTOPB that are set.
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | IXOFF | BRKINT | ISTRIP;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
    cooked.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    cooked.c_cc[VMIN] = 1;
    cooked.c_cc[VTIME] = 5;
    for (const LineCase &row : kLineCases) {
        SCOPED_TRACE(row.mode);
        const std::optional<termios> line = rawLineSettings(cooked, *parseModeString(row.mode));
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(cfgetospeed(&*line), row.speed);
        // Input and output speed are stored apart, so setting one of them would not be enough.
        EXPECT_EQ(cfgetispeed(&*line), row.speed);
        EXPECT_EQ(line->c_cflag & CSIZE, row.charSize);
        EXPECT_EQ(line->c_cflag & (PARENB | PARODD), row.parity);
        EXPECT_EQ((line->c_cflag & CSTOPB) != 0, row.twoStopBits);
        EXPECT_EQ(line->c_cflag & HUPCL, tcflag_t(HUPCL)) << "settings not about the exchange stay";
        expectRawExchange(*line);
    }
}

// This kernel's pseudo-terminals keep 8 bits without parity whatever is asked; speed, stop
// bits and the raw flags are what they store.
TEST_F(SerialPortOnPty, AppliesRawLineSettingsAndRestoresThemOnClose)
{
    for (const LineCase &row : kLineCases) {
        SCOPED_TRACE(row.mode);
        openPort(row.mode);
        const termios line = m_board->settings();
        EXPECT_EQ(cfgetospeed(&line), row.speed);
        EXPECT_EQ(cfgetispeed(&line), row.speed);
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, row.twoStopBits);
        expectRawExchange(line);
        m_port.CLOSECOM();
        // Checked after each row, so every open must save and every close must put back the
        // settings found at the start, not those of the row before.
        EXPECT_TRUE(sameFlags(m_board->settings(), m_board->original));
    }
}

TEST_F(SerialPortOnPty, PassesEveryByteUnchangedBothWays)
{
    // Many of these are bytes a terminal in its usual mode would act on or translate: carriage
    // return and line feed, interrupt, flow control and delete. The list form keeps the leading
    // NUL, which would end a string literal read as a C string.
    const std::string bytes{'\0', '\r', '\n', '\x03', '\x11', '\x13', '\x1a', '\x7f', '\x80', '\xff', 'A'};
    openPort();
    for (char byte : bytes)
        m_port.SENDBYTE(static_cast<unsigned char>(byte));
    // 0x141 & 0xFF is 0x41, the letter A, and -1 becomes 0xFF. These are the two extra bytes in
    // the expected text below.
    m_port.SENDBYTE(0x141); // only the low 8 bits go out
    m_port.SENDBYTE(-1);
    EXPECT_EQ(m_board->pty.readAtBoard(bytes.size() + 2, 5000), bytes + "A\xff");

    m_board->pty.writeFromBoard(bytes);
    for (char byte : bytes)
        EXPECT_EQ(m_port.READBYTE(), static_cast<unsigned char>(byte));

    // Before any TIMEOUTS call a read waits long enough for a byte that comes later.
    std::thread lateBoard([this] {
        // The pause lets the read below begin before the byte exists, so it has to wait and cannot
        // just pick up queued input.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_board->pty.writeFromBoard("L");
    });
    EXPECT_EQ(m_port.READBYTE(), 'L');
    // The checks before this are EXPECTs, which go on after a failure, so the join is reached; a
    // thread destroyed while still joinable would end the process.
    lateBoard.join();
}

TEST_F(SerialPortOnPty, DropsInputThatArrivedBeforeTheOpen)
{
    m_board->pty.writeFromBoard("old\n");
    // Without this wait the four bytes could arrive after the open, and then they would rightly be
    // kept.
    ASSERT_TRUE(m_board->waitQueued(4));
    openPort();
    EXPECT_EQ(m_board->queued(), 0);
    m_board->pty.writeFromBoard("n");
    m_port.TIMEOUTS(5000);
    EXPECT_EQ(m_port.READBYTE(), 'n');
}

TEST_F(SerialPortOnPty, AfterATimeOutReadsDoNotWaitUntilTheNextSendOrClear)
{
    // The two calls that make reads wait again. The loop below runs the same steps for each and
    // starts both times with waiting switched off by a time-out.
    const std::pair<const char *, std::function<void()>> resets[] = {
        {"SENDBYTE", [this] { m_port.SENDBYTE(0x55); }},
        {"CLEARBUFFER", [this] { m_port.CLEARBUFFER(); }},
    };
    openPort();
    m_port.TIMEOUTS(300);
    Stopwatch firstWait;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_GE(firstWait.ms(), 300);
    EXPECT_LT(firstWait.ms(), kPromptMs);

    for (const auto &[name, reset] : resets) {
        SCOPED_TRACE(name);
        // A longer time-out does not bring the waiting back by itself. Set to 30 s, it makes a
        // read that does wait easy to tell from one that returns at once.
        m_port.TIMEOUTS(30000);
        Stopwatch latched;
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        m_board->pty.writeFromBoard("Z");
        // A read that does not wait would miss a byte still on its way, so the byte must be in the
        // system's queue first.
        ASSERT_TRUE(m_board->waitQueued(1));
        EXPECT_EQ(m_port.READBYTE(), 'Z') << "bytes that arrived meanwhile are still read";
        // Receiving a byte does not bring the waiting back either: with nothing left the read
        // returns at once again.
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_LT(latched.ms(), kPromptMs);

        // Back to a short time-out before the reset, since the read after it is expected to wait
        // the time-out out.
        m_port.TIMEOUTS(300);
        reset();
        Stopwatch waitsAgain;
        // This time-out also switches the waiting off again, which the next round takes as its
        // starting point.
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_GE(waitsAgain.ms(), 300);
    }
    EXPECT_EQ(m_board->pty.readAtBoard(1, 5000), "\x55");
}

TEST_F(SerialPortOnPty, ZeroOrNegativeTimeOutTakesOnlyWhatHasArrived)
{
    openPort();
    for (int timeoutMs : {0, -5}) {
        SCOPED_TRACE(timeoutMs);
        // Set first so that the next call has something to replace: if 0 or -5 were ignored, the
        // read would take 30 s.
        m_port.TIMEOUTS(30000);
        m_port.TIMEOUTS(timeoutMs);
        // In the second round the empty read of the first has already stopped reads from waiting.
        // Clearing lifts that, so the quick return below is due to the time-out value.
        m_port.CLEARBUFFER();
        Stopwatch noWait;
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_LT(noWait.ms(), kPromptMs);
        m_board->pty.writeFromBoard("Q");
        ASSERT_TRUE(m_board->waitQueued(1));
        EXPECT_EQ(m_port.READBYTE(), 'Q');
    }
}

// A handler that does nothing is needed: by default SIGUSR1 ends the process, and with SIG_IGN the
// signal would not interrupt poll() at all.
void ignoreSignal(int) {}

TEST_F(SerialPortOnPty, ReadWaitsItsWholeTimeOutWhileSignalsArrive)
{
    struct sigaction quiet {}, previous {};
    quiet.sa_handler = ignoreSignal; // no SA_RESTART: poll() fails with EINTR
    ::sigemptyset(&quiet.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &previous), 0);
    openPort();
    m_port.TIMEOUTS(500);

    // Taken here because the signals must hit the thread that reads, which is the one running the
    // test.
    const pthread_t reader = ::pthread_self();
    std::atomic<bool> readDone{false};
    std::thread signaller([&] {
        // A read that began its wait anew at each signal would never end with one every 10 ms.
        // Stopping after 3 s lets it end after about 3.5 s, beyond the 2.5 s limit below, so the
        // test fails instead of hanging.
        const auto giveUp = Clock::now() + std::chrono::seconds(3);
        while (!readDone && Clock::now() < giveUp) {
            ::pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    Stopwatch wait;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    // Measured before the join, so the signaller's last sleep is not counted.
    const long long waitedMs = wait.ms();
    readDone = true;
    // The thread must be gone before the previous handler comes back, or a late SIGUSR1 could meet
    // the default action and end the process.
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_GE(waitedMs, 500) << "a signal cut the wait short";
    EXPECT_LT(waitedMs, 2500) << "each signal started the wait anew";
}

TEST_F(SerialPortOnPty, ClearBufferDropsBothOwnBufferAndSystemQueue)
{
    openPort();
    m_port.TIMEOUTS(5000);
    m_board->pty.writeFromBoard("ab");
    ASSERT_TRUE(m_board->waitQueued(2));
    EXPECT_EQ(m_port.READBYTE(), 'a'); // 'b' now waits in the port's own buffer
    m_board->pty.writeFromBoard("cd");
    // Exactly two bytes are queued, 'c' and 'd', which shows that 'b' has left the system's queue.
    ASSERT_TRUE(m_board->waitQueued(2));
    m_port.CLEARBUFFER();
    EXPECT_EQ(m_board->queued(), 0);
    m_board->pty.writeFromBoard("e");
    // Had the port's own buffer been kept, 'b' would come out here before 'e'.
    EXPECT_EQ(m_port.READBYTE(), 'e');
}

TEST_F(SerialPortOnPty, HoldsThePortForItselfUntilClosed)
{
    openPort();
    EXPECT_TRUE(m_board->lockedByOther());
#ifdef TIOCGEXCL
    EXPECT_TRUE(m_board->exclusiveFlag());
#endif
    // Two SerialPort objects in one process shut each other out as two programs would.
    std::ostringstream secondDiagnostics;
    SerialPort second(secondDiagnostics);
    EXPECT_EQ(second.OPENCOM(kMode), 0);
    EXPECT_NE(secondDiagnostics.str().find("in use"), std::string::npos) << secondDiagnostics.str();

    m_port.CLOSECOM();
    EXPECT_FALSE(m_board->lockedByOther());
    EXPECT_FALSE(m_board->exclusiveFlag());
    // The same object that was refused can open the port once it is free, so a refusal leaves
    // nothing behind in it.
    EXPECT_NE(second.OPENCOM(kMode), 0) << secondDiagnostics.str();
}

TEST_F(SerialPortOnPty, RefusedOpenLeavesTheOpenPortInUse)
{
    ScratchFolder scratch;
    PtyBoard heldElsewhere(3);
    SerialPort otherHolder;
    // COM3 is held by another port object for the whole test, which gives the last row its busy
    // device.
    ASSERT_NE(otherHolder.OPENCOM("COM3,38400,N,8,1"), 0);
    struct Refusal {
        const char *what;
        std::string mode;
        // When empty, SERIAL_COM2 is left as it is: those rows fail on their mode text, or name
        // COM3.
        std::string device; // for SERIAL_COM2
        const char *reasonMentions;
        OpenFailure::Kind kind;
    };
    using Kind = OpenFailure::Kind;
    const Refusal refusals[] = {
        {"malformed mode", "COM2,38400,N,8", "", "needs baud", Kind::BadSettings},
        {"unsupported baud", "COM2,12345,N,8,1", "", "baud rate", Kind::BadSettings},
        {"missing device", "COM2,38400,N,8,1", (scratch.path / "none").string(), "No such file", Kind::NotFound},
        {"plain file", "COM2,38400,N,8,1", scratch.plainFile(), "not a terminal", Kind::NotATerminal},
        {"directory", "COM2,38400,N,8,1", scratch.path.string(), "not a terminal", Kind::NotATerminal},
        {"device that is no terminal", "COM2,38400,N,8,1", "/dev/null", "not a terminal", Kind::NotATerminal},
        {"port held by another program", "COM3,38400,N,8,1", "", "in use", Kind::Busy},
    };
    openPort();
    for (const Refusal &row : refusals) {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so that the count below covers this refusal alone.
        m_diagnostics.str("");
        if (!row.device.empty())
            ::setenv("SERIAL_COM2", row.device.c_str(), 1);
        EXPECT_EQ(m_port.OPENCOM(row.mode), 0);
        EXPECT_EQ(lineCount(m_diagnostics), 1);
        EXPECT_NE(m_diagnostics.str().find(row.reasonMentions), std::string::npos) << m_diagnostics.str();
        EXPECT_EQ(m_port.lastOpenFailure().kind, row.kind);
        // The lock alone would not show that the old port still works, so a byte each way follows
        // after every refusal.
        EXPECT_TRUE(m_board->lockedByOther());
        expectExchange(*m_board, 'x', 'y');
    }
}

TEST_F(SerialPortOnPty, OpeningAnotherPortReleasesTheOld)
{
    PtyBoard secondBoard(2);
    openPort();
    openPort("COM2:19200,N,8,1");
    EXPECT_FALSE(m_board->lockedByOther());
    // The old line gets its first settings back although CLOSECOM was not called: opening another
    // port has to do all that a close does.
    EXPECT_TRUE(sameFlags(m_board->settings(), m_board->original));
    EXPECT_TRUE(secondBoard.lockedByOther());
    expectExchange(secondBoard, 's', 'r');
}

TEST_F(SerialPortOnPty, AskingForTheOpenDeviceAgainKeepsItWithTheNewSettings)
{
    ScratchFolder scratch;
    const fs::path link = scratch.path / "link";
    // COM1 and COM2 now lead to the same slave by different paths, so comparing the names would
    // not show that the device is already open.
    fs::create_symlink(m_board->pty.slavePath(), link);
    ::setenv("SERIAL_COM2", link.c_str(), 1);
    openPort();
    for (const char *mode : {"COM1:19200,E,7,1", "COM2,9600,N,8,2"}) {
        SCOPED_TRACE(mode);
        // There is no close in between: the open device is asked for again, first by its own path
        // and then through the link.
        openPort(mode);
        const PortConfig config = *parseModeString(mode);
        const termios line = m_board->settings();
        EXPECT_EQ(cfgetospeed(&line), config.baud == 19200 ? B19200 : B9600);
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, config.stopBits == 2);
        EXPECT_TRUE(m_board->lockedByOther());
        expectExchange(*m_board, 'k', 'j');
    }
    m_port.CLOSECOM();
    // The settings saved at the first open must survive the later ones. Saving again would record
    // the raw line and leave that behind after the close.
    EXPECT_TRUE(sameFlags(m_board->settings(), m_board->original)) << "the first settings come back";
}

struct Loss {
    const char *what;
    bool byteInBuffer; // a byte already received and not read yet when the device goes
    bool noticedBySend;
};

TEST_F(SerialPortOnPty, VanishedDeviceClosesThePortOnceAndCanBeOpenedAnew)
{
    const Loss losses[] = {
        {"noticed by a read", false, false},
        {"noticed by a read after a byte already received", true, false},
        {"noticed by a send", false, true},
    };
    for (const Loss &row : losses) {
        SCOPED_TRACE(row.what);
        m_diagnostics.str("");
        openPort();
        // Long enough that a read which waited instead of noticing the loss would break the
        // kPromptMs limit.
        m_port.TIMEOUTS(30000);
        const std::string device = m_board->pty.slavePath();
        if (row.byteInBuffer) {
            m_board->pty.writeFromBoard("ab");
            ASSERT_TRUE(m_board->waitQueued(2));
            // This read moves both bytes into the port's buffer, so 'b' is out of the system's
            // queue before the device goes.
            EXPECT_EQ(m_port.READBYTE(), 'a');
        }
        m_board->pty.closeMaster();

        Stopwatch noticed;
        if (row.noticedBySend)
            m_port.SENDBYTE('x');
        if (row.byteInBuffer) {
            // A byte received before the loss is still handed out; the next read is the one that
            // finds the device gone.
            EXPECT_EQ(m_port.READBYTE(), 'b');
        }
        // After a send that noticed the loss the port is already closed, and this read returns at
        // once with no data.
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_LT(noticed.ms(), kPromptMs);
        EXPECT_FALSE(m_port.isOpen());
        EXPECT_EQ(lineCount(m_diagnostics), 1);
        EXPECT_NE(m_diagnostics.str().find(device + " went away"), std::string::npos)
            << m_diagnostics.str();

        // Calls on the lost port add no further message, which the count below checks.
        m_port.SENDBYTE('x');
        m_port.CLEARBUFFER();
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        m_port.CLOSECOM();
        EXPECT_EQ(lineCount(m_diagnostics), 1) << "the loss is told once";

        // The new board gets its own pseudo-terminal and points SERIAL_COM1 at it, so the open
        // below goes to a different device under the same name.
        m_board = std::make_unique<PtyBoard>(1);
        openPort();
        expectExchange(*m_board, 'n', 'm');
    }
}

// The board sends a byte every few milliseconds from a thread of its own until stopped.
class ChatteringBoard {
public:
    explicit ChatteringBoard(PtyPair &pty)
        : m_thread([this, &pty] {
              // An upper bound, so that the thread ends by itself even if nobody stops it.
              const auto end = Clock::now() + std::chrono::seconds(20);
              while (!m_stop && Clock::now() < end) {
                  pty.writeFromBoard("s");
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~ChatteringBoard() { stop(); }
    void stop()
    {
        m_stop = true;
        // stop() runs twice when the test has called it before the destructor does; the second
        // time there is nothing left to join.
        if (m_thread.joinable())
            m_thread.join();
    }
    // True as soon as a stop has been asked for, which may be a few milliseconds before the last
    // byte. It stays false if the thread ended by its own time limit.
    bool stopped() const { return m_stop; }

private:
    // Declared before m_thread because the thread starts in the initialiser list and reads this
    // flag at once.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(SerialPortOnPty, ByteWithinWaitsByteTimesAtTheLineRateAndLeavesTheByte)
{
    // A byte takes a start bit, 8 data bits and a stop bit: 10 bits at 50 baud are 200 ms.
    openPort("COM1,50,N,8,1");   // 200 ms per byte
    Stopwatch quiet;
    EXPECT_FALSE(m_port.byteWithin(2));
    // Two byte times are 400 ms; the limit is a little lower to allow for rounding.
    EXPECT_GE(quiet.ms(), 390);

    m_board->pty.writeFromBoard("ab");
    ASSERT_TRUE(m_board->waitQueued(2));
    EXPECT_TRUE(m_port.byteWithin(2));
    // Asked twice on purpose: the first answer must not have used up the byte, and 'a' is still
    // the next one read.
    EXPECT_TRUE(m_port.byteWithin(2));
    EXPECT_EQ(m_port.READBYTE(), 'a');
    // With 0 byte times there is no wait, but 'b' has already arrived and counts.
    EXPECT_TRUE(m_port.byteWithin(0));
    EXPECT_EQ(m_port.READBYTE(), 'b');
}

TEST_F(SerialPortOnPty, DropUntilQuietDropsWhatArrivesUntilTheLineFallsQuiet)
{
    openPort();
    // The read time-out also limits dropUntilQuiet. At 20 s it lies far beyond the 300 ms of
    // chatter, so a return has to come from the line falling quiet.
    m_port.TIMEOUTS(20000);
    {
        ChatteringBoard board(m_board->pty);
        // At least three: the board goes on sending while the count is looked at.
        ASSERT_TRUE(waitUntil([&] { return m_board->queued() >= 3; }, kWaitMs));
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            board.stop();
        });
        m_port.dropUntilQuiet(200, 20);
        EXPECT_TRUE(board.stopped()) << "returned while the board still sent";
        // The stopper uses the board by reference, so it must end before the board is destroyed at
        // the end of this block.
        stopper.join();
    }
    m_board->pty.writeFromBoard("z");
    EXPECT_EQ(m_port.READBYTE(), 'z') << "nothing of the chatter is left";

    // A line that never falls quiet costs the read time-out, not more.
    m_port.TIMEOUTS(300);
    // It sends for up to 20 s, far longer than the 300 ms time-out, so the line cannot fall quiet
    // during the call.
    ChatteringBoard endless(m_board->pty);
    Stopwatch giveUp;
    m_port.dropUntilQuiet(200, 20);
    EXPECT_GE(giveUp.ms(), 290);
    // Still not stopped, so the call ended by its time limit and not because the board fell
    // silent.
    EXPECT_FALSE(endless.stopped());
}

// A board behind a fixed path (as a udev rule gives an adapter) that can be unplugged and
// plugged in again: the path is a symbolic link to the pseudo-terminal of the moment.
class PluggableBoard {
public:
    // SERIAL_COM1 is set once to the link, replacing the path that the fixture's own board put
    // there. Later changes move just the target of the link, so the port sees one unchanging
    // device name.
    PluggableBoard() : m_link((m_folder.path / "board").string())
    {
        ::setenv("SERIAL_COM1", m_link.c_str(), 1);
        plugIn();
    }
    const std::string &path() const { return m_link; }
    PtyPair &pty() { return *m_pty; }
    void unplug()
    {
        // Both steps are needed: closing the master hangs up the open slave, and removing the link
        // makes new opens of the path fail.
        m_pty->closeMaster();
        fs::remove(m_link);
    }
    void plugIn()
    {
        m_pty = std::make_unique<PtyPair>();
        // The link may be absent, as at the first call or after unplug(), which fs::remove
        // accepts. If it were still there, create_symlink would fail.
        fs::remove(m_link);
        fs::create_symlink(m_pty->slavePath(), m_link);
    }

private:
    // Declared first because m_link is built from its path; being destroyed last, it removes the
    // folder after the pseudo-terminal has gone.
    ScratchFolder m_folder;
    std::string m_link;
    std::unique_ptr<PtyPair> m_pty;
};

TEST_F(SerialPortOnPty, LostPortIsOpenedAgainAtTheFirstExchangeAfterItCameBack)
{
    PluggableBoard board;
    openPort();
    m_port.TIMEOUTS(5000);
    m_port.SENDBYTE('q');
    EXPECT_EQ(board.pty().readAtBoard(1, 5000), "q");

    board.unplug();
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_FALSE(m_port.isOpen());
    // The path as it was opened is remembered, not the slave behind the link, which may be another
    // one when the board returns.
    EXPECT_EQ(m_port.lostDevice(), board.path());

    // Exchanges while the board is away: silent attempts, nothing on the stream.
    for (int exchange = 0; exchange < 3; ++exchange) {
        m_port.CLEARBUFFER();
        m_port.SENDBYTE('x');
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    }
    // The one line is the report of the loss; three exchanges with their failed attempts have
    // added nothing.
    EXPECT_EQ(lineCount(m_diagnostics), 1) << m_diagnostics.str();
    EXPECT_EQ(m_port.lostDevice(), board.path());

    // Plugged in during an exchange's request: the rest of that request is not sent to it.
    m_port.SENDBYTE('a');
    board.plugIn();
    m_port.SENDBYTE('b');
    // Although the device is there again, 'b' does not open it: sending it would give the board a
    // request without its beginning.
    EXPECT_FALSE(m_port.isOpen());
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);

    // The next exchange opens it with the settings it had and runs as usual.
    m_port.CLEARBUFFER();
    // CLEARBUFFER starts a new exchange and is what opens the port again, before the first byte of
    // the request is sent.
    EXPECT_TRUE(m_port.isOpen());
    EXPECT_EQ(m_port.lostDevice(), "");
    m_port.SENDBYTE('n');
    // The board's first byte is 'n', so nothing of the requests made while it was away has been
    // kept and sent late.
    EXPECT_EQ(board.pty().readAtBoard(1, 5000), "n");
    board.pty().writeFromBoard("m");
    EXPECT_EQ(m_port.READBYTE(), 'm');
    // Two lines in all: one for the loss and one for the return.
    EXPECT_EQ(lineCount(m_diagnostics), 2) << m_diagnostics.str();
    EXPECT_NE(m_diagnostics.str().find(board.path() + " is back"), std::string::npos)
        << m_diagnostics.str();
}

TEST_F(SerialPortOnPty, LostPortIsGivenUpWhenTheUserClosesOrOpensAnother)
{
    const char *ways[] = {"closed", "another opened", "another failed to open"};
    // Copied into a std::string so that the comparisons below go by the text and not by pointers.
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        PluggableBoard board;
        openPort();
        board.unplug();
        // The send finds the device gone, and from then on the port counts as lost rather than
        // open.
        m_port.SENDBYTE('x');
        ASSERT_EQ(m_port.lostDevice(), board.path());

        PtyBoard other(2);
        ::setenv("SERIAL_COM3", "/nonexistent/COM3", 1);
        if (way == "closed")
            m_port.CLOSECOM();
        else if (way == "another opened")
            ASSERT_NE(m_port.OPENCOM("COM2,38400,N,8,1"), 0);
        else
            EXPECT_EQ(m_port.OPENCOM("COM3,38400,N,8,1"), 0);
        // A failed open of another port does not give up the lost one; a close or a successful
        // open does.
        const bool stillWaited = way == "another failed to open";
        EXPECT_EQ(m_port.lostDevice(), stillWaited ? board.path() : "");

        board.plugIn();
        m_port.CLEARBUFFER();
        m_port.SENDBYTE('y');
        // Where nothing may arrive, the whole wait is spent, so it is kept to 200 ms; where 'y' is
        // expected, up to 5 s are allowed.
        EXPECT_EQ(board.pty().readAtBoard(1, stillWaited ? 5000 : 200), stillWaited ? "y" : "");
        // Ends the round with no port open or waited for, as the next one starts with a new board.
        m_port.CLOSECOM();
    }
}

TEST_F(SerialPortOnPty, WithoutAnOpenPortEveryCallReturnsAtOnce)
{
    // Writes to the same stream as m_port, so the check for an empty stream at the end covers both
    // objects.
    SerialPort neverOpened(m_diagnostics);
    Stopwatch fresh;
    EXPECT_EQ(neverOpened.READBYTE(), SerialLine::kNoData);
    EXPECT_LT(fresh.ms(), kPromptMs);
    neverOpened.SENDBYTE('x');
    neverOpened.CLEARBUFFER();
    neverOpened.CLOSECOM();
    neverOpened.TIMEOUTS(10);

    openPort();
    m_port.CLOSECOM();
    // Closing twice is allowed and stays silent.
    m_port.CLOSECOM();
    m_port.SENDBYTE('x');
    // 'x' must not reach the board after the close; 200 ms are spent waiting for nothing.
    EXPECT_EQ(m_board->pty.readAtBoard(1, 200), "");
    m_board->pty.writeFromBoard("y");
    Stopwatch closed;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    m_port.CLEARBUFFER();
    EXPECT_LT(closed.ms(), kPromptMs);
    EXPECT_EQ(m_diagnostics.str(), "");
}

} // namespace

namespace {

TEST_F(SerialPortOnPty, AbandonedWaitsEndAtOnceUntilResumed)
{
    openPort();
    m_port.TIMEOUTS(30000);
    std::atomic<bool> reading{false};
    // value and waitedMs need not be atomic: they are read here only after the join, which orders
    // the accesses.
    int value = 0;
    long long waitedMs = 0;
    std::thread reader([&] {
        Stopwatch wait;
        // Set just before the read, so the waits may be abandoned before READBYTE has begun. It
        // must return at once in that case too.
        reading = true;
        value = m_port.READBYTE();
        waitedMs = wait.ms();
    });
    ASSERT_TRUE(waitUntil([&] { return reading.load(); }, kWaitMs));
    m_port.setWaitsAbandoned(true);
    reader.join();
    EXPECT_EQ(value, SerialLine::kNoData);
    EXPECT_LT(waitedMs, kPromptMs) << "the 30 s time-out was waited out";

    // Abandoned, nothing goes out and nothing is waited for.
    m_port.SENDBYTE('x');
    Stopwatch abandoned;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_LT(abandoned.ms(), kPromptMs);
    EXPECT_EQ(m_board->pty.readAtBoard(1, 200), "");

    m_port.setWaitsAbandoned(false);
    // The board's next byte has to be 'a', so the 'x' sent while the waits were abandoned was
    // dropped and not held back.
    expectExchange(*m_board, 'a', 'b');
}

TEST_F(SerialPortOnPty, ExpectedReplyIsReadWholeWhetherItComesInPiecesOrShort)
{
    openPort();
    m_port.TIMEOUTS(300);
    // The pattern i * 7 modulo 256 repeats after 256 bytes, so losing one of the 100-byte pieces
    // or swapping two shows in the comparison.
    std::string reply(600, '\0');
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = char(i * 7);
    m_port.SENDBYTE(0xAA);
    // 100 bytes more than the board will send, so the announced count is never reached and the
    // read has to cope with a short reply.
    m_port.expectBytes(700);
    // The board sends its 600 bytes in pieces with pauses, then falls silent.
    std::thread board([&] {
        for (size_t at = 0; at < reply.size(); at += 100) {
            m_board->pty.writeFromBoard(reply.substr(at, 100));
            // Six pieces with pauses of 20 ms, well below the 300 ms time-out, so a pause must not
            // be taken for the end of the reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::string received;
    int noData = 0;
    // The first 600 reads give data. The next one waits out the time-out and the last 99 return at
    // once; were each to wait, the missing 100 bytes would cost 30 s.
    for (int i = 0; i < 700; ++i) {
        const int value = m_port.READBYTE();
        if (value == SerialLine::kNoData)
            ++noData;
        else
            received.push_back(char(value));
    }
    board.join();
    EXPECT_EQ(received, reply);
    EXPECT_EQ(noData, 100);
}

} // namespace
