// The main window: start-up, port choice, the byte fields, the capture cycle's states and
// the settings that go out with the next capture, over a scripted serial line.
#include "tarnel/tests/WindowFixture.h"
#include "widgets/Colors.h"
#include "widgets/testing/OptionGroups.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace tarnel_test;
using Strings = std::vector<std::string>;

// Mode string the fake line records for one open: the port, then 38400 baud, no parity, 8 data
// bits and 1 stop bit. The tests compare whole strings, so a change to any of these settings shows
// up here.
const std::string kCom1 = "COM1,38400,N,8,1";
const std::string kCom2 = "COM2,38400,N,8,1";

class WindowTest : public WindowFixture {
protected:
    // One capture sends two bytes, 0xAA and the control byte, each counted as a Send. The division
    // rounds down, so a capture with one byte sent does not count yet: 3 sends give 1.
    int capturesMade() const { return line.count(SerialCall::Send) / 2; }

    // Waits for the timer's next pass to be drawn. The line is read only while idle, so
    // never while an exchange writes to it.
    bool waitForCapture(std::function<void()> before = {})
    {
        // Taken before events run again: the timer cannot fire until the wait below, so the next
        // pass is sure to raise the count above this value.
        const int made = capturesMade();
        line.answers = boardReply(100, constant(20), constant(40), true);
        // Runs after the reply is scripted and before the wait handles events, so a field changed
        // here is already in place when the pass is drawn.
        if (before)
            before();
        // The order of the conditions matters: idle() comes first and short-circuits, which keeps
        // capturesMade() from reading the call list during an exchange. An open message box counts
        // as a pass not yet ended. The result is false once the deadline has passed.
        return QTest::qWaitFor(
            [&] { return form->lineThread().idle() && capturesMade() > made && !ui::messageOpen(); },
            ui::kLineIdleDeadlineMs);
    }
};

// `ports` are the ports that will open, `opened` the mode strings in the order tried, and `item`
// the index of the radio button left checked: 0 for COM1, 1 for COM2.
struct StartupCase {
    const char *name;
    std::set<std::string> ports;
    Strings opened;
    int item;
    QStringList messages;
};

TEST_F(WindowTest, StartUpOpensCom2ElseCom1AndMarksThePortOpened)
{
    // A failed COM2 is not reported while COM1 still opens; the single message comes when both
    // fail. In that case the mark is on COM2, although COM1 was the last one tried.
    const StartupCase cases[] = {
        {"COM2 opens", {"COM1", "COM2"}, {kCom2}, 1, {}},
        {"COM2 fails, COM1 opens", {"COM1"}, {kCom2, kCom1}, 0, {}},
        {"both fail", {}, {kCom2, kCom1}, 1, {QStringLiteral("Öffnen der Com fehlgeschlagen")}},
    };
    for (const StartupCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The line and the message recorder outlive each window, so what the previous case left
        // must go before the next constructor opens its ports.
        messages.shown.clear();
        line.calls.clear();
        // The new window is built before the assignment destroys the old one, so the call count
        // below also covers anything the old window does to the line as it goes.
        open(c.ports);
        // Read without settle(): the start-up opens have to be over by the time the constructor
        // returns.
        EXPECT_EQ(line.openedModes(), c.opened);
        EXPECT_EQ(form->comItemIndex(), c.item);
        EXPECT_TRUE(form->RadioGroup1Items[c.item]->isChecked());
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(int(line.calls.size()), int(c.opened.size()));   // nothing but opens
    }
}

