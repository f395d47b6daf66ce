// The window while a capture waits on the line: ticks start no second capture, and a
// single shot follows the one under way with the level then in the field. The cycle's
// other events are the shared ScopeSession's, tested in scopewindow/.
#include "borvis/tests/FormFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

constexpr int kHeldDeadlineMs = 5000;

class WaitingCaptureTest : public FormFixture {
protected:
    // Shown, as the status line's progress is only kept up in a window someone sees.
    void open(std::set<std::string> ports = {"COM1"})
    {
        FormFixture::open(std::move(ports));
        form->show();
    }
    // Handles events until a read of the line is held: a tick may be what starts it.
    bool waitUntilHeld()
    {
        return QTest::qWaitFor([&] { return line.readHeld(); }, kHeldDeadlineMs);
    }
    int capturesMade() const { return line.count(SerialCall::Send) / 5; }
    bool checked(const char *name) const { return control<QRadioButton>(name)->isChecked(); }
    QString status() const { return control<QLabel>("StatusLine")->text(); }
    void scriptReply(int head, int a, int b)
    {
        FormFixture::scriptReply(head, std::vector<int>(451, a), std::vector<int>(451, b));
    }
    // Clicks without waiting for the line.
    void press(const char *name) { control<QAbstractButton>(name)->click(); }
};

TEST_F(WaitingCaptureTest, TicksMeetingACaptureStartNoneAndASingleShotFollowsIt)
{
    open();
    scriptReply(7, 10, 20);
    scriptReply(8, 30, 40);
    line.hold();
    press("start");
    ASSERT_TRUE(waitUntilHeld());
    ASSERT_TRUE(form->capturing());

    // Ticks come on while the capture waits; none starts another.
    auto *timer = control<QTimer>("Timer1");
    for (int i = 0; i < 3; ++i)
        form->Timer1Timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(capturesMade(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "Warte auf Board …"; }, kHeldDeadlineMs));

    edit("Edit1")->setText("99");   // goes out with the single shot that follows
    press("Button9");
    press("Stopp");
    line.release();
    settle();
    EXPECT_EQ(capturesMade(), 2);
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, 0, 123, 0, 0, 0xAA, 0, 99, 0, 0}));
    EXPECT_EQ(edit("Edit4")->text(), "8");
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(timer->isActive());
}

} // namespace
