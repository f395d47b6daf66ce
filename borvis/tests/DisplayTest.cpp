// The graticule, the traces and the marker, read back from the off-screen image.
#include "borvis/display/Drawing.h"
#include "borvis/display/Geometry.h"
#include "borvis/tests/FormFixture.h"
#include "widgets/Colors.h"
#include "widgets/NumberField.h"

#include <QLabel>
#include <QPalette>

#include <climits>

namespace {

const QColor kPenA(0, 0, 200);
const QColor kPenB(ui::kFuchsia);
const QColor kEmpty(128, 128, 128);

TEST(GeometryTest, RowsAndMarkerTops)
{
    struct Case {
        int offset, sample, row;
    };
    const Case cases[] = {
        {1, 0, 259},     // bottom row
        {1, 255, 4},
        {0, 0, 260},     // just below the area, cut off
        {-10, 0, 270},
        {1, 300, -41},   // values no byte holds still use the formula
    };
    for (const Case &c : cases)
        EXPECT_EQ(borvis::sampleRow(borvis::zeroLine(c.offset), c.sample), c.row)
            << c.offset << " " << c.sample;

    EXPECT_EQ(borvis::markerTop(123), 127);
    EXPECT_EQ(borvis::markerTop(0), 250);
    EXPECT_EQ(borvis::markerTop(255), -5);
    EXPECT_EQ(borvis::traceAX(450), 900);
    EXPECT_EQ(borvis::traceBX(450), 902);

    EXPECT_THROW(borvis::zeroLine(INT_MIN), ui::OverflowError);
    EXPECT_THROW(borvis::sampleRow(INT_MIN + 5, 10), ui::OverflowError);
    EXPECT_THROW(borvis::markerTop(INT_MIN), ui::OverflowError);
}

TEST(DrawingTest, GraticuleFrameShowsOnlyAtRightAndBottom)
{
    ui::PaintBox box({900, 260}, kEmpty);
    borvis::drawGraticule(box);
    struct Pixel {
        int x, y;
        QColor color;
    };
    const Pixel pixels[] = {
        {0, 0, ui::kLime},      {0, 100, ui::kLime},   {100, 0, ui::kLime},  // lines cover the frame
        {899, 100, ui::kBlack}, {100, 259, ui::kBlack}, {899, 259, ui::kBlack},
        {899, 26, ui::kLime},   {90, 259, ui::kLime},                          // lines end on the frame
        {30, 13, ui::kLime},    {870, 13, ui::kLime},   {15, 234, ui::kLime},
        {15, 13, ui::kCream},   {898, 258, ui::kCream},
    };
    for (const Pixel &p : pixels)
        EXPECT_EQ(box.pixelColor(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(DrawingTest, FlatZeroRecordLiesOnTheBottomRowWithTraceBTwoPixelsRight)
{
    ui::PaintBox box({900, 260}, kEmpty);
    const borvis::Samples zeros{};
    borvis::drawTraceA(box, kPenA, zeros, borvis::zeroLine(1));
    for (int x = 0; x < 900; ++x)
        ASSERT_EQ(box.pixelColor(x, 259), kPenA) << x;

    // B rises from row 260 at x = 0 to its sample 0 at x = 2.
    borvis::drawTraceB(box, kPenB, zeros, borvis::zeroLine(1));
    EXPECT_EQ(box.pixelColor(0, 259), kPenA);
    EXPECT_EQ(box.pixelColor(1, 259), kPenA);
    for (int x = 2; x < 900; ++x)
        ASSERT_EQ(box.pixelColor(x, 259), kPenB) << x;
}

TEST(DrawingTest, TracesPutSampleIAtTwoIAndTwoIPlusTwo)
{
    ui::PaintBox box({900, 260}, kEmpty);
    borvis::Samples a, b;
    a.fill(100);
    a[0] = 200;     // sample 0 of A is not drawn
    a[10] = 150;
    b.fill(50);
    b[10] = 150;
    const int z = borvis::zeroLine(1);
    borvis::drawTraceA(box, kPenA, a, z);
    EXPECT_EQ(box.pixelColor(0, 259), kPenA);          // A starts on its zero line
    EXPECT_NE(box.pixelColor(0, 59), kPenA);
    EXPECT_EQ(box.pixelColor(2, 159), kPenA);
    EXPECT_EQ(box.pixelColor(20, 109), kPenA);         // A's sample 10 at x = 20
    EXPECT_EQ(box.pixelColor(899, 159), kPenA);        // the last line reaches the edge

    borvis::drawTraceB(box, kPenB, b, z);
    EXPECT_EQ(box.pixelColor(0, 259), kPenB);          // B rises from row 260 at x = 0
    EXPECT_EQ(box.pixelColor(2, 209), kPenB);          // to its sample 0 at x = 2
    EXPECT_EQ(box.pixelColor(22, 109), kPenB);         // B's sample 10 at x = 22
    EXPECT_NE(box.pixelColor(21, 109), kPenB);
    EXPECT_EQ(box.pixelColor(20, 109), kPenA);
    EXPECT_EQ(box.pixelColor(899, 209), kPenB);
}

class FormDisplayTest : public FormFixture {
protected:
    void SetUp() override { open(); }

    QColor penA() const { return ui::hotLight(); }
    QLabel *marker() const { return control<QLabel>("Label12"); }

    // A capture whose record is flat: A at 100, B at 50 (rows 159 and 209 at offset 1).
    void captureFlat()
    {
        scriptReply(3, std::vector<int>(451, 100), std::vector<int>(451, 50));
        click("Button9");
    }

    int countColor(QColor color) const
    {
        const QImage &image = paintBox()->image();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    }
};

TEST_F(FormDisplayTest, BeforeTheFirstCaptureTheAreaShowsTheWindowBackground)
{
    const QColor background = form->palette().color(QPalette::Window);
    EXPECT_EQ(countColor(background), 900 * 260);
    EXPECT_EQ(marker()->geometry(), QRect(0, 123, 16, 13));
    EXPECT_EQ(control("PaintBox1")->geometry(), QRect(15, 0, 900, 260));
}

TEST_F(FormDisplayTest, CaptureDrawsGraticuleBothTracesAndMovesMarker)
{
    edit("Edit1")->setText("200");
    captureFlat();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(paintBox()->pixelColor(899, 100), ui::kBlack);
    EXPECT_EQ(paintBox()->pixelColor(450, 159), penA());
    EXPECT_EQ(paintBox()->pixelColor(450, 209), ui::kFuchsia);
    EXPECT_EQ(marker()->y(), 50);
    EXPECT_EQ(marker()->x(), 0);

    // The picture is the off-screen image: rendering the widget again shows it.
    const QImage shown = paintBox()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(450, 159), penA());
    EXPECT_EQ(shown.pixelColor(899, 100), ui::kBlack);
}

struct BadOffsetCase {
    const char *field;
    bool traceADrawn;
    int markerTop;
};

TEST_F(FormDisplayTest, BadOffsetEndsTheDrawingAfterWhatCameBefore)
{
    const BadOffsetCase cases[] = {
        {"Edit2", false, 123},   // empty graticule, marker stays
        {"Edit3", true, 127},    // trace A and marker drawn, B missing
    };
    for (const BadOffsetCase &c : cases) {
        open();
        messages.shown.clear();
        edit(c.field)->setText("1x");
        captureFlat();
        EXPECT_EQ(messages.texts(), QStringList{"'1x' ist keine gültige ganze Zahl."}) << c.field;
        EXPECT_EQ(paintBox()->pixelColor(15, 13), ui::kCream) << c.field;   // graticule drawn
        EXPECT_EQ(countColor(penA()) > 0, c.traceADrawn) << c.field;
        EXPECT_EQ(countColor(ui::kFuchsia), 0) << c.field;
        EXPECT_EQ(marker()->y(), c.markerTop) << c.field;

        // The record was stored: with a good text the next drawing shows it.
        edit(c.field)->setText("1");
        form->PlotA();
        form->PlotB();
        EXPECT_EQ(paintBox()->pixelColor(450, 159), penA()) << c.field;
        EXPECT_EQ(paintBox()->pixelColor(450, 209), ui::kFuchsia) << c.field;
    }
}

TEST_F(FormDisplayTest, MarkerStaysHiddenForExternalTriggerButFollowsTheLevel)
{
    click("Button10");
    EXPECT_TRUE(marker()->isHidden());
    edit("Edit1")->setText("0");
    captureFlat();
    EXPECT_TRUE(marker()->isHidden());
    click("Button7");
    EXPECT_FALSE(marker()->isHidden());
    EXPECT_EQ(marker()->y(), 250);
}

TEST_F(FormDisplayTest, OffsetAndLevelShowOnlyAtTheNextCapture)
{
    captureFlat();
    edit("Edit2")->setText("51");
    edit("Edit1")->setText("10");
    EXPECT_EQ(paintBox()->pixelColor(450, 159), penA());
    EXPECT_EQ(marker()->y(), 127);
    captureFlat();
    EXPECT_EQ(paintBox()->pixelColor(450, 109), penA());
    EXPECT_NE(paintBox()->pixelColor(450, 159), penA());
    EXPECT_EQ(marker()->y(), 240);
}

} // namespace
