// The main window over a scripted line: start-up and port choice, the capture cycle and
// single shot, and the controls that change the next request.
#include "borvis/tests/FormFixture.h"
#include "serial/ModeString.h"
#include "widgets/Colors.h"
#include "widgets/testing/OptionGroups.h"
#include "widgets/WindowFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Each test opens the form on a scripted line, acts through controls looked up by object name, and
// then compares three records: the calls and bytes that reached the line, the message boxes shown,
// and the state of the widgets. Those records carry over from step to step, so the tests clear
// them before the action they want to judge. A capture needs its reply scripted first; without one
// the form reports a missing answer.
const std::string kCom1 = "COM1,38400,N,8,1";
const std::string kCom2 = "COM2,38400,N,8,1";

class WindowTest : public FormFixture {
protected:
    QTimer *timer() const { return control<QTimer>("Timer1"); }
    bool checked(const char *name) const { return control<QRadioButton>(name)->isChecked(); }
    // QFont::pixelSize() gives -1 for a font sized in points, so a comparison with this value also
    // proves that the size was set in pixels.
    int fontPx(const char *name) const { return control(name)->font().pixelSize(); }
    // A complete reply of zeros: one head byte and two channels of 451 samples, 1 + 2 * 451 = 903
    // bytes.
    void scriptFullReply() { scriptReply(0, std::vector<int>(451, 0), std::vector<int>(451, 0)); }
};

// One start-up: `ports` can be opened, `opened` lists the mode strings in the order they were
// tried, failed attempts included.
struct StartCase {
    const char *name;
    std::set<std::string> ports;
    std::vector<std::string> opened;
    const char *selected;
    QStringList messages;
};

TEST_F(WindowTest, StartUpTriesCom1ThenCom2AndCapturesNothing)
{
    // COM2 is tried only after COM1 failed, and a failure of COM1 alone brings no message. When
    // both fail there is one message for the two, and the mark rests on Com1.
    const StartCase cases[] = {
        {"COM1 opens", {"COM1", "COM2"}, {kCom1}, "Com1", {}},
        {"only COM2 opens", {"COM2"}, {kCom1, kCom2}, "Com2", {}},
        {"neither opens", {}, {kCom1, kCom2}, "Com1", {"Öffnen der Com fehlgeschlagen"}},
    };
    for (const StartCase &c : cases) {
        messages.shown.clear();
        open(c.ports);
        EXPECT_EQ(line.openedModes(), c.opened) << c.name;
        // Opens are counted among the calls, so equal sizes mean that start-up neither sent nor
        // read a byte.
        EXPECT_EQ(line.calls.size(), c.opened.size()) << c.name << ": nothing but opens";
        EXPECT_TRUE(checked(c.selected)) << c.name;
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_FALSE(timer()->isActive()) << c.name;
        // A stopped QTimer keeps its interval, so it can be checked before the first start.
        EXPECT_EQ(timer()->interval(), borvis::TForm1::kTimerIntervalMs) << c.name;
        EXPECT_TRUE(checked("RadioButton1")) << c.name;
    }
}

TEST_F(WindowTest, WindowAndControlsStartAsLaidOut)
{
    open();
    EXPECT_EQ(form->windowTitle(), "2 Kanal Zora");
    // The layout gives the outer size with the frame, while size() is the client area, hence the
    // conversion.
    EXPECT_EQ(form->size(), ui::clientSizeForOuter({929, 453}));
    EXPECT_EQ(control("start")->geometry(), QRect(0, 300, 56, 36));
    EXPECT_EQ(control("RadioButton10")->geometry().topLeft(), QPoint(595, 280));
    EXPECT_EQ(control("Edit1")->geometry(), QRect(120, 370, 41, 28));
    EXPECT_EQ(control("RadioGroup1")->geometry(), QRect(475, 345, 61, 56));
    EXPECT_EQ(edit("Edit1")->text(), "123");
    EXPECT_EQ(edit("Edit2")->text(), "1");
    EXPECT_EQ(edit("Edit3")->text(), "1");
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
    // child as long as the window is not shown.
    EXPECT_TRUE(edit("Edit4")->isHidden());
    EXPECT_FALSE(control("SpeedButton1")->isHidden());
    EXPECT_TRUE(control("SpeedButton3")->isHidden());
    // Both edge buttons occupy one place, so exactly one of them may be shown at a time.
    EXPECT_EQ(control("SpeedButton1")->geometry(), control("SpeedButton3")->geometry());
    EXPECT_EQ(control<QLabel>("Label7")->pos(), QPoint(445, 260));
    EXPECT_EQ(control<QRadioButton>("RadioButton8")->text(), "10ms/Teil");
    // RadioButton8 is the last button with its own font and RadioButton9 the first that inherits
    // the window's, so the pair pins the boundary.
    EXPECT_EQ(control("RadioButton8")->font().family(), "Arial");
    EXPECT_EQ(control("RadioButton9")->font().family(), form->font().family());
    EXPECT_EQ(fontPx("Button7"), 19);
    EXPECT_EQ(fontPx("Button8"), 11);
    EXPECT_EQ(fontPx("Button2"), 32);
    EXPECT_EQ(fontPx("Edit2"), 16);
    // The status line names the device of the marked Com.
    EXPECT_TRUE(control<QLabel>("StatusLine")->text().startsWith(QString::fromStdString("Com1: " + devicePathForPort(1))))
        << control<QLabel>("StatusLine")->text().toStdString();
}

