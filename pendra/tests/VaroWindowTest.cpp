// The window VARO on the offscreen platform over a scripted line: layout, start-up, port
// switches and "Ports…", scroll bars, the poll tick, closing and logging from the window.
#include "pendra/core/ReadingsCsv.h"
#include "pendra/display/PictureBox.h"
#include "pendra/tests/NoLogFile.h"
#include "pendra/tests/PanelFixture.h"
#include "portui/PortChoices.h"
#include "portui/testing/ChoosePort.h"
#include "record/Record.h"
#include "serial/ModeString.h"
#include "widgets/testing/OptionGroups.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

using pendra::PictureBox;
using pendra::VARO;

// The values of a whole reply: AinA 1023, AinB 0, AinC 1, AinD 512, Din 5.
const std::deque<int> kWholeReply{3, 255, 0, 0, 0, 1, 2, 0, 5};

// These helpers build the expected call records. Whole lists are compared, so a missing, extra or
// misplaced call fails a test just as a wrong value does.
SerialCall sent(int byte) { return {SerialCall::Send, byte, {}}; }
SerialCall read(int value) { return {SerialCall::Read, value, {}}; }
SerialCall opened(const char *mode) { return {SerialCall::Open, 0, mode}; }
SerialCall timeouts() { return {SerialCall::Timeouts, 300, {}}; }
SerialCall closed() { return {SerialCall::Close, 0, {}}; }
SerialCall cleared() { return {SerialCall::Clear, 0, {}}; }

// Runs Timer1's handler of every panel window, as a tick of its timer would.
void tickEveryPanel()
{
    // The panel is looked up among the application's windows and not through the fixture's
    // pointer, because the start's message shows while open() is still at work. The cast skips
    // top-level widgets of other types.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *panel = dynamic_cast<VARO *>(widget))
            panel->Timer1Timer();
}

class VaroWindowTest : public PanelFixture {};

TEST_F(VaroWindowTest, ControlsStandAtTheirTwipsInPixels)
{
    open({"COM1"});
    // A twip is 1/1440 inch, so 96 dpi gives 1440 / 96 = 15. Every pixel number below rests on
    // this, hence an assertion that ends the test at another resolution.
    ASSERT_EQ(window->logicalDpiX(), 96);  // 15 twips to the pixel
    EXPECT_EQ(window->windowTitle(), "VARO Interface");
    EXPECT_EQ(window->size(), QSize(451, 469));
    EXPECT_EQ(window->font().pointSizeF(), 8.25);
    EXPECT_TRUE(window->font().bold());

    struct Place {
        const char *name;
        const char *parent;
        QRect pixels;
    };
    // Positions count from the parent's corner, not the window's, so a rectangle means something
    // only together with the parent named beside it.
    const Place places[] = {
        {"Frame1", "VARO", {8, 8, 433, 249}},
        {"Frame2", "VARO", {8, 272, 433, 153}},
        {"Picture4", "Frame1", {48, 152, 265, 17}},
        {"Text1", "Frame1", {328, 24, 89, 29}},
        {"Text5", "VARO", {336, 208, 73, 29}},
        {"Check16", "Frame1", {56, 208, 17, 17}},
        {"Check9", "Frame1", {280, 208, 17, 17}},
        {"HScroll2", "Frame2", {56, 72, 257, 17}},
        {"Text8", "Frame2", {328, 112, 73, 29}},
        {"Check8", "Frame2", {64, 120, 17, 17}},
        {"Check1", "Frame2", {288, 120, 17, 17}},
        {"Option1", "VARO", {112, 440, 73, 17}},
        {"Option2", "VARO", {216, 440, 73, 17}},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        const QWidget *control = child<QWidget>(place.name);
        EXPECT_EQ(control->parentWidget()->objectName(), place.parent);
        EXPECT_EQ(control->geometry(), place.pixels);
    }
    EXPECT_EQ(child<QLineEdit>("Text7")->font().pointSizeF(), 13.5);
    EXPECT_TRUE(child<QLineEdit>("Text7")->font().bold());
    EXPECT_EQ(child<QLineEdit>("Text6")->text(), "0 V");
    EXPECT_EQ(child<QLineEdit>("Text8")->text(), "0");
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "");
    // The bar starts at 75 twips, which is the 5 pixels (75 / 15) checked on the next line. The
    // first whole reply replaces this width.
    EXPECT_EQ(child<PictureBox>("Picture1")->shapeWidthTwips(), 75.0f);
    EXPECT_EQ(child<QWidget>("Shape1")->width(), 5);
    EXPECT_EQ(child<QScrollBar>("HScroll1")->maximum(), 255);
    EXPECT_EQ(child<QScrollBar>("HScroll1")->pageStep(), 10);
}

