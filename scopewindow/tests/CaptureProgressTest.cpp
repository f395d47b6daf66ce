// The status line while a capture runs, over a line thread whose reads the test lets
// through in bursts: the count follows each burst, and a window nobody sees is left alone
// until it is shown again.
#include "portui/LineThread.h"
#include "scopewindow/CaptureProgress.h"
#include "serial/testing/BlockingFakeLine.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kReplyBytes = 300;
constexpr int kBurst = 100;
constexpr int kDeadlineMs = 5000;

// Posts a job that reads the whole reply while the fake line lets through only the bytes granted
// so far, so each test decides how far the capture has come.
class CaptureProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.answers.assign(kReplyBytes, 7);
        // Set before the job is posted, so that it cannot read past the first burst before a test
        // looks at the count.
        line.hold(kBurst);
        window.show();
        thread.post([](SerialLine &serial) {
            for (int i = 0; i < kReplyBytes; ++i)
                serial.READBYTE();
        },
                    [this](const ui::LineState &) { ended = true; });
        progress.started(kReplyBytes);
    }
    void TearDown() override
    {
        // Comes first, since the job still waits for bytes the tests never granted. Its end is
        // then awaited because the callback writes to a member of this fixture.
        line.release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, kDeadlineMs));
        progress.abandoned();
    }

    bool statusBecomes(const QString &text)
    {
        // Runs the event loop while waiting, which the label's updates need, and returns as soon
        // as the text matches.
        return QTest::qWaitFor([&] { return status.text() == text; }, kDeadlineMs);
    }

    QWidget window;
    QLabel status{&window};
    BlockingFakeLine line;
    // Members are destroyed in reverse order: progress goes before the thread it watches, and the
    // thread before the line it reads from.
    ui::LineThread thread{line};
    ui::CaptureProgress progress{status, thread};
    bool ended = false;
};

TEST_F(CaptureProgressTest, CountFollowsEachBurstOfBytes)
{
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 100 von 300 Bytes"))) << status.text().toStdString();
    line.letThrough(kBurst);
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 200 von 300 Bytes"))) << status.text().toStdString();
    // One byte short, 100 + 100 + 99, so the job is still reading when the count is checked.
    line.letThrough(kBurst - 1);
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 299 von 300 Bytes"))) << status.text().toStdString();
}

TEST_F(CaptureProgressTest, HiddenWindowIsLeftAloneAndCatchesUpWhenShown)
{
    ASSERT_TRUE(statusBecomes(QStringLiteral("Empfange 100 von 300 Bytes"))) << status.text().toStdString();
    window.hide();
    line.letThrough(kBurst);
    // This wait is meant to run out: three update intervals pass without the hidden window's text
    // changing.
    EXPECT_FALSE(QTest::qWaitFor([&] { return status.text() != QStringLiteral("Empfange 100 von 300 Bytes"); },
                                 3 * ui::kProgressUpdateMs));
    // No bytes are granted after this, so the 200 comes from the burst that arrived while hidden.
    window.show();
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 200 von 300 Bytes"))) << status.text().toStdString();
}

} // namespace