TEST_F(WindowTest, StartStateMatchesTheControlTable)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zwei-Kanal Betrieb"));
    EXPECT_EQ(form->size(), QSize(523, 417));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 50);
    EXPECT_TRUE(form->RadioButtons[0]->isChecked());
    const tarnel::CaptureSettings &s = form->settings();
    // Compared as one vector, so that a failure prints all five settings side by side. These are
    // the values that go out as control byte 0x01 in the settings test below.
    EXPECT_EQ((std::vector<int>{s.Zeitbasis, s.Linienabstand, s.Triggerquelle, s.Flanke, s.ZweiKanal}),
              (std::vector<int>{0, 25, 0, 0, 1}));
    EXPECT_EQ(form->FarbeB, ui::kFuchsia);

    // A null `text` means the control's text is not checked. `fontPx` is the font's pixel size.
    struct Control {
        const char *name;
        QRect geometry;
        const char *text;
        bool hidden;
        int fontPx;
    };
    // Start and Stopp, ZKanal and EKanal, and the two edge buttons share a rectangle pairwise,
    // with one of each pair hidden. Moving one means moving its partner too, or the button would
    // jump when the pair switches.
    const Control controls[] = {
        {"PaintBox1", {10, 5, 500, 260}, nullptr, false, 11},
        {"ScrollBar1", {10, 265, 500, 21}, nullptr, false, 11},
        {"Label5", {0, 127, 11, 10}, "T->", false, 8},
        {"Start", {5, 290, 61, 36}, "Start", false, 19},
        {"Stopp", {5, 290, 61, 36}, "Stopp", true, 19},
        {"ZKanal", {65, 290, 56, 36}, "Zwei  Kanal", false, 13},
        {"EKanal", {65, 290, 56, 36}, " Ein  Kanal", true, 13},
        {"Singel", {120, 290, 56, 36}, "Single shot", false, 13},
        {"RadioButton1", {180, 290, 61, 17}, "25us/Teil", false, 11},
        {"RadioButton5", {434, 290, 79, 17}, "500us/Teil", false, 11},
        {"RadioButton8", {302, 310, 61, 17}, "5ms/T.", false, 11},
        {"RadioButton12", {241, 330, 61, 17}, "75ms/T.", false, 11},
        {"Label1", {25, 335, 69, 32}, "   Trigger  Betriebsart", false, 13},
        {"Label2", {130, 335, 56, 32}, "Trigger- schwelle", false, 13},
        {"Label3", {214, 350, 62, 16}, "Nulllinie  A", false, 13},
        {"Label4", {344, 350, 62, 16}, "Nulllinie  B", false, 13},
        {"RadioGroup1", {457, 345, 61, 56}, "Com", false, 11},
        {"AKanal", {5, 370, 26, 31}, "A", false, 19},
        {"BKanal", {30, 370, 26, 31}, "B", false, 11},
        {"Externtrigger", {55, 370, 41, 31}, "Ext", false, 11},
        {"SteigendeFlanke", {95, 370, 31, 31}, nullptr, false, 11},
        {"FalledeFlanke", {95, 370, 31, 31}, nullptr, true, 11},
        {"TriggerWert", {135, 370, 41, 28}, "128", false, 16},
        {"Edit2", {205, 370, 41, 28}, "1", false, 16},
        {"NLinAPlus", {245, 370, 31, 31}, "+", false, 19},
        {"NLinAMinus", {275, 370, 31, 31}, "-", false, 19},
        {"Edit3", {335, 370, 41, 28}, "1", false, 16},
        {"NLinBPlus", {375, 370, 31, 31}, "+", false, 19},
        {"NLinBMinus", {405, 370, 31, 31}, "-", false, 19},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        // Looks the control up by its Qt object name, so renaming an object breaks this table as
        // well as the clicks by name in the settings test.
        auto *widget = form->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        // isHidden() tells whether the control itself was hidden. isVisible() would be false for
        // all of them, as this test does not show the window.
        EXPECT_EQ(widget->isHidden(), c.hidden);
        EXPECT_EQ(widget->font().pixelSize(), c.fontPx);
        if (!c.text)
            continue;
        QString text;
        // QAbstractButton covers push, tool and radio buttons alike. A widget of none of these
        // types leaves `text` empty and so fails against the expected text.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            text = group->title();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

// `portsAtStart` decides which port the window opens by itself and so which item is marked before
// the click; `portsLater` decides what the click can open.
struct PortChoiceCase {
    const char *name;
    std::set<std::string> portsAtStart;
    std::set<std::string> portsLater;
    int picked;
    Strings opened;
    QStringList messages;
    int item;
};

TEST_F(WindowTest, PortChoiceFallsBackToTheOtherPortOnce)
{
    const QString com1Failed = QStringLiteral("Öffnen der Com1 fehlgeschlagen");
    const QString com2Failed = QStringLiteral("Öffnen der Com2 fehlgeschlagen");
    // A pick that fails tries the other port once, with one message per failure. With neither port
    // left, picking Com1 from Com2 tries both and ends with the mark on item 1. Clicking the item
    // already marked opens nothing and reports nothing, even with no port available.
    const PortChoiceCase cases[] = {
        {"Com1 opens", {"COM1", "COM2"}, {"COM1", "COM2"}, 0, {kCom1}, {}, 0},
        {"Com1 fails, Com2 opens", {"COM2"}, {"COM2"}, 0, {kCom1, kCom2}, {com1Failed}, 1},
        {"Com2 fails, Com1 opens", {"COM1"}, {"COM1"}, 1, {kCom2, kCom1}, {com2Failed}, 0},
        {"neither opens", {"COM2"}, {}, 0, {kCom1, kCom2}, {com1Failed, com2Failed}, 1},
        {"item already marked", {"COM2"}, {}, 1, {}, {}, 1},
    };
    for (const PortChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.portsAtStart);
        line.availablePorts = c.portsLater;
        // Drops the calls and messages of the window's start, which tries COM2 and perhaps COM1
        // itself; the expectations are about the click alone.
        line.calls.clear();
        messages.shown.clear();

        form->RadioGroup1Items[c.picked]->click();
        // The port choice runs on the line thread, so its opens and messages can be checked once
        // that thread is idle.
        settle();

        EXPECT_EQ(line.openedModes(), c.opened);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(form->comItemIndex(), c.item);
        EXPECT_TRUE(form->RadioGroup1Items[c.item]->isChecked());
    }
}

