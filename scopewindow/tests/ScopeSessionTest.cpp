// The capture cycle of a scope window, once for every board in the registry, over a
// scripted line: its events (a tick, Start, Stopp, Single shot, a port change, a record
// opened from a file, a new device for the marked port, closing) with and without a
// capture under way.
#include "portui/PortChoices.h"
#include "portui/testing/ChoosePort.h"
#include "portui/testing/LineIdle.h"
#include "record/Timebases.h"
#include "registry/Registry.h"
#include "scopewindow/RecordActions.h"
#include "scopewindow/ScopeSession.h"
#include "serial/ModeString.h"
#include "serial/testing/BlockingFakeLine.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Every row of one table opens a fresh TestScope over the fixture's line, drives its ScopeSession
// by hand or by timer, and then reads what came of it. The session asks the window for a job, the
// job exchanges bytes with the line away from the window's thread, and the record returns through
// the event queue to captured() and draw(). Replies are numbered bytes, so `kept` and `drawn` tell
// which capture arrived, while the line's call list tells what was really sent. A row scripts its
// replies before the captures that read them, and settles before it looks at the results.
constexpr int kDeadlineMs = 5000;

// A scope window reduced to what the cycle needs. Its capture sends 0xAA and reads the
// board's reply into a record (first byte, then channel A and B); it notes which record it
// kept and drew by its first sample.
class TestScope : public QWidget, public ui::ScopeWindow {
public:
    // The drawing area and the status label come first because the controls handed to the session
    // point at them. The timer's timeouts reach tick() through the connection made here, so a row
    // may equally call tick() itself without the timer.
    TestScope(SerialLine &line, const board::ScopeBoard &board) : m_board(board)
    {
        auto *area = new ui::PaintBox({100, 50}, Qt::white, this);
        status = new QLabel(this);
        ui::ScopeControls controls;
        controls.area = area;
        controls.statusLine = status;
        controls.view.board = &board;
        // The whole record counts as shown, from sample 0, with channel B on.
        controls.view.shownSpan = [this] { return ui::ShownSpan{0, m_board.samplesPerChannel, true}; };
        // One column per sample, so this mapping and the one below are exact inverses.
        controls.view.sampleAtColumn = [](int x) { return x; };
        controls.view.columnOfSample = [](int index) { return index; };
        // With the first port at item 0, item 0 is COM1 and item 1 is COM2: pickPort(1) opens
        // COM2.
        controls.firstComItem = 0;
        controls.showComItem = [this](int item) { comItem = item; };
        session = std::make_unique<ui::ScopeSession>(*this, *this, line, board, std::move(controls));
        connect(&session->timer(), &QTimer::timeout, this, [this] { ui::guarded([this] { session->tick(); }); });
    }

    // All the job needs is taken out of the window here and captured by value: the board's
    // address, the sample count and the failure flag. The function runs while the window's thread
    // goes on, and may still be running when its capture is abandoned, so it must not reach back
    // into the widget.
    ui::CaptureJob prepareCapture() override
    {
        const board::ScopeBoard *board = &m_board;
        // One first byte and two channels: a board with 100 samples per channel replies with 201
        // bytes. script() queues exactly this many.
        const int expected = 1 + 2 * m_board.samplesPerChannel;
        // Reading the flag also clears it, so one capture fails and the next one prepared
        // succeeds.
        const bool fail = std::exchange(failNext, false);
        return {expected, [board, samples = m_board.samplesPerChannel, fail](framing::FramedLine &line) {
                    if (fail)
                        throw std::runtime_error("Leitung gestört");
                    record::Record r;
                    r.board = board;
                    r.timebase = record::timebaseCaption(*board, 0);
                    r.secondsPerSample = record::secondsPerSample(*board, 0);
                    // The channels are sized before the exchange because the spans over them say
                    // how many bytes belong to each; left empty, they would ask for none.
                    r.a.resize(std::size_t(samples));
                    r.b.resize(std::size_t(samples));
                    const std::array<std::uint8_t, 1> request{0xAA};
                    // The reply fills the spans in order: first byte, channel A, channel B. After
                    // script(3) all of them hold 3.
                    r.reply = line.exchange(request, {std::span(&r.threshold, 1), r.a, r.b});
                    r.head = r.threshold;
                    return r;
                }};
    }
    void captured(const record::Record &record) override { kept = record.a[0]; }
    void opened(const record::Record &record) override
    {
        // Stopping here is what ends a running cycle when a file is opened; without it the next
        // tick would replace the opened record with a new capture.
        session->stop();
        kept = record.a[0];
    }
    void draw(const record::Record &shown) override { drawn = shown.a[0]; }