// One pick after start-up: `opened` holds only the attempts the pick caused, `openPort` the port
// the line has open afterwards.
struct PortChoiceCase {
    const char *name;
    std::set<std::string> ports;
    const char *pick;
    std::vector<std::string> opened;   // after start-up
    const char *selected;
    QStringList messages;
    std::string openPort;
};

TEST_F(WindowTest, PortChoiceFallsBackOnceAndThenStops)
{
    // In the second case COM2 is tried and fails with its message, COM1 is opened again and the
    // mark returns to Com1. In the third COM1 fails as well, and the fallback ends there instead
    // of going round to COM2. A click on the item already marked must not reopen its port.
    const PortChoiceCase cases[] = {
        {"Com2 opens", {"COM1", "COM2"}, "Com2", {kCom2}, "Com2", {}, "COM2"},
        {"Com2 fails, back to COM1", {"COM1"}, "Com2", {kCom2, kCom1}, "Com1",
         {"Öffnen der Com2 fehlgeschlagen"}, "COM1"},
        {"both fail: two messages, Com1 stays marked", {}, "Com2", {kCom2, kCom1}, "Com1",
         {"Öffnen der Com2 fehlgeschlagen", "Öffnen der Com1 fehlgeschlagen"}, ""},
        {"already selected: nothing", {"COM1"}, "Com1", {}, "Com1", {}, "COM1"},
    };
    for (const PortChoiceCase &c : cases) {
        open(c.ports);
        // Start-up has already opened ports and, with none available, shown a message; both
        // records are emptied so that only the pick is judged.
        line.calls.clear();
        messages.shown.clear();
        click(c.pick);
        EXPECT_EQ(line.openedModes(), c.opened) << c.name;
        EXPECT_TRUE(checked(c.selected)) << c.name;
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(line.openPort, c.openPort) << c.name;
    }

    // After Com2 failed and only COM2 came up later, a pick of Com2 opens it.
    open({"COM1"});
    // This pick fails and falls back to COM1. Had the form kept Com2 as its selection, the second
    // pick would count as no change and open nothing.
    click("Com2");
    line.availablePorts = {"COM1", "COM2"};
    line.calls.clear();
    click("Com2");
    EXPECT_EQ(line.openedModes(), std::vector<std::string>{kCom2});
    EXPECT_TRUE(checked("Com2"));
}

TEST_F(WindowTest, TimebasesAndComItemsAreSeparateGroupsWithOneAlwaysChecked)
{
    // Both ports are available so that clicking through the Com items causes no failure message,
    // which the last check relies on.
    open({"COM1", "COM2"});
    std::vector<QAbstractButton *> timebases;
    for (int i = 1; i <= 10; ++i)
        timebases.push_back(control<QAbstractButton>(("RadioButton" + std::to_string(i)).c_str()));
    const std::vector<QAbstractButton *> com{control<QAbstractButton>("Com1"),
                                             control<QAbstractButton>("Com2")};
    ui::expectOneAlwaysChecked(timebases);
    EXPECT_EQ(ui::checkedIndexes(com), std::vector<int>{0}) << "the timebases leave the Com mark alone";
    // Com clicks work on the line, unlike the timebases, so this pass is given settle() to let
    // that work finish.
    ui::expectOneAlwaysChecked(com, [&] { settle(); });
    EXPECT_EQ(ui::checkedIndexes(timebases), std::vector<int>{0});
    EXPECT_TRUE(messages.shown.empty());
}