struct StepCase {
    const char *text;
    const char *afterPlus;   // nullptr: the step fails and the text stays
    const char *afterMinus;
};

TEST_F(WindowTest, PlusAndMinusStepTheOffsetFields)
{
    open();
    // Steps stop at the ends of 0 to 255 without a message: 255 plus stays 255, and 0 minus stays
    // 0. A text that is already outside the range, such as 300, is not pulled back into it but
    // refused like 12a or an empty field.
    const StepCase cases[] = {
        {"254", "255", "253"}, {"255", "255", "254"}, {"1", "2", "0"}, {"0", "1", "0"},
        {"300", nullptr, nullptr}, {"-1", nullptr, nullptr}, {"12a", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    struct Field {
        QLineEdit *edit;
        QPushButton *plus, *minus;
    };
    for (const Field &field : {Field{form->Edit2, form->NLinAPlus, form->NLinAMinus},
                               Field{form->Edit3, form->NLinBPlus, form->NLinBMinus}}) {
        for (const StepCase &c : cases) {
            for (bool plus : {true, false}) {
                SCOPED_TRACE(std::string(c.text) + (plus ? " plus" : " minus"));
                messages.shown.clear();
                // Set afresh for each press, because a successful step has changed the field.
                field.edit->setText(QString::fromLatin1(c.text));
                (plus ? field.plus : field.minus)->click();
                const char *expected = plus ? c.afterPlus : c.afterMinus;
                EXPECT_EQ(field.edit->text(), QString::fromLatin1(expected ? expected : c.text));
                EXPECT_EQ(messages.shown.size(), expected ? 0u : 1u);
                if (!expected) {
                    EXPECT_EQ(messages.shown.at(0).icon, ui::MessageIcon::Stop);
                }
            }
        }
    }
    // Covers all 32 presses, 8 texts by 2 buttons by 2 fields: changing an offset sends nothing to
    // the board.
    EXPECT_EQ(line.count(SerialCall::Send), 0);
}

TEST_F(WindowTest, CycleRunsHaltsOnAnErrorAndStops)
{
    open();
    // Stopped.
    EXPECT_FALSE(form->Start->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());

    // Running: the graticule is drawn at once, captures follow on the timer.
    form->Start->click();
    EXPECT_TRUE(form->Start->isHidden());
    EXPECT_FALSE(form->Stopp->isHidden());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(anyPixel(image(), ui::kLime));
    EXPECT_FALSE(anyPixel(image(), form->FarbeA));
    // No events have been handled since the click, so the 50 ms timer cannot have fired and the
    // zero is certain.
    EXPECT_EQ(capturesMade(), 0);
    ASSERT_TRUE(waitForCapture());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("100"));

    // Halted: a pass that fails while drawing leaves the timer off.
    ASSERT_TRUE(waitForCapture([&] { form->Edit2->setText(QStringLiteral("x")); }));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'x' ist keine gültige ganze Zahl.")});
    EXPECT_FALSE(form->Timer1->isActive());
    // This is what tells halted from stopped: the timer is off, but Stopp is still the button on
    // view, so Start can be reached again through it.
    EXPECT_FALSE(form->Stopp->isHidden());
    // The drawing failed, not the capture: the record still holds channel B of the scripted reply.
    EXPECT_EQ(form->record().WerteB[0], 40);

    // Stopp, then Start again, runs once more.
    form->Edit2->setText(QStringLiteral("1"));
    // The field was corrected first, as a bad text would halt the new cycle at its first drawing
    // too.
    form->Stopp->click();
    EXPECT_FALSE(form->Start->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());
    form->Start->click();
    ASSERT_TRUE(waitForCapture());
    EXPECT_TRUE(form->Timer1->isActive());
    form->Stopp->click();
}

TEST_F(WindowTest, SingleShotEndsStoppedFromEveryState)
{
    open();
    // Each round ends in the stopped state, which is where the next one starts from. "Running"
    // means Start was clicked and the timer is active, with no pass made yet.
    for (const char *state : {"Stopped", "Running", "Halted"}) {
        SCOPED_TRACE(state);
        form->Edit2->setText(QStringLiteral("1"));
        if (std::string(state) != "Stopped") {
            form->Start->click();
            if (std::string(state) == "Halted") {
                ASSERT_TRUE(waitForCapture([&] { form->Edit2->setText(QStringLiteral("x")); }));
            }
            // The halted state leaves "x" in the field; it has to be a number again before the
            // single shot is drawn.
            form->Edit2->setText(QStringLiteral("1"));
        }
        const int made = capturesMade();
        singleShot(77, constant(30), constant(60));
        // Exactly one more: in the running state the click must also stop the timer, or a pass of
        // the cycle could add a capture.
        EXPECT_EQ(capturesMade(), made + 1);
        EXPECT_FALSE(form->Start->isHidden());
        EXPECT_TRUE(form->Stopp->isHidden());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("77"));
        EXPECT_TRUE(anyPixel(image(), form->FarbeB));
    }
}

