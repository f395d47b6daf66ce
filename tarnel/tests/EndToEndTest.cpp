// A single shot through the real serial layer against the simulated board on a
// pseudo-terminal: the board's record ends up in the window's record and picture.
#include "BoardServer.h"
#include "Models.h"
#include "SerialPort.h"
#include "TraceGeometry.h"
#include "WindowFixture.h"

#include <QLineEdit>
#include <QRadioButton>

#include <cstdlib>
#include <sstream>

namespace {

using namespace tarnel_test;

// The record a fresh simulated board sends for `control`, as a second board tells it.
std::vector<std::uint8_t> freshBoardReply(std::uint8_t control)
{
    std::ostringstream out;
    const std::unique_ptr<BoardModel> board = makeBoardModel("tarnel", out);
    board->receive(0xAA);
    return board->receive(control).bytes;
}

TEST(EndToEndTest, SingleShotDrawsTheBoardsRecord)
{
    ui::RecordingMessages messages;
    std::ostringstream out;
    BoardServer server(makeBoardModel("tarnel", out), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    tarnel::TForm1 form(port);
    ASSERT_TRUE(form.RadioGroup1Items[0]->isChecked());
    ASSERT_TRUE(messages.shown.empty());

    form.Singel->click();
    ASSERT_TRUE(ui::waitForLineIdle(form.lineThread()));

    const std::vector<std::uint8_t> expected = freshBoardReply(0x01);
    ASSERT_EQ(expected.size(), 4101u);
    EXPECT_EQ(form.statusText(), QString());
    EXPECT_EQ(form.TriggerWert->text(), QString::number(expected[0]));
    const tarnel::Record &record = form.record();
    EXPECT_TRUE(std::equal(record.WerteA.begin(), record.WerteA.end(), expected.begin() + 1));
    EXPECT_TRUE(std::equal(record.WerteB.begin(), record.WerteB.end(), expected.begin() + 2051));

    const QImage &image = form.PaintBox1->image();
    // Trace B is drawn over trace A: where both pass the same pixel, B's colour shows.
    int columnsShowingA = 0;
    for (int x = 1; x < tarnel::kAreaWidth; ++x) {
        const QColor atRowOfA = image.pixelColor(x, tarnel::traceRow(1, expected[1 + x]));
        EXPECT_TRUE(atRowOfA == form.FarbeA || atRowOfA == form.FarbeB) << "A at column " << x;
        columnsShowingA += atRowOfA == form.FarbeA;
        EXPECT_EQ(image.pixelColor(x, tarnel::traceRow(1, expected[2051 + x])), form.FarbeB)
            << "B at column " << x;
    }
    EXPECT_GT(columnsShowingA, 450);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