// `before` is typed into the field, `after` is its text once the button was clicked.
struct StepCase {
    const char *button;
    const char *field;
    const char *before;
    const char *after;
    const char *error;   // empty when the step succeeds
};

TEST_F(WindowTest, PlusAndMinusStepTheirByteFields)
{
    // Stepping stops silently at the ends: 254 becomes 255, and 255 stays without a message. A
    // text that is no number or lies outside 0 to 255 is refused with a message and left as typed,
    // even where the step would lead towards the range, as with 300 and minus. Leading zeros are
    // lost because the number is written back: "007" is read as 7 and becomes "8".
    const StepCase cases[] = {
        {"Button1", "Edit1", "254", "255", ""},
        {"Button1", "Edit1", "255", "255", ""},
        {"Button2", "Edit1", "1", "0", ""},
        {"Button2", "Edit1", "0", "0", ""},
        {"Button2", "Edit1", "", "", "'' ist keine gültige ganze Zahl."},
        {"Button3", "Edit2", "7", "8", ""},
        {"Button3", "Edit2", "300", "300", "Bereichsfehler: 300 liegt nicht im Bereich 0 bis 255."},
        {"Button4", "Edit2", "300", "300", "Bereichsfehler: 300 liegt nicht im Bereich 0 bis 255."},
        {"Button4", "Edit2", "12a", "12a", "'12a' ist keine gültige ganze Zahl."},
        {"Button5", "Edit3", "007", "8", ""},
        {"Button6", "Edit3", "7", "6", ""},
        {"Button6", "Edit3", "-1", "-1", "Bereichsfehler: -1 liegt nicht im Bereich 0 bis 255."},
    };
    open();
    for (const StepCase &c : cases) {
        messages.shown.clear();
        edit(c.field)->setText(c.before);
        click(c.button);
        EXPECT_EQ(edit(c.field)->text(), c.after) << c.button << " " << c.before;
        EXPECT_EQ(messages.texts(), *c.error ? QStringList{c.error} : QStringList{})
            << c.button << " " << c.before;
    }
    // Checked once for all the cases: stepping changes the field's text only, and the value waits
    // for the next capture.
    EXPECT_TRUE(line.sentBytes().empty());
}

// `controlByte` is the second byte of the request, `markerShown` the state of Label12.
struct SourceCase {
    const char *button;
    int fontA, fontB, fontExt;
    int controlByte;
    bool markerShown;
};

TEST_F(WindowTest, TriggerSourceButtonsMarkTheChoiceAndSetTheNextRequest)
{
    // A is the source at start, so the cases begin with B and end with A; each click thus makes a
    // real change from the one before. Exactly one button has the 19 px font in each row.
    const SourceCase cases[] = {
        {"Button8", 11, 19, 11, 0x02, true},
        {"Button10", 11, 11, 19, 0x04, false},
        {"Button7", 19, 11, 11, 0x00, true},
    };
    open();
    for (const SourceCase &c : cases) {
        click(c.button);
        EXPECT_EQ(fontPx("Button7"), c.fontA) << c.button;
        EXPECT_EQ(fontPx("Button8"), c.fontB) << c.button;
        EXPECT_EQ(fontPx("Button10"), c.fontExt) << c.button;
        // Marking the choice changes the font's size; a font built anew without the weight would
        // lose the bold face.
        EXPECT_TRUE(control("Button8")->font().bold()) << c.button;
        EXPECT_EQ(control("Label12")->isHidden(), !c.markerShown) << c.button;
        line.calls.clear();
        scriptFullReply();
        click("Button9");
        // Byte 0 is the fixed 0xAA. Edge and timebase are at their start values and add no bits,
        // so the whole control byte comes from the source. at() throws if nothing was sent, which
        // fails the test.
        EXPECT_EQ(line.sentBytes().at(1), c.controlByte) << c.button;
    }
}