// `clicks` are object names pressed in order, `controlByte` is the second byte of the request, and
// `reads` is the number of read calls, one per reply byte.
struct SettingsCase {
    const char *name;
    std::vector<const char *> clicks;
    int controlByte;
    int reads;
};

TEST_F(WindowTest, ChangedSettingsGoOutWithTheNextCaptureOnly)
{
    // The control byte adds up the settings: the timebase index times 16, 0x08 for the falling
    // edge, 2 for source B or 4 for external, and 1 for two channels. RadioButton12 has index 11,
    // so external, falling, two channels gives 0xB0 + 0x08 + 0x04 + 0x01 = 0xBD. Reads are 1 +
    // 2050 for one channel and 1 + 2 * 2050 = 4101 for two. In the last case the clicks undo one
    // another, leaving RadioButton6: 0x50 + 0x01.
    const SettingsCase cases[] = {
        {"start settings", {}, 0x01, 4101},
        {"one channel", {"ZKanal"}, 0x00, 2051},
        {"B falling", {"BKanal", "SteigendeFlanke"}, 0x0B, 4101},
        {"ext falling 75ms", {"Externtrigger", "SteigendeFlanke", "RadioButton12"}, 0xBD, 4101},
        {"back again", {"ZKanal", "EKanal", "BKanal", "AKanal", "SteigendeFlanke",
                        "FalledeFlanke", "RadioButton6"}, 0x51, 4101},
    };
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Puts a trace in the picture, so that the comparison after the clicks would notice a
        // redraw with other settings.
        singleShot(128, constant(10));
        line.calls.clear();
        // QImage shares its data until one side is painted on, so this copy keeps the old picture
        // even if the window draws later.
        const QImage before = image();
        for (const char *name : c.clicks)
            form->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
        EXPECT_TRUE(line.calls.empty());
        EXPECT_EQ(image(), before);

        // singleShot() takes the reply's length from the window's current settings, so the
        // one-channel case gets 2051 bytes without being told.
        singleShot(128, constant(10));
        EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, c.controlByte}));
        EXPECT_EQ(line.count(SerialCall::Read), c.reads);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(WindowTest, TimebasesAndComItemsAreSeparateGroupsWithOneAlwaysChecked)
{
    open();
    const std::vector<QAbstractButton *> timebases(form->RadioButtons.begin(), form->RadioButtons.end());
    const std::vector<QAbstractButton *> com(form->RadioGroup1Items.begin(), form->RadioGroup1Items.end());
    ui::expectOneAlwaysChecked(timebases);
    EXPECT_EQ(form->settings().Zeitbasis, 0);
    // Qt makes radio buttons under one parent exclusive. If both sets shared a parent, checking a
    // timebase would clear the Com mark, and the reverse is checked below.
    EXPECT_EQ(ui::checkedIndexes(com), std::vector<int>{1}) << "the timebases leave the Com mark alone";
    // A click on a Com item posts an open to the line thread, so the helper is given settle() to
    // let it finish.
    ui::expectOneAlwaysChecked(com, [&] { settle(); });
    EXPECT_EQ(ui::checkedIndexes(timebases), std::vector<int>{0});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, VisiblePairMembersNameTheSettings)
{
    open();
    form->ZKanal->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ein-Kanal Betrieb"));
    EXPECT_TRUE(form->ZKanal->isHidden());
    EXPECT_FALSE(form->EKanal->isHidden());
    form->EKanal->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zwei-Kanal Betrieb"));
    EXPECT_FALSE(form->ZKanal->isHidden());

    form->SteigendeFlanke->click();
    EXPECT_TRUE(form->SteigendeFlanke->isHidden());
    EXPECT_FALSE(form->FalledeFlanke->isHidden());
    form->FalledeFlanke->click();
    EXPECT_FALSE(form->SteigendeFlanke->isHidden());

    // `source` is the expected Triggerquelle, and `marker` tells whether the threshold marker
    // Label5 is to be on view.
    struct SourceCase {
        QPushButton *button;
        int source;
        bool marker;
    };
    // The window starts on source A, so beginning with B makes every click a real change. A comes
    // last to bring the marker back for the position check after the loop.
    for (const SourceCase &c : {SourceCase{form->BKanal, 2, true},
                                SourceCase{form->Externtrigger, 4, false},
                                SourceCase{form->AKanal, 0, true}}) {
        c.button->click();
        EXPECT_EQ(form->settings().Triggerquelle, c.source);
        EXPECT_EQ(form->Label5->isHidden(), !c.marker);
        for (QPushButton *button : {form->AKanal, form->BKanal, form->Externtrigger})
            EXPECT_EQ(button->font().pixelSize(), button == c.button ? 19 : 11) << c.source;
        if (c.source == 4)
            singleShot(200, constant(0));   // drawing moves the hidden marker
    }
    // The marker started at 127. It was hidden while the reply with threshold 200 was drawn, so 60
    // shows that its position is kept up even then.
    EXPECT_EQ(form->Label5->y(), 60);
}

