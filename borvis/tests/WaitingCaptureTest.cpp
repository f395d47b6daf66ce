// The window while a capture waits on the line: ticks start no second capture, a single
// shot follows the one under way, a port change abandons it, closing ends it.
#include "CaptureProgress.h"
#include "FormFixture.h"
#include "RecordActions.h"
#include "ScriptedFiles.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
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

TEST_F(WaitingCaptureTest, PortChoiceAbandonsTheCaptureAndClosingEndsOne)
{
    open({"COM1", "COM2"});
    scriptReply(7, 10, 20);
    click("Button9");
    const QImage before = paintBox()->image();
    scriptReply(8, 30, 40);
    line.hold(100);
    press("Button9");
    ASSERT_TRUE(waitUntilHeld());
    const std::size_t mark = line.calls.size();

    press("Com2");
    EXPECT_FALSE(form->capturing());
    settle();
    EXPECT_EQ(edit("Edit4")->text(), "7");
    EXPECT_EQ(paintBox()->image(), before);
    const std::vector<SerialCall> after(line.calls.begin() + std::ptrdiff_t(mark), line.calls.end());
    EXPECT_EQ(after, (std::vector<SerialCall>{{SerialCall::Open, 0, "COM2,38400,N,8,1"}}));
    EXPECT_TRUE(checked("Com2"));

    // A capture that waits for ever ends with the window.
    line.hold();
    press("Button9");
    ASSERT_TRUE(waitUntilHeld());
    form.reset();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WaitingCaptureTest, OpeningAFileAbandonsTheCaptureAndTheSingleShotAskedFor)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rec.csv"));
    open();
    ui::ScriptedFiles files;
    scriptReply(7, 10, 20);
    click("Button9");
    const QImage fileImage = paintBox()->image();
    files.answer(form->recordActions().saveRecordAction, file);
    scriptReply(8, 30, 40);
    click("Button9");

    scriptReply(9, 50, 60);
    line.hold(100);
    press("Button9");
    ASSERT_TRUE(waitUntilHeld());
    press("Button9");   // a single shot asked for while the capture runs
    files.answer(form->recordActions().openRecordAction, file);
    EXPECT_FALSE(form->capturing());
    line.release();
    settle();
    QTest::qWait(ui::kProgressDelayMs + ui::kProgressUpdateMs);

    // Only the file's record is kept, drawn and named; no capture follows.
    EXPECT_EQ(capturesMade(), 3);
    EXPECT_EQ(edit("Edit4")->text(), "7");
    EXPECT_EQ(paintBox()->image(), fileImage);
    EXPECT_TRUE(status().startsWith("Datei rec.csv")) << status().toStdString();
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