TEST_F(VaroWindowTest, StartOpensComOneElseComTwoAndReportsNeither)
{
    struct Case {
        const char *name;
        std::set<std::string> ports;
        std::vector<SerialCall> calls;
        QStringList messages;
        bool com1Selected;
    };
    // The timeouts are set once, after the last attempt, and also when no port opened. With
    // neither port there, COM2 stays selected as the one tried last.
    const Case cases[] = {
        {"COM1 opens", {"COM1", "COM2"}, {opened("COM1:19200,N,8,1"), timeouts()}, {}, true},
        {"COM1 fails, COM2 opens", {"COM2"}, {opened("COM1:19200,N,8,1"), opened("COM2:19200,N,8,1"), timeouts()}, {}, false},
        {"neither opens", {}, {opened("COM1:19200,N,8,1"), opened("COM2:19200,N,8,1"), timeouts()}, {"COM Error"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old panel goes before the line is reset, so that no call it makes on its way out
        // lands in the new case's list.
        window.reset();
        // The cast assigns only the FakeSerialLine part of the fixture's line, which clears its
        // script and records and leaves the object in place.
        static_cast<FakeSerialLine &>(line) = FakeSerialLine();
        messages.shown.clear();
        std::size_t callsWhileShown = 0;
        // A tick while the start's message is open polls nothing.
        messages.onShow = [&] {
            // Only the growth of the list counts, since the failed opens are already recorded when
            // the message appears.
            const std::size_t before = line.calls.size();
            tickEveryPanel();
            callsWhileShown = line.calls.size() - before;
        };
        open(c.ports);
        EXPECT_EQ(line.calls, c.calls);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(callsWhileShown, 0u);
        EXPECT_EQ(child<QRadioButton>("Option1")->isChecked(), c.com1Selected);
        EXPECT_EQ(child<QRadioButton>("Option2")->isChecked(), !c.com1Selected);
        EXPECT_TRUE(child<QRadioButton>("Option1")->isEnabled());
        // The timer runs in every case, even without a port, so the polls do not depend on a
        // successful start.
        EXPECT_EQ(child<QTimer>("Timer1")->interval(), 500);
        EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
    }
}

TEST_F(VaroWindowTest, OptionClickMovesTheBoardAndRetriesWhenSelectedAgain)
{
    struct Case {
        const char *name;
        std::set<std::string> atStart;
        std::set<std::string> atClick;
        const char *option;
        const char *mode;
        QStringList messages;
    };
    // In the third case Option2 is already selected when it is clicked, because the start ended on
    // COM2. The click must still close and open again, and the one message listed there is the
    // start's own. In the last case the start fell back to COM2, so the click goes to a port that
    // is not there.
    const Case cases[] = {
        {"COM1 to COM2", {"COM1"}, {"COM1", "COM2"}, "Option2", "COM2:19200,N,8,1", {}},
        {"COM2 fails", {"COM1"}, {"COM1"}, "Option2", "COM2:19200,N,8,1", {"COM2 Error"}},
        {"retry COM2 after a start with no port", {}, {"COM2"}, "Option2", "COM2:19200,N,8,1", {"COM Error"}},
        {"back to COM1, which fails", {"COM2"}, {"COM2"}, "Option1", "COM1:19200,N,8,1", {"COM1 Error"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        static_cast<FakeSerialLine &>(line) = FakeSerialLine();
        messages.shown.clear();
        open(c.atStart);
        // The ports change only after the start, so that a port can be missing at the start and
        // present at the click.
        line.availablePorts = c.atClick;
        const std::size_t mark = line.calls.size();
        std::size_t callsWhileShown = 0;
        // The hook is set after open(), so it sees the message of the click and not that of the
        // start.
        messages.onShow = [&] {
            const std::size_t before = line.calls.size();
            window->Timer1Timer();
            callsWhileShown = line.calls.size() - before;
        };
        auto *option = child<QRadioButton>(c.option);
        option->click();
        settle();
        // The hook refers to variables of this loop pass and must not outlive them.
        messages.onShow = nullptr;
        // The clicked option stays selected even when its port fails to open; the choice does not
        // jump back to the earlier port.
        EXPECT_TRUE(option->isChecked());
        // The old port is closed before the new one is tried, so after a failed switch the earlier
        // port is not open either.
        EXPECT_EQ(callsSince(mark), (std::vector<SerialCall>{closed(), opened(c.mode), timeouts()}));
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(callsWhileShown, 0u);
    }
}

TEST_F(VaroWindowTest, PortOptionsKeepOneChecked)
{
    // With both ports there, no click has a reason to bring up a message, which the last line
    // checks.
    open({"COM1", "COM2"});
    ui::expectOneAlwaysChecked({child<QRadioButton>("Option1"), child<QRadioButton>("Option2")},
                               [&] { settle(); });
    EXPECT_TRUE(messages.shown.empty());
}

// "Ports…" as a user goes through it: a new device for the selected COM opens that port
// again at once; one for the other COM opens nothing. Each button's tooltip names the
// device its COM means.
TEST_F(VaroWindowTest, APortsChoiceForTheSelectedComOpensItAgainAndTheTooltipsNameTheDevices)
{
    open({"COM1", "COM2"});
    settle();
    const QString com1 = QString::fromStdString("COM1: " + devicePathForPort(1));
    const QString com2 = QString::fromStdString("COM2: " + devicePathForPort(2));
    EXPECT_EQ(child<QRadioButton>("Option1")->toolTip(), com1);
    EXPECT_EQ(child<QRadioButton>("Option2")->toolTip(), com2);

    const auto choose = [&](int port, const QString &device) {
        EXPECT_TRUE(ui::choosePort(*child<QAction>("ports"), port, device)) << "no dialog came";
        settle();
    };
    // The port's opening and closing since `mark`; polls may run while the dialog is open.
    const auto portCallsSince = [&](std::size_t mark) {
        std::vector<SerialCall> calls = callsSince(mark);
        std::erase_if(calls, [](const SerialCall &call) {
            return call.kind != SerialCall::Open && call.kind != SerialCall::Close;
        });
        return calls;
    };

    std::size_t mark = line.calls.size();
    choose(2, QStringLiteral("/dev/serial/by-id/usb-other"));
    EXPECT_EQ(portCallsSince(mark), std::vector<SerialCall>{});
    EXPECT_EQ(child<QRadioButton>("Option2")->toolTip(), QString::fromUtf8("COM2: /dev/serial/by-id/usb-other (Ports…)"));

    mark = line.calls.size();
    choose(1, QStringLiteral("/dev/serial/by-id/usb-board"));
    EXPECT_EQ(portCallsSince(mark), (std::vector<SerialCall>{closed(), opened("COM1:19200,N,8,1")}));
    EXPECT_EQ(child<QRadioButton>("Option1")->toolTip(), QString::fromUtf8("COM1: /dev/serial/by-id/usb-board (Ports…)"));
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();

    for (int port = 1; port <= ui::kChoosablePorts; ++port)
        ui::rememberPort(port, QString());
}

TEST_F(VaroWindowTest, ScrollBarShowsVoltsThenSetsItsOutput)
{
    struct Case {
        const char *scrollBar;
        int value;
        const char *textBox;
        const char *text;
        std::vector<int> bytes;
    };
    // A step is 0.02 V, and trailing zeros are dropped: 255 gives 5.10, shown as 5.1 V, and 10
    // gives 0.2 V. The first byte picks the output, 64 for HScroll1 and 65 for HScroll2. A scroll
    // bar signals only a change, so each value differs from the one its bar holds.
    const Case cases[] = {{"HScroll1", 255, "Text6", "5.1 V", {64, 255}},
                          {"HScroll2", 1, "Text7", "0.02 V", {65, 1}},
                          {"HScroll1", 10, "Text6", "0.2 V", {64, 10}}};
    open({"COM1"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        line.calls.clear();
        child<QScrollBar>(c.scrollBar)->setValue(c.value);
        // The bytes go out on the line's own thread, so the records are complete only after
        // settling.
        settle();
        EXPECT_EQ(child<QLineEdit>(c.textBox)->text(), c.text);
        EXPECT_EQ(line.sentBytes(), c.bytes);
        EXPECT_EQ(line.count(SerialCall::Read), 0);
    }
    // The large step moves by 10 and sends each change.
    line.calls.clear();
    // HScroll2 still stands at 1 from the loop, so one large step leads to 1 + 10 = 11, which is
    // 0.22 V.
    child<QScrollBar>("HScroll2")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    settle();
    EXPECT_EQ(child<QLineEdit>("Text7")->text(), "0.22 V");
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{65, 11}));
}

// The cases run in this order on one window: the first tick on the port just opened, and
// a reply that did not come whole, make the next tick clear the buffer and wait for a
// quiet line; a reply that did not come whole shows the rows whose answers all came before
// the first missing one and nothing from there on; a byte beyond the last answer may have
// shifted any of them, so nothing is shown; the next full reply shows every value again.
TEST_F(VaroWindowTest, PollTickWritesOutputsAndShowsTheInputsThatCameInStep)
{
    struct Case {
        const char *name;
        std::vector<int> checkedOutputs;   // box numbers 1..8
        int outputByte;
        std::deque<int> answers;           // four words (high, low), then the inputs
        bool quietFirst;                   // the last reply left the line out of step, or
                                           // the port is new
        std::array<float, 4> widthsTwips;
        std::array<int, 4> widthsPixels;
        std::array<const char *, 4> voltTexts;
        const char *inputText;
        std::set<int> checkedInputs;       // box numbers 9..16
    };
    const Case cases[] = {
        {"boxes 1 and 3; words 1023, 0, 1, 767; inputs 5", {1, 3}, 5,
         {3, 255, 0, 0, 0, 1, 2, 255, 5}, true, {3886.25f, 50.0f, 53.75f, 2926.25f}, {259, 3, 4, 195},
         {"5.115 V", "0 V", "0.005 V", "3.835 V"}, "5", {9, 11}},
        {"all boxes; no board", {1, 2, 3, 4, 5, 6, 7, 8}, 255, {}, false, {}, {}, {"", "", "", ""}, "", {}},
        {"short: AinA only", {2}, 2, {3, 255}, true, {3886.25f}, {259}, {"5.115 V", "", "", ""}, "", {}},
        {"AinB's low byte missing, later answers came", {}, 0, {0, 4, 3, -1, 0, 4, 0, 8, 5}, true,
         {65.0f}, {4}, {"0.02 V", "", "", ""}, "", {}},
        {"AinA's high byte missing", {}, 0, {-1, 4, 0, 4, 0, 4, 0, 4, 5}, true, {}, {}, {"", "", "", ""}, "", {}},
        {"all but the inputs", {}, 0, {0, 4, 0, 8, 0, 12, 3, 255}, true, {65.0f, 80.0f, 95.0f, 3886.25f},
         {4, 5, 6, 259}, {"0.02 V", "0.04 V", "0.06 V", "5.115 V"}, "", {}},
        {"a byte beyond the inputs", {}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 255, 7}, true, {}, {}, {"", "", "", ""}, "", {}},
        {"whole again; inputs 255", {8}, 128, {0, 0, 0, 0, 0, 0, 0, 0, 255}, true,
         {50.0f, 50.0f, 50.0f, 50.0f}, {3, 3, 3, 3}, {"0 V", "0 V", "0 V", "0 V"}, "255",
         {9, 10, 11, 12, 13, 14, 15, 16}},
    };
    open({"COM1"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int number = 1; number <= 8; ++number)
            child<QCheckBox>(("Check" + std::to_string(number)).c_str())
                ->setChecked(std::count(c.checkedOutputs.begin(), c.checkedOutputs.end(), number) > 0);
        line.calls.clear();
        line.answers = c.answers;
        tick();

        std::deque<int> answers = c.answers;
        int came = 0;
        auto next = [&] {
            const int value = answers.empty() ? -1 : answers.front();
            if (!answers.empty())
                answers.pop_front();
            came += value >= 0;
            return read(value);
        };
        std::vector<SerialCall> expected{sent(16), sent(c.outputByte), cleared()};
        if (c.quietFirst)
            expected.push_back({SerialCall::Quiet, 50, {}});
        for (int command = 56; command <= 59; ++command) {
            expected.push_back(sent(command));
            expected.push_back(next());
            expected.push_back(sent(1));
            expected.push_back(next());
        }
        expected.push_back(sent(32));
        expected.push_back(next());
        if (came == 9)   // all came: a look for one more
            expected.push_back({SerialCall::Look, answers.empty() ? 0 : 1, {}});
        EXPECT_EQ(line.calls, expected);
        EXPECT_EQ(line.sentBytes(), (std::vector<int>{16, c.outputByte, 56, 1, 57, 1, 58, 1, 59, 1, 32}));

        EXPECT_EQ(child<QLineEdit>("Text8")->text().toInt(), c.outputByte);
        for (int row = 0; row < 4; ++row) {
            const std::string n = std::to_string(row + 1);
            EXPECT_EQ(child<PictureBox>(("Picture" + n).c_str())->shapeWidthTwips(), c.widthsTwips[row]);
            EXPECT_EQ(child<QWidget>(("Shape" + n).c_str())->width(), c.widthsPixels[row]);
            EXPECT_EQ(child<QLineEdit>(("Text" + n).c_str())->text(), c.voltTexts[row]);
        }
        EXPECT_EQ(child<QLineEdit>("Text5")->text(), c.inputText);
        for (int number = 9; number <= 16; ++number)
            EXPECT_EQ(child<QCheckBox>(("Check" + std::to_string(number)).c_str())->isChecked(),
                      c.checkedInputs.contains(number))
                << "Check" << number;
    }
}

// A value selected in an input field stays selected while the polls bring the same value,
// so that it can be copied; a new value replaces it.
TEST_F(VaroWindowTest, PollsKeepASelectionInAFieldWhoseValueStays)
{
    open({"COM1"});
    // All words are 0 and the inputs are 4, so the later reply with 8 changes one field and leaves
    // the analog ones alone.
    const std::deque<int> reply{0, 0, 0, 0, 0, 0, 0, 0, 4};
    line.answers = reply;
    tick();
    auto *inputs = child<QLineEdit>("Text5");
    auto *ainA = child<QLineEdit>("Text1");
    inputs->selectAll();
    ainA->selectAll();

    // QLineEdit::setText drops the selection even when the text is equal, so the selection
    // survives only if the panel leaves an unchanged field untouched.
    line.answers = reply;
    tick();
    EXPECT_EQ(inputs->selectedText(), "4");
    EXPECT_EQ(ainA->selectedText(), "0 V");

    line.answers = {0, 0, 0, 0, 0, 0, 0, 0, 8};
    tick();
    EXPECT_EQ(inputs->text(), "8");
    EXPECT_FALSE(inputs->hasSelectedText());
    // The rule holds field by field: the new inputs value does not cost the analog field its
    // selection.
    EXPECT_EQ(ainA->selectedText(), "0 V");
}

// Beside "VARO Interface" the caption says what is wrong with the board, for as long as it
// is, and nothing once a reply came whole.
TEST_F(VaroWindowTest, CaptionSaysWhatIsWrongWithTheBoard)
{
    const std::deque<int> whole{0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char *name;
        std::set<std::string> ports;
        std::string lost;
        std::deque<int> answers;
        QString caption;
    };
    // A short reply reads the same as none, and one byte more than nine is a fault of its own. A
    // lost port is named by the device the line reports, here /dev/ttyUSB0, and not by the one set
    // for COM1.
    const Case cases[] = {
        {"whole reply", {"COM1"}, "", whole, "VARO Interface"},
        {"nothing answers", {"COM1"}, "", {}, "VARO Interface – No reply from board on /dev/ttyVARO1"},
        {"short reply", {"COM1"}, "", {3, 255, 0}, "VARO Interface – No reply from board on /dev/ttyVARO1"},
        {"nothing answers on COM2", {"COM2"}, "", {}, "VARO Interface – No reply from board on /dev/ttyVARO2"},
        {"too long", {"COM1"}, "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 9},
         "VARO Interface – Reply too long from board on /dev/ttyVARO1"},
        {"no port", {}, "", {}, "VARO Interface – No port open"},
        {"port went away", {"COM1"}, "/dev/ttyUSB0", {},
         "VARO Interface – Connection to board lost – waiting for /dev/ttyUSB0"},
    };
    // The captions name the devices these variables give for COM1 and COM2, so they are set before
    // any panel opens.
    qputenv("SERIAL_COM1", "/dev/ttyVARO1");
    qputenv("SERIAL_COM2", "/dev/ttyVARO2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        static_cast<FakeSerialLine &>(line) = FakeSerialLine();
        messages.shown.clear();
        open(c.ports);
        // Before the first tick the caption is plain, even when no port opened; the fault appears
        // with the poll.
        EXPECT_EQ(window->windowTitle(), "VARO Interface");
        // The loss is set after the start, so the port opens normally and goes away while in use.
        line.lost = c.lost;
        line.answers = c.answers;
        tick();
        EXPECT_EQ(window->windowTitle(), c.caption);
        // It says so until a reply comes whole from a port that is there.
        line.lost.clear();
        line.answers = whole;
        tick();
        // Without an open port the scripted answers change nothing, and the caption keeps its
        // text.
        EXPECT_EQ(window->windowTitle(), c.ports.empty() ? c.caption : QStringLiteral("VARO Interface"));
        // The caption is all: no box, however long the board stays away.
        EXPECT_EQ(messages.texts(), c.ports.empty() ? QStringList{"COM Error"} : QStringList{});
    }
    // The environment belongs to the whole process, so the variables are removed before other
    // tests run.
    qunsetenv("SERIAL_COM1");
    qunsetenv("SERIAL_COM2");
}

TEST_F(VaroWindowTest, WideBarIsCutAtItsPictureBoxEdge)
{
    open({"COM1"});
    auto *box = child<PictureBox>("Picture1");
    const int middle = box->height() / 2;
    // The contents rectangle leaves out the frame, so its right edge is the last pixel a bar may
    // cover.
    const QRect inside = box->contentsRect();
    // Each call grabs the box anew, so it shows the state after the latest tick.
    const auto pixel = [&](int x) { return box->grab().toImage().pixelColor(x, middle); };
    // Taken before the first poll, while the bar is 5 pixels wide and far from the right edge.
    const QColor background = pixel(inside.right());

    line.answers = {3, 255, 0, 0, 0, 0, 0, 0, 0};  // AinA 1023: 259 of the box's 265 pixels
    tick();
    // With 259 pixels the bar covers offsets 0 to 258, so offset 259 is the first one that shows
    // background.
    const QColor bar = pixel(inside.left() + 258);
    EXPECT_NE(bar, background);
    EXPECT_EQ(pixel(inside.left() + 259), background);

    // The bar would be 50 + 65535 * 3.75 = 245806.25 twips, about 16387 pixels in a box of 265.
    line.answers = {255, 255, 0, 0, 0, 0, 0, 0, 0};  // AinA 65535: far wider than the box
    tick();
    EXPECT_EQ(pixel(inside.right()), bar);
    EXPECT_NE(pixel(box->width() - 1), bar);  // the border still shows
}

TEST_F(VaroWindowTest, ClosingClosesThePortOnce)
{
    open({"COM1"});
    window->close();
    EXPECT_EQ(line.count(SerialCall::Close), 1);
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    // Destroying a panel that is already closed must not close the port a second time.
    window.reset();
    EXPECT_EQ(line.count(SerialCall::Close), 1);
}

TEST_F(VaroWindowTest, PollUnderWayMeetsNoSecondTickAndClosingGivesItUp)
{
    open({"COM1"});
    line.hold();
    window->Timer1Timer();
    // The poll runs on another thread, so the test waits until it is really stuck in its first
    // read. Without this the second tick could come before the poll has sent its bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.readHeld(); }, 5000));
    window->Timer1Timer();   // the board has not answered yet: no second poll
    // The outputs 16, 0 and the first command 56 are out. A second poll would add another 16.
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{16, 0, 56}));

    // Closing gives up the wait (a held line would never end it) and still closes the port.
    window->close();
    EXPECT_EQ(line.count(SerialCall::Close), 1);
    EXPECT_EQ(child<QLineEdit>("Text5")->text(), "");   // nothing of the poll is shown
    window.reset();
}