    const board::ScopeBoard &m_board;
    QLabel *status = nullptr;
    int comItem = -1;
    int kept = -1;    // the first sample of the record kept last
    int drawn = -1;   // and of the record drawn last
    bool failNext = false;   // the next capture's exchange throws
    // Declared last and so destroyed first: the session is gone before the QWidget base deletes
    // the area and label it points to.
    std::unique_ptr<ui::ScopeSession> session;
};

// The rows below reach into the fixture, so its parts are public.
class ScopeSessionTest : public ::testing::TestWithParam<const board::ScopeBoard *> {
public:
    const board::ScopeBoard &board() const { return *GetParam(); }
    const board::CycleRules &rules() const { return board().cycle; }

    // Gives each row a new window and an untouched line. The old window goes first, since its
    // session still holds the line. The assignment goes through the base class and replaces only
    // the FakeSerialLine part. The ports are listed before the window is built, and item 0, COM1,
    // is opened last.
    void open()
    {
        scope.reset();
        static_cast<FakeSerialLine &>(line) = FakeSerialLine();
        line.availablePorts = {"COM1", "COM2"};
        scope = std::make_unique<TestScope>(line, board());
        scope->session->openAtStart(0);
    }
    ui::ScopeSession &session() { return *scope->session; }

    // Queues the reply of capture `number`: every byte of it is `number`.
    void script(int number)
    {
        // Replies are appended, so several calls queue successive captures: after script(1) and
        // script(2) the first capture reads ones and the second twos.
        line.answers.insert(line.answers.end(), 1 + 2 * board().samplesPerChannel, number);
    }
    // A capture sends one request, so counting the sends counts the captures that reached the
    // line. One that throws before its exchange does not show up here.
    int capturesMade() const { return line.count(SerialCall::Send); }
    void settle() { ASSERT_TRUE(ui::waitForLineIdle(session().lineThread())); }
    // Once this returns true, a capture is certain to be under way and stays so until release().
    // The rows act in that gap instead of relying on sleeps.
    bool waitUntilHeld() { return QTest::qWaitFor([&] { return line.readHeld(); }, kDeadlineMs); }
    // Three ticks' time: what the cycle does meanwhile has happened.
    void waitTicks() { QTest::qWait(3 * rules().intervalMs); }

    // Declared before `scope`, so the line outlives the session that uses it.
    BlockingFakeLine line;
    ui::RecordingMessages messages;
    std::unique_ptr<TestScope> scope;
};

// One row of the table: the name labels its failures, and the check receives the fixture because
// the rows are written as lambdas outside its members.
struct EventCase {
    const char *name;
    std::function<void(ScopeSessionTest &)> check;
};