TEST_F(WindowTest, EdgeButtonsSwapPlacesAndSetBitZero)
{
    // The request is 0xAA, the control byte, the level 0x7B (123 from Edit1) and two more bytes.
    // The edge may change bit 0 of the control byte and nothing else.
    open();
    click("SpeedButton1");
    EXPECT_TRUE(control("SpeedButton1")->isHidden());
    EXPECT_FALSE(control("SpeedButton3")->isHidden());
    scriptFullReply();
    click("Button9");
    EXPECT_EQ(takeSent(), (std::vector<int>{0xAA, 0x01, 0x7B, 0x00, 0x00}));

    click("SpeedButton3");
    EXPECT_FALSE(control("SpeedButton1")->isHidden());
    EXPECT_TRUE(control("SpeedButton3")->isHidden());
    scriptFullReply();
    click("Button9");
    EXPECT_EQ(takeSent(), (std::vector<int>{0xAA, 0x00, 0x7B, 0x00, 0x00}));
}

TEST_F(WindowTest, TimebaseGoesOutWithTheNextRequestAndFiftyMsSlowsTheTimerForGood)
{
    open();
    // This timebase changes three bytes against the start state: the control byte becomes 0x10 and
    // the last two become 0x01 and 0x10. The level between them stays.
    click("RadioButton7");
    scriptFullReply();
    click("Button9");
    EXPECT_EQ(takeSent(), (std::vector<int>{0xAA, 0x10, 0x7B, 0x01, 0x10}));
    EXPECT_EQ(timer()->interval(), borvis::TForm1::kTimerIntervalMs);

    // The timer has to run for the check below, since remainingTime() is -1 for a stopped QTimer.
    click("start");
    click("RadioButton10");
    EXPECT_EQ(timer()->interval(), borvis::TForm1::kSlowTimerIntervalMs);
    // The change restarted the count: the next tick is a full new interval away.
    EXPECT_GT(timer()->remainingTime(), borvis::TForm1::kTimerIntervalMs);
    // Going back to the first timebase restores the request's bytes but not the interval, which
    // stays slow.
    click("RadioButton1");
    EXPECT_TRUE(checked("RadioButton1"));
    EXPECT_FALSE(checked("RadioButton10"));
    EXPECT_EQ(timer()->interval(), borvis::TForm1::kSlowTimerIntervalMs);
    scriptFullReply();
    click("Button9");
    EXPECT_EQ(takeSent(), (std::vector<int>{0xAA, 0x00, 0x7B, 0x00, 0x00}));
}

TEST_F(WindowTest, StartAndStoppInBothStatesAndSingleShotLeavesTheTimer)
{
    open();
    // Stopping a timer that never ran must do no harm.
    click("Stopp");
    EXPECT_FALSE(timer()->isActive());
    scriptFullReply();
    click("Button9");
    EXPECT_FALSE(timer()->isActive());
    // The reply is read byte by byte, one Read call for each of its 903 bytes.
    EXPECT_EQ(line.count(SerialCall::Read), 903);

    click("start");
    ASSERT_TRUE(timer()->isActive());
    // Restarting a QTimer registers it anew under another id, so an unchanged id shows that
    // neither the second start nor the single shot touched the running count.
    const int runningTimer = timer()->timerId();
    click("start");   // a second start does not restart the count
    EXPECT_EQ(timer()->timerId(), runningTimer);
    scriptFullReply();
    click("Button9");
    EXPECT_EQ(timer()->timerId(), runningTimer);

    click("Stopp");
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(WindowTest, RunningTimerCapturesOnItsTick)
{
    open();
    scriptFullReply();
    edit("Edit1")->setText("9");
    click("start");
    // Both conditions are needed: the thread is also idle before the first tick, and the last byte
    // can be read before the capture has finished.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->lineThread().idle() && line.count(SerialCall::Read) == 903; }, 5000));
    click("Stopp");
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, 0x00, 0x09, 0x00, 0x00}));
}

TEST_F(WindowTest, BadLevelSendsNothingAndLeavesRecordAndHeadByte)
{
    open();
    // A good capture first, so that there is a head byte and a picture which the refused ones
    // could wrongly replace.
    scriptReply(42, std::vector<int>(451, 10), std::vector<int>(451, 20));
    click("Button9");
    EXPECT_EQ(edit("Edit4")->text(), "42");
    const QImage before = paintBox()->image();

    const std::pair<const char *, const char *> cases[] = {
        {"12a", "'12a' ist keine gültige ganze Zahl."},
        {"", "'' ist keine gültige ganze Zahl."},
        {"256", "Bereichsfehler: 256 liegt nicht im Bereich 0 bis 255."},
        {"-1", "Bereichsfehler: -1 liegt nicht im Bereich 0 bis 255."},
    };
    for (const auto &[text, error] : cases) {
        line.calls.clear();
        messages.shown.clear();
        edit("Edit1")->setText(text);
        click("Button9");
        // The level is checked before the line is touched, so there is no call of any kind.
        EXPECT_TRUE(line.calls.empty()) << text;
        EXPECT_EQ(messages.texts(), QStringList{error}) << text;
        EXPECT_EQ(edit("Edit4")->text(), "42") << text;
        EXPECT_EQ(paintBox()->image(), before) << text;
    }
}

