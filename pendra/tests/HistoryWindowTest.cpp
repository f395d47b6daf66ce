// The History window: opened from the panel's context menu and Ctrl+H, charting each poll
// with gaps for missing replies, its spans, pause and resume, the value under the pointer,
// "Save picture…" and "Save data…"; and, end to end, the chart following the simulated
// board's inputs through a pseudo-terminal.
#include "pendra/core/ReadingsCsv.h"
#include "pendra/display/HistoryChart.h"
#include "pendra/display/HistoryLines.h"
#include "pendra/tests/PanelFixture.h"
#include "pendra/window/HistoryWindow.h"
#include "record/Record.h"
#include "serial/SerialPort.h"
#include "simulator/BoardServer.h"
#include "simulator/VaroBoard.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using pendra::HistoryColumn;
using pendra::HistoryWindow;

// AinA from the word `a`, the others 0 and 1 and 512; Din `din`.
std::deque<int> reply(int a, int din)
{
    return {a >> 8, a & 0xFF, 0, 0, 0, 1, 2, 0, din};
}

// The window's chart as the chart library's plot, for its graphs and axes.
pendra::HistoryChart &chartOf(HistoryWindow &history)
{
    return static_cast<pendra::HistoryChart &>(history.chart());
}

// Polls this far apart fall into pixel columns of their own on the 1 min span.
constexpr int kPollSpacingMs = 300;

class HistoryWindowTest : public PanelFixture {
protected:
    // The panel, polled by the test's ticks only.
    void open(std::set<std::string> ports)
    {
        PanelFixture::open(std::move(ports));
        child<QTimer>("Timer1")->stop();
    }
    HistoryWindow &openHistory()
    {
        child<QAction>("history")->trigger();
        auto *history = window->findChild<HistoryWindow *>(QStringLiteral("History"));
        if (!history || !history->isVisible())
            throw std::runtime_error("the History window did not open");
        return *history;
    }
    QPushButton *button(HistoryWindow &history, const char *name)
    {
        return history.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // A tick a while after the last one.
    void tickLater(std::deque<int> answers)
    {
        QTest::qWait(kPollSpacingMs);
        tickWith(std::move(answers));
    }
};

TEST_F(HistoryWindowTest, OpensFromThePanelAndChartsEachPollWithGapsForMissingReplies)
{
    open({"COM1"});
    auto *action = child<QAction>("history");
    EXPECT_TRUE(window->actions().contains(action));
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    HistoryWindow &history = openHistory();
    EXPECT_EQ(history.windowTitle(), "History");
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(history.span(), 1u);   // 10 min
    EXPECT_TRUE(button(history, "span1")->isChecked());
    button(history, "span0")->click();

    tickWith(reply(1023, 5));
    tickLater({});                 // no reply
    tickLater({3, 255, 0});        // short
    tickLater(reply(0, 128));
    const std::vector<HistoryColumn> &drawn = history.drawn();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].high[0], 1023);
    EXPECT_EQ(drawn[0].dinAny, 5);
    EXPECT_TRUE(drawn[1].gap);
    EXPECT_TRUE(drawn[2].gap);
    EXPECT_EQ(drawn[3].low[0], 0);
    EXPECT_EQ(drawn[3].dinAll, 128);
    EXPECT_EQ(history.end(), drawn[3].last.time) << "the chart ends at the last poll";

    // The chart's AinA line: 5.115 V, broken, 0 V.
    const QCPGraph *ainA = chartOf(history).graph(0);
    ASSERT_EQ(ainA->data()->size(), 4);
    EXPECT_DOUBLE_EQ(ainA->data()->at(0)->value, 5.115);
    EXPECT_TRUE(std::isnan(ainA->data()->at(1)->value));
    EXPECT_TRUE(std::isnan(ainA->data()->at(2)->value));
    EXPECT_DOUBLE_EQ(ainA->data()->at(3)->value, 0.0);

    // The value under the pointer, with its time.
    history.pointAt(pendra::drawnAt(drawn[0]));
    const QString time = QDateTime::fromMSecsSinceEpoch(drawn[0].last.time.time_since_epoch().count())
                             .toString(QStringLiteral("HH:mm:ss.zzz"));
    EXPECT_EQ(history.readout(), time + "   AinA 5.115 V  AinB 0 V  AinC 0.005 V  AinD 2.56 V  Din 5");
    history.pointAt(pendra::drawnAt(drawn[1]));
    EXPECT_TRUE(history.readout().endsWith("No reply")) << history.readout().toStdString();
    history.pointAt(std::nullopt);
    EXPECT_EQ(history.readout(), "");

    // A pointer that stands still over the chart keeps its line while the chart scrolls.
    pendra::HistoryChart &chart = chartOf(history);
    const QPoint over(chart.width() / 2, chart.height() / 3);
    QMouseEvent move(QEvent::MouseMove, over, chart.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    EXPECT_FALSE(history.readout().isEmpty());
    tickLater(reply(512, 0));
    EXPECT_FALSE(history.readout().isEmpty());

    action->trigger();
    EXPECT_FALSE(history.isVisible());
    EXPECT_FALSE(action->isChecked());
}