TEST_F(WindowTest, StatusLineReportsAnIncompleteReplyUntilTheNextCompleteOne)
{
    open();
    line.answers = boardReply(99, constant(5), constant(5), true);
    // Keeps the threshold and 1233 samples of channel A, so the reply breaks off before channel B
    // and WerteB stays at kNoData from its first place.
    line.answers.resize(1234);
    form->Singel->click();
    settle();
    EXPECT_EQ(form->statusText(), QStringLiteral("Antwort unvollständig: 1234 von 4101 Bytes"));
    EXPECT_EQ(form->record().WerteB[0], SerialLine::kNoData);

    // Nothing came: the port is named, and the field keeps the board's last threshold.
    form->Singel->click();
    settle();
    EXPECT_EQ(form->statusText(), QStringLiteral("Keine Antwort vom Board an COM2"));
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("99"));

    singleShot(128, constant(5));
    EXPECT_EQ(form->statusText(), QString());

    // A byte beyond the reply: the record is kept and drawn, and called shifted.
    line.answers = boardReply(128, constant(5), constant(5), true);
    // Makes 4102 bytes where 4101 are expected.
    line.answers.push_back(7);
    form->Singel->click();
    settle();
    EXPECT_EQ(form->statusText(), QStringLiteral("Antwort zu lang: Aufnahme vermutlich verschoben"));
    // 2049 is the last index of the 2050 samples, so the record was filled to its end.
    EXPECT_EQ(form->record().WerteB[2049], 5);
    // Leaves no scripted byte behind for the shots that follow.
    line.answers.clear();
    // A port that went away is named while it is waited for.
    line.lost = "/dev/ttyUSB0";
    form->Singel->click();
    settle();
    EXPECT_EQ(form->statusText(), QStringLiteral("Verbindung zum Board verloren – warte auf /dev/ttyUSB0"));
    line.lost.clear();

    // In the cycle a missing reply is reported without halting it.
    form->Start->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->statusText().isEmpty(); }, 2000));
    // Unlike a failed drawing, which turns the timer off, a missing reply lets the cycle go on.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(messages.shown.empty());
    form->Stopp->click();
}