TEST_F(WindowTest, TicksWhileAnErrorBoxIsOpenNeitherCaptureNorStackBoxes)
{
    open();
    click("start");
    edit("Edit1")->setText("x");
    // Starts at -1 so that a callback that never ran is not mistaken for zero sends.
    int sendsWhileOpen = -1;
    bool firstBox = true;
    messages.onShow = [&] {
        if (!firstBox)
            return;
        // Cleared before the ticks: if one of them did open another box, the callback would
        // otherwise call itself without end.
        firstBox = false;
        // With a valid level and a reply ready, a tick would capture if it were let through. Zero
        // sends therefore come from the open box and not from the bad level.
        edit("Edit1")->setText("123");
        scriptFullReply();
        tick();
        tick();
        sendsWhileOpen = line.count(SerialCall::Send);
    };
    tick();
    EXPECT_EQ(sendsWhileOpen, 0);
    EXPECT_EQ(messages.texts(), QStringList{"'x' ist keine gültige ganze Zahl."});
    EXPECT_TRUE(timer()->isActive());

    // Once the box is closed the cycle goes on.
    tick();
    EXPECT_EQ(line.count(SerialCall::Read), 903);
}

TEST_F(WindowTest, StatusLineReportsAMissingShortOrLongReplyUntilACompleteOne)
{
    open();
    QLabel *status = control<QLabel>("StatusLine");
    // With no reply scripted the head byte is reported as -1, a value no received byte can have.
    click("Button9");
    EXPECT_EQ(status->text(), "Keine Antwort vom Board an COM1");
    EXPECT_EQ(edit("Edit4")->text(), "-1");

    // 120 bytes of value 100: the first is taken as the head byte, which leaves 119 of the 451
    // samples of channel A and none of B.
    line.answers.assign(120, 100);
    click("Button9");
    EXPECT_EQ(status->text(), "Antwort unvollständig: 120 von 903 Bytes");
    EXPECT_EQ(edit("Edit4")->text(), "100");
    // Still stored and drawn: trace A from the received samples, then kNoData rows.
    EXPECT_EQ(paintBox()->pixelColor(100, 159), ui::hotLight());
    EXPECT_TRUE(messages.shown.empty());

    scriptFullReply();
    click("Button9");
    EXPECT_EQ(status->text(), "");

    // Bytes beyond the reply: kept and drawn, and called shifted.
    scriptFullReply();
    // One byte more than the 903 is enough for the capture to be reported as too long.
    line.answers.push_back(7);
    click("Button9");
    EXPECT_EQ(status->text(), "Antwort zu lang: Aufnahme vermutlich verschoben");
    // A port that went away is named while it is waited for.
    line.lost = "/dev/ttyUSB0";
    click("Button9");
    EXPECT_EQ(status->text(), "Verbindung zum Board verloren – warte auf /dev/ttyUSB0");
}

} // namespace

// Beneath the fixed text the start's box says, for each port tried, the device, why it
// failed and what to do.
TEST_F(WindowTest, StartMessageAddsTheReasonOfEachPort)
{
    open({}, {{"COM1", {OpenFailure::Kind::PermissionDenied, "/dev/ttyUSB0", "Permission denied"}},
              {"COM2", {OpenFailure::Kind::Busy, "/dev/ttyS1", "in use by another program"}}});
    // One box covers both ports. The assertion stops the test here because the next line indexes
    // the first entry.
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString text = messages.shown[0].text;
    // Pins the order: the fixed text, a blank line, then the block of the port tried first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Öffnen der Com fehlgeschlagen\n\nGerät: /dev/ttyUSB0\n"
                                               "Grund: keine Berechtigung (Permission denied)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sudo usermod -aG dialout $USER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gerät: /dev/ttyS1\nGrund: Gerät belegt"))) << text.toStdString();
}
