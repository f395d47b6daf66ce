// A single shot through the real serial layer against the simulated board on a
// pseudo-terminal: the board's record ends up in the window's record and picture.
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/RecordActions.h"
#include "serial/SerialPort.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"
#include "tarnel/core/Board.h"
#include "tarnel/display/Geometry.h"
#include "tarnel/tests/WindowFixture.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

using namespace tarnel_test;

// The record a fresh simulated board sends for `control`, as a second board tells it.
std::vector<std::uint8_t> freshBoardReply(std::uint8_t control)
{
    std::ostringstream out;
    const std::unique_ptr<BoardModel> board = makeBoardModel("tarnel", out);
    // The board takes two bytes, 0xAA and then the control byte. What it returns for the first is
    // dropped; the record comes with the second.
    board->receive(0xAA);
    return board->receive(control).bytes;
}

TEST(EndToEndTest, SingleShotDrawsTheBoardsRecord)
{
    ui::RecordingMessages messages;
    std::ostringstream out;
    // COM1 is pointed at the simulated board's pseudo-terminal and COM2 at a path that does not
    // exist. Both are set before the port and the window are created.
    BoardServer server(makeBoardModel("tarnel", out), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    tarnel::TForm1 form(port);
    ASSERT_TRUE(form.RadioGroup1Items[0]->isChecked());
    ASSERT_TRUE(messages.shown.empty());

    form.Singel->click();
    // The capture goes over the line thread, so the record and the picture may be read only once
    // that thread is idle.
    ASSERT_TRUE(ui::waitForLineIdle(form.lineThread()));

    const std::vector<std::uint8_t> expected = freshBoardReply(0x01);
    // One threshold byte and two channels of 2050 samples make 4101.
    ASSERT_EQ(expected.size(), 4101u);
    EXPECT_EQ(form.statusText(), QString());
    EXPECT_EQ(form.TriggerWert->text(), QString::number(expected[0]));
    const tarnel::Record &record = form.record();
    EXPECT_TRUE(std::equal(record.WerteA.begin(), record.WerteA.end(), expected.begin() + 1));
    // Byte 0 is the threshold, bytes 1 to 2050 are channel A, and B starts at 2051.
    EXPECT_TRUE(std::equal(record.WerteB.begin(), record.WerteB.end(), expected.begin() + 2051));

    const QImage &image = form.PaintBox1->image();
    // Trace B is drawn over trace A: where both pass the same pixel, B's colour shows.
    int columnsShowingA = 0;
    for (int x = 1; x < tarnel::kAreaWidth; ++x) {
        // With the window at its start, column x shows sample x. Sample x of A is byte 1 + x, as
        // the threshold comes first.
        const QColor atRowOfA = image.pixelColor(x, tarnel::traceRow(1, expected[1 + x]));
        EXPECT_TRUE(atRowOfA == form.FarbeA || atRowOfA == form.FarbeB) << "A at column " << x;
        columnsShowingA += atRowOfA == form.FarbeA;
        EXPECT_EQ(image.pixelColor(x, tarnel::traceRow(1, expected[2051 + x])), form.FarbeB)
            << "B at column " << x;
    }
    // B may hide A at some crossings. Requiring more than 450 of the 499 columns in A's colour
    // keeps a picture without trace A from passing.
    EXPECT_GT(columnsShowingA, 450);
    EXPECT_TRUE(messages.shown.empty());
}

// The board's adapter unplugged and plugged in again at the same path: the program opens
// the port again by itself, and the next capture after the replug gets the whole record.
TEST(EndToEndTest, CaptureAfterAReplugAtTheSamePathSucceedsWithoutAPortChoice)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("tarnel_replug." + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path link = folder / "board";
    // The link gives the board one fixed path, whatever pseudo-terminal a new server gets. An old
    // link has to go first, because create_symlink fails when the name exists.
    auto plugIn = [&](BoardServer &server) {
        fs::remove(link);
        fs::create_symlink(server.devicePath(), link);
    };
    ui::RecordingMessages messages;
    std::ostringstream out;
    auto newBoard = [&] {
        return std::make_unique<BoardServer>(makeBoardModel("tarnel", out),
                                             BoardServerOptions{.fast = true});
    };
    auto server = newBoard();
    plugIn(*server);
    ::setenv("SERIAL_COM1", link.c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    SerialPort port;
    // A shorter read time-out keeps the captures without a board from taking long.
    port.TIMEOUTS(500);
    tarnel::TForm1 form(port);
    // The ASSERT inside returns from the lambda only, not from the test, so the callers check the
    // outcome themselves.
    auto singleShot = [&form] {
        form.Singel->click();
        ASSERT_TRUE(ui::waitForLineIdle(form.lineThread()));
    };
    singleShot();
    ASSERT_EQ(form.statusText(), QString());

    // The server goes first, then the link, so that the next capture finds neither a board nor a
    // device path.
    server.reset();
    fs::remove(link);
    singleShot();
    // The status names the configured path, which is the link, not the pseudo-terminal behind it.
    const QString waiting = QStringLiteral("Verbindung zum Board verloren – warte auf %1")
                                .arg(QString::fromStdString(link.string()));
    EXPECT_EQ(form.statusText(), waiting);
    EXPECT_EQ(port.lostDevice(), link.string());
    singleShot();   // still away: tried once more, silently
    EXPECT_EQ(form.statusText(), waiting);
    EXPECT_EQ(port.lostDevice(), link.string());

    // The new server may have another device path; only the link stays the same, and the port has
    // to open through it.
    server = newBoard();
    plugIn(*server);
    singleShot();
    EXPECT_EQ(form.statusText(), QString());
    // An empty name means that no device is missing any more.
    EXPECT_EQ(port.lostDevice(), "");
    const std::vector<std::uint8_t> expected = freshBoardReply(0x01);
    const tarnel::Record &record = form.record();
    EXPECT_TRUE(std::equal(record.WerteA.begin(), record.WerteA.end(), expected.begin() + 1));
    EXPECT_TRUE(form.RadioGroup1Items[0]->isChecked());
    EXPECT_TRUE(messages.shown.empty());
    fs::remove_all(folder);
}

TEST(EndToEndTest, SavedCaptureOpensInAFreshWindowAsTheSamePicture)
{
    ui::RecordingMessages messages;
    ui::ScriptedFiles files;
    QTemporaryDir dir;
    const QString file = dir.filePath("capture.csv");
    std::ostringstream out;
    BoardServer server(makeBoardModel("tarnel", out), {.fast = true});
    ::setenv("SERIAL_COM1", server.devicePath().c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);

    SerialPort port;
    // The picture and the threshold are kept outside the block, because the window they come from
    // is destroyed at its end, before the second one takes the port.
    QImage picture;
    QString threshold;
    {
        tarnel::TForm1 capturing(port);
        capturing.Singel->click();
        ASSERT_TRUE(ui::waitForLineIdle(capturing.lineThread()));
        // A window start other than 0 makes the comparison depend on the scroll position as well.
        capturing.ScrollBar1->setValue(700);
        files.answers = {file};
        capturing.recordActions().saveRecordAction->trigger();
        picture = capturing.PaintBox1->image();
        threshold = capturing.TriggerWert->text();
    }

    const std::vector<std::uint8_t> reply = freshBoardReply(0x01);
    // The file is loaded without a window and compared with the raw reply, so a mistake made alike
    // in saving and opening cannot hide.
    const record::Record saved = registry::loadRecord(file.toStdString(), &tarnel::kBoard);
    EXPECT_EQ(saved.threshold, reply[0]);
    EXPECT_TRUE(std::equal(saved.a.begin(), saved.a.end(), reply.begin() + 1));
    EXPECT_TRUE(std::equal(saved.b.begin(), saved.b.end(), reply.begin() + 2051));

    // A fresh window on the same port: the board stays silent, the file is all it shows.
    tarnel::TForm1 fresh(port);
    // The same position as in the first window, or the pictures would show different samples.
    fresh.ScrollBar1->setValue(700);
    files.answers = {file};
    fresh.recordActions().openRecordAction->trigger();

    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(fresh.PaintBox1->image(), picture);
    EXPECT_EQ(fresh.TriggerWert->text(), threshold);
}

} // namespace