// A bad threshold text and one press on the scroll bar's right arrow: the drawing fails
// once, one box shows, and the arrow's auto-repeat does not step on behind it.
TEST_F(WindowTest, ABadFieldAndAHeldScrollBarArrowShowOneErrorBox)
{
    open();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Edit2->setText(QStringLiteral("12a"));
    // Both start values make the test fail if the box never opens: -1 is not above 0, and
    // `movedWhileOpen` stays true.
    int positionAtBox = -1;
    bool movedWhileOpen = true;
    // Runs while the box is being shown. It handles events for up to 1.5 seconds, giving the
    // arrow's auto-repeat time to move the bar, and returns early if it does.
    messages.onShow = [&] {
        positionAtBox = form->ScrollBar1->value();
        movedWhileOpen = QTest::qWaitFor(
            [&] { return form->ScrollBar1->value() != positionAtBox; }, 1500);
    };
    // Five pixels in from the right edge at half height, to land on the arrow rather than on the
    // groove, where a press would step by a page.
    const QPoint rightArrow(form->ScrollBar1->width() - 5, form->ScrollBar1->height() / 2);
    QTest::mousePress(form->ScrollBar1, Qt::LeftButton, {}, rightArrow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 5000));
    // Released after the box has appeared, so the arrow was held down the whole time the
    // auto-repeat was being watched for.
    QTest::mouseRelease(form->ScrollBar1, Qt::LeftButton, {}, rightArrow);

    EXPECT_GT(positionAtBox, 0);
    EXPECT_FALSE(movedWhileOpen);
    EXPECT_EQ(form->ScrollBar1->value(), positionAtBox);
    EXPECT_EQ(messages.texts(), QStringList{"'12a' ist keine gültige ganze Zahl."});
}

} // namespace

// Beneath the fixed text the box says which device failed, why, and what to do.
TEST_F(WindowTest, PortMessagesAddTheReasonAndTheRemedy)
{
    // These entries supply the reason for a failed open; which ports open is still up to
    // `availablePorts`, as the second half shows, where COM2 opens despite its entry.
    line.openFailures = {{"COM2", {OpenFailure::Kind::PermissionDenied, "/dev/ttyS1", "Permission denied"}},
                         {"COM1", {OpenFailure::Kind::Busy, "/dev/ttyUSB0", "in use by another program"}}};
    // The braces pass an empty set, not the default of both ports, so COM2 and then COM1 fail and
    // share one box in that order.
    open({});
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString start = messages.shown[0].text;
    EXPECT_TRUE(start.startsWith(QStringLiteral("Öffnen der Com fehlgeschlagen\n\nGerät: /dev/ttyS1\n"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("sudo usermod -aG dialout $USER"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("Gerät: /dev/ttyUSB0\nGrund: Gerät belegt"))) << start.toStdString();

    messages.shown.clear();
    line.availablePorts = {"COM2"};
    // Com2 stays marked after the failed start, so picking Com1 is a change and does try the port.
    // It fails with its own reason, and the fallback to COM2 succeeds without a second box.
    form->RadioGroup1Items[0]->click();
    settle();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Öffnen der Com1 fehlgeschlagen\n\nGerät: /dev/ttyUSB0\n")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(form->comItemIndex(), 1);
}