// The panel reads no user text, so an error in a handler is a fault; it shows the stop
// box and ends that handler like everywhere else.
TEST_F(VaroWindowTest, HandlerErrorShowsTheStopBox)
{
    // Only sending fails. Opening works as on any fake line, so the error comes from the handler
    // and not from the start.
    struct BrokenLine : FakeSerialLine {
        void SENDBYTE(int) override { throw std::runtime_error("line broken"); }
    } broken;
    broken.availablePorts = {"COM1"};
    // The line is handed over at construction, so this test needs its own panel. The line is
    // declared first and therefore outlives it.
    VARO panel(broken);
    panel.findChild<QScrollBar *>("HScroll1")->setValue(5);
    // The send runs on the panel's line thread, so its error can be looked for only once that
    // thread is idle.
    ASSERT_TRUE(ui::waitForLineIdle(panel.lineThread()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(messages.shown[0].text, "line broken");
}

// A poll whose exchange throws ends as a failed poll: its error in the stop box, the
// inputs blank, and the next tick polls again. A run of such polls shows one box, not
// one per tick; after a poll that succeeds, the next failure shows its box again.
TEST_F(VaroWindowTest, APollThatThrowsEndsFailedWithItsErrorAndTheCycleGoesOn)
{
    struct FailingLine : BlockingFakeLine {
        std::atomic<bool> failing{false};
        int READBYTE() override
        {
            if (failing)
                throw std::runtime_error("read failed");
            return BlockingFakeLine::READBYTE();
        }
    } failingLine;
    failingLine.availablePorts = {"COM1"};
    VARO panel(failingLine);
    const auto tickPanel = [&](std::deque<int> answers) {
        failingLine.answers = std::move(answers);
        panel.Timer1Timer();
        ASSERT_TRUE(ui::waitForLineIdle(panel.lineThread()));
    };
    const auto polls = [&] {
        const std::vector<int> bytes = failingLine.sentBytes();
        return std::count(bytes.begin(), bytes.end(), 32) + std::count(bytes.begin(), bytes.end(), 56);
    };
    auto *ainA = panel.findChild<QLineEdit *>("Text1");
    tickPanel(kWholeReply);
    EXPECT_EQ(ainA->text(), "5.115 V");

    failingLine.failing = true;
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        const auto before = polls();
        tickPanel({});
        EXPECT_EQ(polls(), before + 1) << "each tick polls again";
        EXPECT_EQ(ainA->text(), "");
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(messages.shown[0].text, "read failed");

    failingLine.failing = false;
    tickPanel(kWholeReply);
    EXPECT_EQ(ainA->text(), "5.115 V");
    failingLine.failing = true;
    tickPanel({});
    EXPECT_EQ(messages.shown.size(), 2u);
    panel.close();
}

} // namespace

// Beneath "COM Error" and "COM2 Error" the box says, in English, the device, why it failed
// and what to do.
TEST_F(VaroWindowTest, PortMessagesAddTheReasonAndTheRemedy)
{
    // Each port fails for a different reason, so the text shows which reason belongs to which
    // device.
    line.openFailures = {{"COM1", {OpenFailure::Kind::Busy, "/dev/ttyUSB0", "in use by another program"}},
                         {"COM2", {OpenFailure::Kind::PermissionDenied, "/dev/ttyUSB1", "Permission denied"}}};
    open({});
    ASSERT_EQ(messages.shown.size(), 1u);
    // Copied, because the list of messages is cleared before the second part.
    const QString start = messages.shown[0].text;
    // One message covers both failed attempts, COM1's device first and COM2's after it.
    EXPECT_TRUE(start.startsWith(QStringLiteral("COM Error\n\nDevice: /dev/ttyUSB0\nReason: device busy"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("Device: /dev/ttyUSB1\nReason: permission denied\n"
                                              "To fix: join the dialout group")))
        << start.toStdString();

    messages.shown.clear();
    // COM2 is already selected after the failed start, so this click is a retry, and its message
    // starts with COM2's device.
    child<QRadioButton>("Option2")->click();
    settle();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("COM2 Error\n\nDevice: /dev/ttyUSB1\n")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("sudo usermod -aG dialout $USER")));
}

