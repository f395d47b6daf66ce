// The window while a capture waits on the line: it answers every event at once, shows
// how far the reply has come or that the board is silent, keeps showing the last complete
// record until the new one has come whole, and its Stopp and Single shot buttons do what
// they should. The cycle's other events are the shared ScopeSession's, tested in scopewindow/.
#include "scopewindow/CaptureProgress.h"
#include "tarnel/display/Geometry.h"
#include "tarnel/tests/WindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using namespace tarnel_test;

constexpr int kHeldDeadlineMs = 5000;

class WaitingCaptureTest : public WindowFixture {
protected:
    // Shown, as the status line's progress is only kept up in a window someone sees.
    void open()
    {
        WindowFixture::open();
        form->show();
    }
    // Handles events until a read of the line is held: a tick may be what starts it.
    bool waitUntilHeld()
    {
        return QTest::qWaitFor([&] { return line.readHeld(); }, kHeldDeadlineMs);
    }
    int capturesMade() const { return line.count(SerialCall::Send) / 2; }
    bool statusBecomes(const QString &text)
    {
        return QTest::qWaitFor([&] { return form->statusText() == text; }, kHeldDeadlineMs);
    }
};

TEST_F(WaitingCaptureTest, WindowAnswersAtOnceAndShowsTheLastRecordUntilTheNewOneIsWhole)
{
    open();
    singleShot(100, constant(10), constant(20));
    line.answers = boardReply(200, [](int i) { return i % 200; }, constant(30), true);
    line.hold(1000);
    form->Singel->click();
    ASSERT_TRUE(waitUntilHeld());

    // A click is handled at once; the capture keeps the settings it started with.
    form->ZKanal->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ein-Kanal Betrieb"));
    // A scroll draws the last complete record, which is untouched so far.
    form->ScrollBar1->setValue(100);
    EXPECT_EQ(form->record().WerteA[0], 10);
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("100"));
    EXPECT_EQ(image().pixelColor(250, tarnel::traceRow(1, 10)), form->FarbeA);
    // A repaint shows that picture.
    const QImage shown = form->PaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(250, tarnel::traceRow(1, 10)), form->FarbeA);
    // The status line tells how far the reply has come.
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 1000 von 4101 Bytes"))) << form->statusText().toStdString();
    EXPECT_TRUE(form->capturing());

    line.release();
    settle();
    EXPECT_FALSE(form->capturing());
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("200"));
    EXPECT_EQ(form->record().WerteA[150], 150);
    EXPECT_EQ(form->record().WerteB[0], 30);   // two channels, as when it started
    EXPECT_EQ(form->statusText(), QString());
    // Drawn from the scroll position taken at the end.
    EXPECT_EQ(image().pixelColor(50, tarnel::traceRow(1, 150)), form->FarbeA);
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, 0x01, 0xAA, 0x01}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WaitingCaptureTest, StoppLetsTheCaptureUnderWayEndAndStartsNoOther)
{
    open();
    line.answers = boardReply(100, constant(10), constant(20), true);
    line.hold();
    form->Start->click();
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_TRUE(statusBecomes(QStringLiteral("Warte auf Board …")));

    form->Stopp->click();
    EXPECT_FALSE(form->Start->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());

    line.release();
    settle();
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("100"));
    EXPECT_TRUE(anyPixel(image(), form->FarbeB));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(capturesMade(), 1);
}

TEST_F(WaitingCaptureTest, SingleShotDuringACycleCaptureStopsTheCycleAndFollowsIt)
{
    open();
    line.answers = boardReply(100, constant(10), constant(20), true);
    for (int byte : boardReply(150, constant(15), constant(25), true))
        line.answers.push_back(byte);
    line.hold();
    form->Start->click();
    ASSERT_TRUE(waitUntilHeld());

    form->Singel->click();
    EXPECT_FALSE(form->Start->isHidden());
    EXPECT_TRUE(form->Stopp->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());

    line.release();
    settle();
    EXPECT_EQ(capturesMade(), 2);
    EXPECT_EQ(form->TriggerWert->text(), QStringLiteral("150"));
    EXPECT_EQ(form->record().WerteA[0], 15);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->Start->isHidden());
}

TEST_F(WaitingCaptureTest, ASilentBoardIsNamedUntilBytesComeAgain)
{
    open();
    const QString silent = QStringLiteral("Keine Antwort vom Board an COM2");
    form->Singel->click();
    settle();
    EXPECT_EQ(form->statusText(), silent);

    // The next capture waits: the status line goes on naming the silent port.
    line.hold();
    form->Singel->click();
    ASSERT_TRUE(waitUntilHeld());
    QTest::qWait(ui::kProgressDelayMs + 2 * ui::kProgressUpdateMs);
    EXPECT_EQ(form->statusText(), silent);
    line.release();
    settle();
    EXPECT_EQ(form->statusText(), silent);

    // Bytes come: the progress shows, then the whole reply clears the line.
    line.answers = boardReply(100, constant(10), constant(20), true);
    line.hold(10);
    form->Singel->click();
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_TRUE(statusBecomes(QStringLiteral("Empfange 10 von 4101 Bytes"))) << form->statusText().toStdString();
    line.release();
    settle();
    EXPECT_EQ(form->statusText(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
