// The panel's session without its window, over a scripted line: devices changed under
// "Ports…" open the selected port again, and only that one.
#include "pendra/session/PanelSession.h"
#include "portui/testing/LineIdle.h"
#include "serial/testing/BlockingFakeLine.h"
#include "widgets/testing/RecordingMessages.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using pendra::Com;

// Stands for the window: its selected port follows the start's mark, and it counts the
// states it is asked to show.
class RecordingView : public pendra::PanelView {
public:
    Com selected = Com::Com1;
    int statesShown = 0;

    Com selectedCom() const override { return selected; }
    int outputByte() const override { return 0; }
    void showCom(Com com) override { selected = com; }
    void showReadings(int, const pendra::PollReadings &) override {}
    void historyGrew(pendra::Timestamp) override {}
    void showLogging(bool) override {}
    void showState(const pendra::PanelState &) override { ++statesShown; }
};

SerialCall opened(const char *mode) { return {SerialCall::Open, 0, mode}; }

TEST(PanelSessionTest, ChangedDevicesOpenTheSelectedPortAgainAndOnlyIt)
{
    const SerialCall closed{SerialCall::Close, 0, {}};
    const SerialCall timeouts{SerialCall::Timeouts, 300, {}};
    struct Case {
        const char *name;
        std::set<std::string> atStart;   // COM1 opens first; the start selects the one that opened
        std::set<std::string> atChange;
        std::vector<int> changed;
        std::vector<SerialCall> calls;
        QStringList messages;
    };
    const Case cases[] = {
        {"COM1's device changed", {"COM1"}, {"COM1"}, {1}, {closed, opened("COM1:19200,N,8,1"), timeouts}, {}},
        {"the other port's device changed", {"COM1"}, {"COM1"}, {2}, {}, {}},
        {"both changed, COM2 selected, now gone", {"COM2"}, {}, {1, 2},
         {closed, opened("COM2:19200,N,8,1"), timeouts}, {"COM2 Error"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingMessages messages;
        BlockingFakeLine line;
        line.availablePorts = c.atStart;
        QWidget window;
        RecordingView view;
        pendra::PanelSession session(window, view, line);
        session.openAtStart();
        ASSERT_TRUE(messages.shown.empty());
        line.availablePorts = c.atChange;
        line.calls.clear();
        const int statesBefore = view.statesShown;

        session.portsChanged(c.changed);
        ASSERT_TRUE(ui::waitForLineIdle(session.lineThread()));
        EXPECT_EQ(line.calls, c.calls);
        EXPECT_EQ(messages.texts(), c.messages);
        // The caption and the port buttons' tooltips follow the devices either way.
        EXPECT_GT(view.statesShown, statesBefore);
        session.close();
    }
}

} // namespace