namespace {

// The row of kWholeReply without its time.
constexpr const char *kWholeRow = "1023,0,1,512,5.115,0,0.005,2.56,5";

// Splitting at the newlines leaves an empty last entry when the file ends with one. A half-written
// row would stand there instead, so comparing these lines also shows that the last row is
// complete.
std::vector<std::string> logLines(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    std::vector<std::string> lines;
    for (const QByteArray &line : file.readAll().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// Each row of a log without its time.
std::vector<std::string> rowsWithoutTime(const QString &path)
{
    std::vector<std::string> rows;
    for (const std::string &line : logLines(path))
        if (!line.empty() && line != pendra::kReadingsHeader)
            rows.push_back(line.substr(line.find(',') + 1));
    return rows;
}

// "Log to file…" in the context menu and on Ctrl+L: a row per whole reply, appended as it is
// taken, while the caption names the file; "Stop logging" ends it.
TEST_F(VaroWindowTest, LogFromTheWindowHasARowPerWholeReplyWhileTheCaptionSaysSo)
{
    QTemporaryDir folder;
    // The space and the umlaut check that such a name passes unchanged to the file and into the
    // caption.
    const QString path = folder.filePath(QStringLiteral("Messung Kühlraum.csv"));
    qputenv("SERIAL_COM1", "/dev/ttyVARO1");
    ui::ScriptedFiles files;
    open({"COM1"});
    auto *log = child<QAction>("log");
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(window->actions().contains(log));
    EXPECT_EQ(log->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(log->text(), "Log to file…");

    files.answer(log, path);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].request.title, "Log to file");
    EXPECT_TRUE(files.asked[0].request.proposedName.startsWith("pendra-"));
    EXPECT_FALSE(files.asked[0].request.confirmOverwrite) << "a log is appended to, not replaced";
    EXPECT_EQ(log->text(), "Stop logging");
    EXPECT_EQ(window->windowTitle(), "VARO Interface – Logging to " + path);
    // The header is written as soon as the log opens, before any poll.
    EXPECT_EQ(logLines(path), (std::vector<std::string>{pendra::kReadingsHeader, ""}));

    tickWith(kWholeReply);
    EXPECT_EQ(rowsWithoutTime(path), (std::vector<std::string>{kWholeRow}));
    tickWith({});   // no reply: no row
    // The fault and the log share the caption, the fault first, so neither hides the other.
    EXPECT_EQ(window->windowTitle(), "VARO Interface – No reply from board on /dev/ttyVARO1 – Logging to " + path);
    tickWith({3, 255, 0});   // short: no row
    EXPECT_EQ(rowsWithoutTime(path), (std::vector<std::string>{kWholeRow}));
    tickWith(kWholeReply);
    EXPECT_EQ(rowsWithoutTime(path), (std::vector<std::string>{kWholeRow, kWholeRow}));
    EXPECT_EQ(window->windowTitle(), "VARO Interface – Logging to " + path);

    // The same action starts and stops the log, depending on whether one is running.
    log->trigger();
    EXPECT_EQ(log->text(), "Log to file…");
    EXPECT_EQ(window->windowTitle(), "VARO Interface");
    // The panel still polls after the stop, so a whole reply arrives here and must leave the file
    // alone.
    tickWith(kWholeReply);
    EXPECT_EQ(rowsWithoutTime(path).size(), 2u) << "no row after \"Stop logging\"";

    // Logging to the same file again goes on after its rows.
    files.answer(log, path);
    tickWith(kWholeReply);
    // Two rows from the first run and one from the second: opening the file again kept what was
    // there.
    EXPECT_EQ(rowsWithoutTime(path).size(), 3u);
    EXPECT_TRUE(messages.shown.empty());
    qunsetenv("SERIAL_COM1");
}

// The refusal's box, like any box of the tools, stops no poll while it waits to be read.
TEST_F(VaroWindowTest, AFileThatIsNoLogIsRefusedWithItsReasonWhilePollingGoesOn)
{
    QTemporaryDir folder;
    const QString path = writeNoLogFile(folder);
    ASSERT_FALSE(path.isEmpty());
    ui::ScriptedFiles files;
    open({"COM1"});
    int pollsWhileShown = 0;
    messages.onShow = [&] {
        for (int tick = 0; tick < 3; ++tick) {
            const int before = line.count(SerialCall::Clear);
            tickWith(kWholeReply);
            pollsWhileShown += line.count(SerialCall::Clear) - before;
        }
    };
    files.answer(child<QAction>("log"), path);
    messages.onShow = nullptr;
    EXPECT_EQ(pollsWhileShown, 3);
    EXPECT_EQ(pendra::historyRows(window->history().view(0, record::now())).size(), 3u) << "charted too";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Cannot log to " + path + ": it holds other data"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(child<QAction>("log")->text(), "Log to file…");
    EXPECT_EQ(window->windowTitle(), "VARO Interface");
}

#ifndef _WIN32
// The file size limit stands in for a full disk. The log stops with one message naming
// the file and the reason, every earlier row stays, and the panel polls on, also while
// the message waits to be read.
TEST_F(VaroWindowTest, ALogThatCannotBeWrittenStopsWithOneMessageWhilePollingGoesOn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("varo.csv"));
    ui::ScriptedFiles files;
    open({"COM1"});
    files.answer(child<QAction>("log"), path);
    tickWith(kWholeReply);
    const std::vector<std::string> before = logLines(path);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = QFileInfo(path).size() + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    bool pollPostedWhileShown = false;
    messages.onShow = [&] {
        window->Timer1Timer();
        pollPostedWhileShown = !window->lineThread().idle();
    };
    tickWith(kWholeReply);
    settle();
    messages.onShow = nullptr;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(messages.texts(), QStringList{"Logging stopped: cannot write " + path + ": File too large"});
    EXPECT_TRUE(pollPostedWhileShown);
    EXPECT_EQ(logLines(path), before);
    EXPECT_EQ(child<QAction>("log")->text(), "Log to file…");
    EXPECT_FALSE(window->windowTitle().contains("Logging")) << window->windowTitle().toStdString();
    tickWith(kWholeReply);
    EXPECT_EQ(window->windowTitle(), "VARO Interface");
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "5.115 V");
    EXPECT_EQ(messages.shown.size(), 1u);
}