TEST_F(HistoryWindowTest, SpansPauseAndResume)
{
    open({"COM1"});
    HistoryWindow &history = openHistory();
    button(history, "span3")->click();
    EXPECT_EQ(history.span(), 3u);
    tickWith(reply(100, 1));
    const pendra::Timestamp first = history.end();

    button(history, "pause")->click();
    EXPECT_EQ(button(history, "pause")->text(), "Resume");
    const std::vector<HistoryColumn> held = history.drawn();
    tickLater(reply(900, 2));
    EXPECT_EQ(history.end(), first) << "the picture holds still";
    EXPECT_EQ(history.drawn(), held);
    // The history went on filling meanwhile.
    EXPECT_EQ(window->history().view(0, record::now()).size(), 2u);

    button(history, "pause")->click();
    EXPECT_EQ(button(history, "pause")->text(), "Pause");
    EXPECT_GT(history.end(), first);
    ASSERT_FALSE(history.drawn().empty());
    EXPECT_EQ(history.drawn().back().high[0], 900);

    // Each span shows its own length up to the end.
    for (std::size_t span = 0; span < pendra::kHistorySpans.size(); ++span) {
        SCOPED_TRACE(pendra::kHistorySpans[span].name);
        button(history, ("span" + std::to_string(span)).c_str())->click();
        EXPECT_EQ(history.span(), span);
        const QCPAxis *time = chartOf(history).graph(0)->keyAxis();
        EXPECT_NEAR(time->range().size(), std::chrono::duration<double>(pendra::kHistorySpans[span].length).count(), 1e-3);
        EXPECT_DOUBLE_EQ(time->range().upper, pendra::chartSeconds(history.end()));
    }
}

TEST_F(HistoryWindowTest, SaveDataAndPictureWriteWhatIsShown)
{
    QTemporaryDir folder;
    ui::ScriptedFiles files;
    open({"COM1"});
    HistoryWindow &history = openHistory();
    tickWith(reply(1023, 5));
    tickLater({});
    tickLater(reply(512, 6));

    const QString data = folder.filePath(QStringLiteral("history.csv"));
    files.answers = {data};
    button(history, "saveData")->click();
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].request.title, "Save data");
    EXPECT_TRUE(files.asked[0].request.proposedName.startsWith("pendra-history-"));
    EXPECT_EQ(files.asked[0].request.suffix, "csv");
    QFile saved(data);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    std::ostringstream expected;
    expected << pendra::kReadingsHeader << '\n';
    for (const pendra::HistoryPoll &poll : pendra::historyRows(window->history().view(1, history.end())))
        expected << pendra::readingsRow(poll.time, {poll.words[0], poll.words[1], poll.words[2], poll.words[3]}, poll.din)
                 << '\n';
    const std::string text = saved.readAll().toStdString();
    EXPECT_EQ(text, expected.str());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "the header and the two whole polls";
    EXPECT_NE(text.find(",1023,0,1,512,5.115,0,0.005,2.56,5\n"), std::string::npos) << text;

    const QString picture = folder.filePath(QStringLiteral("history.png"));
    files.answers = {picture};
    button(history, "savePicture")->click();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), chartOf(history).size() * chartOf(history).devicePixelRatio());
    EXPECT_EQ(image, chartOf(history).grab().toImage().convertToFormat(image.format()));

    // A save that fails says where and why; nothing is left behind.
    files.answers = {folder.filePath(QStringLiteral("missing/history.csv"))};
    button(history, "saveData")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Cannot save " + folder.filePath("missing/history.csv")))
        << messages.shown[0].text.toStdString();
}

// The simulated board's inputs follow a clock the test holds; each poll's values reach the
// chart as the board computes them.
TEST(HistoryEndToEndTest, TheChartFollowsTheSimulatedInputs)
{
    std::ostringstream printed;
    std::atomic<long> boardMs{0};
    BoardServer server(std::make_unique<VaroBoard>(printed, [&] { return std::chrono::milliseconds(boardMs.load()); }),
                       BoardServerOptions{.fast = true});
    qputenv("SERIAL_COM1", QByteArray::fromStdString(server.devicePath()));
    SerialPort port;
    ui::RecordingMessages messages;
    pendra::VARO panel(port);
    ASSERT_TRUE(messages.shown.empty()) << "COM1 did not open";
    // The test ticks by itself, each at a time of the board's clock.
    panel.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    panel.findChild<QAction *>(QStringLiteral("history"))->trigger();
    auto *history = panel.findChild<HistoryWindow *>(QStringLiteral("History"));
    history->chooseSpan(0);

    const long times[] = {0, 1300, 2600, 4000, 5200, 7777, 9100, 12345};
    for (const long ms : times) {
        boardMs = ms;
        QTest::qWait(kPollSpacingMs);
        panel.Timer1Timer();
        ASSERT_TRUE(ui::waitForLineIdle(panel.lineThread()));
    }
    const std::vector<HistoryColumn> &drawn = history->drawn();
    ASSERT_EQ(drawn.size(), std::size(times));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(times[i]);
        const auto at = std::chrono::milliseconds(times[i]);
        ASSERT_FALSE(drawn[i].gap);
        for (int input = 0; input < 4; ++input)
            EXPECT_EQ(drawn[i].last.words[std::size_t(input)], VaroBoard::analogInput(input, at));
        EXPECT_EQ(drawn[i].last.din, VaroBoard::digitalInputs(at));
    }
    // The chart's lines are those values in volts.
    const QCPGraph *ainB = chartOf(*history).graph(1);
    ASSERT_EQ(ainB->data()->size(), int(std::size(times)));
    EXPECT_DOUBLE_EQ(ainB->data()->at(3)->value, VaroBoard::analogInput(1, 4000ms) * 0.005);
    panel.close();
    qunsetenv("SERIAL_COM1");
}

} // namespace