TEST_P(ScopeSessionTest, EventsOfTheCycle)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rec.csv"));
    ui::ScriptedFiles files;
    // Capture 1, shown and saved to `file`.
    const auto saveFirstCapture = [&](ScopeSessionTest &t) {
        // Leaves one capture made, with 1 as the sample kept, drawn and saved; rows that use it
        // count on from there.
        t.script(1);
        t.session().singleShot();
        t.settle();
        files.answer(t.session().recordActions().saveRecordAction, file);
    };

    const EventCase cases[] = {
        {"a tick captures once; ticks that meet a capture leave at most one waiting",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.script(2);
             // Five bytes of the reply get through and the read after them waits, so the capture
             // stops in the middle of its reply.
             t.line.hold(5);
             t.session().tick();
             ASSERT_TRUE(t.waitUntilHeld());
             t.session().tick();
             t.session().tick();
             EXPECT_EQ(t.capturesMade(), 1);
             EXPECT_FALSE(t.session().timer().isActive());   // nobody started it
             t.line.release();
             t.settle();
             // A timer that runs on during a capture had a tick waiting: the next capture
             // follows the first at once, with no further tick. A paused one had none.
             const int expected = t.rules().pausesDuringCapture ? 1 : 2;
             EXPECT_EQ(t.capturesMade(), expected);
             // Capture n carries the value n, so the last value drawn equals the number of
             // captures made.
             EXPECT_EQ(t.scope->drawn, expected);
         }},
        {"an exchange that throws ends its capture with one error box; the cycle goes on",
         [&](ScopeSessionTest &t) {
             t.scope->failNext = true;
             // The failing capture throws before it sends anything and takes no bytes from the
             // queue. The first reply scripted is therefore 2, and it goes to the capture after
             // the failure.
             t.script(2);
             t.session().start();
             // Nobody asks for a second capture here, so 2 can only be drawn if the timer kept
             // running after the error.
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.scope->drawn == 2; }, kDeadlineMs));
             t.session().stop();
             t.settle();
             EXPECT_EQ(t.messages.texts(), QStringList{QStringLiteral("Leitung gestört")});
             EXPECT_EQ(t.messages.shown[0].icon, ui::MessageIcon::Stop);
             EXPECT_EQ(t.scope->status->text(), QString());
             // The expected box is removed, because the loop at the end demands that a row leaves
             // none behind.
             t.messages.shown.clear();
             // A single shot that fails alike leaves the session ready for the next.
             t.scope->failNext = true;
             t.session().singleShot();
             t.settle();
             EXPECT_FALSE(t.session().capturing());
             EXPECT_EQ(t.messages.texts(), QStringList{QStringLiteral("Leitung gestört")});
             t.messages.shown.clear();
         }},
        {"a finished capture whose result is still on its way is dropped by a port change",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.session().singleShot();
             // Opening a port at start waits on the line thread: when it returns the capture
             // has run and its result waits, undelivered, in the window's event queue.
             t.session().openAtStart(0);
             // A capture counts as under way until its result is delivered, not merely until the
             // line has finished with it.
             EXPECT_TRUE(t.session().capturing());
             t.session().pickPort(1);
             t.settle();
             EXPECT_EQ(t.session().shown(), nullptr);
             EXPECT_EQ(t.scope->kept, -1);
             EXPECT_EQ(t.scope->drawn, -1);
             // The line names the new port's device, and nothing of the abandoned capture.
             EXPECT_EQ(t.scope->status->text(), QString::fromStdString("Com2: " + devicePathForPort(2)));
         }},
        {"a finished capture whose result is still on its way is dropped by an opened file",
         [&](ScopeSessionTest &t) {
             saveFirstCapture(t);
             t.script(2);
             t.session().singleShot();
             t.session().openAtStart(0);
             files.answer(t.session().recordActions().openRecordAction, file);
             t.settle();
             // Both captures did run on the line. The 1 seen below is therefore the opened file's
             // record, with the 2 of the second capture thrown away.
             EXPECT_EQ(t.capturesMade(), 2);
             EXPECT_EQ(t.scope->kept, 1);
             EXPECT_EQ(t.scope->drawn, 1);
             EXPECT_EQ(t.session().shown()->a[0], 1);
         }},
        {"a capture started before an abandoned one's result comes is not given that result",
         [&](ScopeSessionTest &t) {
             saveFirstCapture(t);
             // Two ways to abandon a capture, each tried in the loop below.
             const std::function<void()> abandons[] = {
                 [&] { t.session().pickPort(1); },
                 [&] { files.answer(t.session().recordActions().openRecordAction, file); },
             };
             // Odd numbers survive and even ones are lost: the first pass abandons 2 and keeps 3,
             // the second abandons 4 and keeps 5, which makes five captures in all.
             int number = 1;
             for (const std::function<void()> &abandon : abandons) {
                 t.script(++number);
                 t.session().singleShot();
                 t.session().openAtStart(0);   // the capture has run; its result waits
                 abandon();
                 // The next capture starts while that result is still in the event queue.
                 t.script(++number);
                 t.session().singleShot();
                 t.settle();
                 EXPECT_EQ(t.scope->kept, number);
                 EXPECT_EQ(t.scope->drawn, number);
                 EXPECT_EQ(t.session().shown()->a[0], number);
             }
             EXPECT_EQ(t.capturesMade(), number);
         }},
        {"Start runs the timer, whose ticks capture on",
         [&](ScopeSessionTest &t) {
             for (int n = 1; n <= 3; ++n)
                 t.script(n);
             t.session().start();
             EXPECT_TRUE(t.session().running());
             EXPECT_TRUE(t.session().timer().isActive());
             // Start itself sends nothing; the first capture waits for the first tick.
             EXPECT_EQ(t.capturesMade(), 0);
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.scope->drawn == 2; }, kDeadlineMs));
             t.session().stop();
             t.settle();
         }},
        {"Stopp lets the capture under way end and starts none",
         [&](ScopeSessionTest &t) {
             t.script(1);
             // The second reply is there for a capture that must not happen: were one to run, it
             // would draw 2 and fail the check plainly.
             t.script(2);
             t.line.hold(5);
             t.session().start();
             ASSERT_TRUE(t.waitUntilHeld());
             t.session().stop();
             EXPECT_FALSE(t.session().timer().isActive());
             t.line.release();
             t.settle();
             // Time for a stray tick to show itself. On boards that pause the timer during a
             // capture, the end of the capture must not start it again after Stopp.
             t.waitTicks();
             EXPECT_EQ(t.scope->drawn, 1);
             EXPECT_EQ(t.capturesMade(), 1);
             EXPECT_FALSE(t.session().timer().isActive());
         }},
        {"a single shot while running stops the cycle or goes between two ticks",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.session().start();
             t.session().singleShot();
             // The board's rules decide: where a single shot stops the cycle both values are
             // false, elsewhere the timer runs on.
             EXPECT_EQ(t.session().running(), !t.rules().singleShotStops);
             EXPECT_EQ(t.session().timer().isActive(), !t.rules().singleShotStops);
             // Stopped before the event loop gets a turn, so no tick adds a capture and the one
             // reply is enough.
             t.session().stop();
             t.settle();
             EXPECT_EQ(t.scope->drawn, 1);
         }},
        {"a single shot during a capture follows it",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.script(2);
             t.line.hold(5);
             t.session().singleShot();
             ASSERT_TRUE(t.waitUntilHeld());
             t.session().singleShot();
             // The second shot is only noted while the first is held; its request goes out after
             // the release, which makes the count 2.
             EXPECT_EQ(t.capturesMade(), 1);
             t.line.release();
             t.settle();
             EXPECT_EQ(t.capturesMade(), 2);
             EXPECT_EQ(t.scope->drawn, 2);
             EXPECT_EQ(t.session().shown()->a[0], 2);
         }},
        {"a port change abandons the capture, then a single shot asked for follows",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.session().singleShot();
             t.settle();
             // The capture to abandon gets five bytes, all read before the read that waits.
             t.line.answers.assign(5, 2);
             t.line.hold(5);
             t.session().singleShot();
             ASSERT_TRUE(t.waitUntilHeld());
             t.session().singleShot();
             t.script(3);
             // Calls from this index on come after the port change; the comparison below starts
             // there.
             const std::size_t mark = t.line.calls.size();
             t.session().pickPort(1);
             t.line.release();
             t.settle();
             // Nothing of the abandoned capture is kept, drawn or shown; the new port opens
             // and the single shot runs there.
             const std::vector<SerialCall> after(t.line.calls.begin() + std::ptrdiff_t(mark),
                                                 t.line.calls.end());
             ASSERT_FALSE(after.empty());
             // Open being the very first call shows that the abandoned capture did not read on
             // after its release.
             EXPECT_EQ(after.front(), (SerialCall{SerialCall::Open, 0, "COM2,38400,N,8,1"}));
             EXPECT_EQ(t.scope->comItem, 1);
             EXPECT_EQ(t.session().comItem(), 1);
             EXPECT_EQ(t.session().shown()->a[0], 3);
             EXPECT_EQ(t.scope->drawn, 3);
             // The completed capture, the abandoned one and the single shot on COM2.
             EXPECT_EQ(t.capturesMade(), 3);
         }},
        {"a new device for the marked port, chosen under Ports…, opens it again and abandons the capture",
         [&](ScopeSessionTest &t) {
             EXPECT_TRUE(t.scope->status->text().startsWith(QString::fromStdString("Com1: " + devicePathForPort(1))));
             t.line.answers.assign(5, 2);
             t.line.hold(5);
             t.session().singleShot();
             ASSERT_TRUE(t.waitUntilHeld());
             const std::size_t mark = t.line.calls.size();
             QAction &ports = *t.scope->findChild<QAction *>(QStringLiteral("ports"));
             // The other port's device changes nothing here.
             ASSERT_TRUE(ui::choosePort(ports, 2, QStringLiteral("/dev/serial/by-id/usb-other")));
             EXPECT_EQ(t.line.calls.size(), mark);
             EXPECT_TRUE(t.session().capturing());
             ASSERT_TRUE(ui::choosePort(ports, 1, QStringLiteral("/dev/serial/by-id/usb-adapter")));
             t.line.release();
             t.settle();
             // The chosen devices are remembered beyond this window. Both are reset so that later
             // rows and boards find the default device paths again; the status text checked below
             // was already set when the port opened.
             ui::rememberPort(1, QString());
             ui::rememberPort(2, QString());
             const std::vector<SerialCall> after(t.line.calls.begin() + std::ptrdiff_t(mark),
                                                 t.line.calls.end());
             ASSERT_FALSE(after.empty());
             EXPECT_EQ(after.front(), (SerialCall{SerialCall::Open, 0, "COM1,38400,N,8,1"}));
             EXPECT_EQ(t.session().comItem(), 0);
             EXPECT_EQ(t.scope->drawn, -1);
             EXPECT_EQ(t.scope->status->text(), QString::fromUtf8("Com1: /dev/serial/by-id/usb-adapter (Ports…)"));
         }},
        {"an opened file abandons the capture and the single shot asked for",
         [&](ScopeSessionTest &t) {
             saveFirstCapture(t);
             t.script(2);
             t.line.hold(5);
             t.session().start();
             t.session().singleShot();
             ASSERT_TRUE(t.waitUntilHeld());
             t.session().singleShot();
             files.answer(t.session().recordActions().openRecordAction, file);
             // Abandoning takes effect at once, although the line is still held in its read.
             EXPECT_FALSE(t.session().capturing());
             t.line.release();
             t.settle();
             t.waitTicks();
             // The saved capture and the abandoned one; neither the waiting single shot nor a tick
             // added a third.
             EXPECT_EQ(t.capturesMade(), 2);
             EXPECT_EQ(t.scope->kept, 1);
             EXPECT_EQ(t.scope->drawn, 1);
             EXPECT_EQ(t.session().shown()->a[0], 1);
             EXPECT_FALSE(t.session().running());
             EXPECT_TRUE(t.scope->status->text().startsWith(QStringLiteral("Datei rec.csv")))
                 << t.scope->status->text().toStdString();
         }},
        {"closing ends the capture under way at once",
         [&](ScopeSessionTest &t) {
             t.script(1);
             t.line.hold(5);
             t.session().singleShot();
             ASSERT_TRUE(t.waitUntilHeld());
             // Counted while the read is held and never released: the destructor has to get the
             // capture out of its wait by itself, and no read may follow.
             const int reads = t.line.count(SerialCall::Read);
             t.scope.reset();
             EXPECT_EQ(t.line.count(SerialCall::Read), reads);
         }},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.check(*this);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
        // The closing row leaves no window behind to ask.
        if (scope) {
            EXPECT_FALSE(scope->session->capturing());
        }
    }
}

// Board names become part of the test names, so they must be unique and made of characters that
// GoogleTest accepts there, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(EveryBoard, ScopeSessionTest,
                         ::testing::ValuesIn(registry::scopeBoards().begin(), registry::scopeBoards().end()),
                         [](const auto &info) { return std::string(info.param->name); });

} // namespace