// A log renamed while it is written goes on in the renamed file, and the caption names it
// by its new name; one deleted stops with a message naming it at the next poll, whether
// or not the board answers, so that no caption claims a log whose rows go nowhere.
TEST_F(VaroWindowTest, ALogFollowsARenameAndStopsWhenDeleted)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("varo.csv"));
    const QString renamed = folder.filePath(QStringLiteral("renamed/kept.csv"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("renamed")));
    ui::ScriptedFiles files;
    open({"COM1"});
    files.answer(child<QAction>("log"), path);
    tickWith(kWholeReply);

    ASSERT_TRUE(QFile::rename(path, renamed));
    tickWith(kWholeReply);
    const QString named = QFileInfo(renamed).canonicalFilePath();
    EXPECT_EQ(window->windowTitle(), "VARO Interface – Logging to " + named);
    EXPECT_EQ(window->logFile(), named.toStdString());
    EXPECT_EQ(rowsWithoutTime(renamed), (std::vector<std::string>{kWholeRow, kWholeRow}));

    ASSERT_TRUE(QFile::remove(renamed));
    tickWith({});   // no reply: the file is looked at all the same
    EXPECT_EQ(messages.texts(), QStringList{"Logging stopped: " + named + " was deleted"});
    EXPECT_EQ(child<QAction>("log")->text(), "Log to file…");
    EXPECT_EQ(window->logFile(), "");
    tickWith(kWholeReply);
    EXPECT_EQ(window->windowTitle(), "VARO Interface");
    EXPECT_FALSE(QFile::exists(renamed));
    EXPECT_EQ(messages.shown.size(), 1u);
}

// An existing file is logged to as it is named: the dialog adds no ".csv" to /dev/full,
// which then refuses the header with the device's own reason. A new plain name gets the
// suffix, one with a suffix keeps it.
TEST_F(VaroWindowTest, TheLogGoesToTheFileAsNamedUnlessItIsANewPlainName)
{
    QTemporaryDir folder;
    ui::ScriptedFiles files;
    open({"COM1"});
    auto *log = child<QAction>("log");
    files.answer(log, QStringLiteral("/dev/full"));
    EXPECT_TRUE(files.asked[0].request.suffix.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Cannot log to /dev/full: No space left on device");
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/full.csv")));

    const struct {
        const char *chosen;
        const char *logged;
    } names[] = {{"plain", "plain.csv"}, {"readings.txt", "readings.txt"}};
    for (const auto &name : names) {
        SCOPED_TRACE(name.chosen);
        files.answer(log, folder.filePath(QString::fromLatin1(name.chosen)));
        EXPECT_EQ(window->logFile(), folder.filePath(QString::fromLatin1(name.logged)).toStdString());
        EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromLatin1(name.logged))));
        log->trigger();   // "Stop logging"
    }
}
#endif

} // namespace
