// The trace display, read back from the drawing area's picture after real captures over
// a scripted line.
#include "tarnel/display/Geometry.h"
#include "tarnel/tests/WindowFixture.h"
#include "widgets/Colors.h"
#include "widgets/NumberField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace tarnel_test;
using tarnel::traceRow;

class DisplayTest : public WindowFixture {
protected:
    // The window is open before each test body runs, so the tests use form at once.
    void SetUp() override { open(); }
};

TEST(TraceGeometryTest, RowsAndMarkerWithOverflowChecked)
{
    // The row is 260 - offset - sample, so larger values lie higher up: 260 - 1 - 0 = 259, and 260
    // - 1 - 255 = 4.
    EXPECT_EQ(traceRow(1, 0), 259);
    EXPECT_EQ(traceRow(1, 255), 4);
    EXPECT_EQ(traceRow(0, 0), 260);
    EXPECT_EQ(traceRow(-5, -1), 266);
    // The marker's top is 260 - threshold, with no offset in it.
    EXPECT_EQ(tarnel::markerTop(128), 132);
    EXPECT_THROW(traceRow(-2147483647, 0), ui::OverflowError);    // 260 - o leaves the range
    EXPECT_THROW(traceRow(0, -2147483647), ui::OverflowError);    // the point's row does
    // Large values that still fit must not throw: 260 + 2147483000 = 2147483260, less 1000 is
    // 2147482260, just inside int.
    EXPECT_EQ(traceRow(-2147483000, 1000), 2147482260);
    EXPECT_THROW(tarnel::markerTop(std::numeric_limits<int>::min()), ui::OverflowError);
}

struct RowCase {
    const char *offset;
    int sample;
    int row;   // -1: cut off
};

TEST_F(DisplayTest, FlatTraceLiesOnItsRowOrIsCutOff)
{
    // Row 259 is still visible and row 260 is not, so offset 0 with sample 0 is cut off at the
    // bottom. Offset 300 gives 260 - 300 = -40, cut off at the top.
    const RowCase cases[] = {
        {"1", 0, 259}, {"1", 255, 4}, {"0", 0, -1}, {"0", 255, 5},
        {"-5", 255, 10}, {"300", 0, -1}, {"1", -1, -1},   // no-data value: one below the area
    };
    // The click leaves two-channel mode, so trace A is drawn alone.
    form->ZKanal->click();
    for (const RowCase &c : cases) {
        SCOPED_TRACE(std::string("offset ") + c.offset + " sample " + std::to_string(c.sample));
        form->Edit2->setText(QString::fromLatin1(c.offset));
        singleShot(128, constant(c.sample));
        const std::set<int> rows = rowsWith(image(), 250, form->FarbeA);
        EXPECT_EQ(rows, c.row < 0 ? std::set<int>{} : std::set<int>{c.row});
        if (c.row >= 0) {
            // A flat trace must span the full 500 columns, not just the column probed above.
            EXPECT_EQ(columnsWith(image(), c.row, form->FarbeA).size(), 500u);
        }
    }
    // A trace outside the area is simply not drawn; it must not raise a message.
    EXPECT_TRUE(messages.shown.empty());
}

// Sample i of channel A; sample 0 has a value found nowhere else in the record.
int staircase(int i)
{
    // The steps run from 10 to 209, so 250 cannot occur again and its row can be searched for on
    // its own.
    return i == 0 ? 250 : 10 + i % 200;
}

TEST_F(DisplayTest, WindowShowsSamplesAfterItsStartOnePerColumn)
{
    // The last start is 1549: the window then covers samples 1550 to 2049, the end of the record.
    for (int start : {0, 700, tarnel::kLastWindowStart}) {
        SCOPED_TRACE(start);
        form->ScrollBar1->setValue(start);
        singleShot(128, staircase, constant(0));
        EXPECT_EQ(form->Fensteranfang, start);
        // Column 0 lies level with the window's first sample, column x with sample start + x.
        EXPECT_TRUE(rowsWith(image(), 0, form->FarbeA).contains(traceRow(1, staircase(start + 1))));
        // Column 0 has its own rule above, so the loop starts at 1. The check asks only that the
        // row is among those coloured, as a column may hold more of the line, for instance where
        // the staircase drops from 209 to 10.
        for (int x = 1; x < tarnel::kAreaWidth; ++x)
            ASSERT_TRUE(rowsWith(image(), x, form->FarbeA).contains(traceRow(1, staircase(start + x))))
                << "column " << x;
    }
    // Sample 0 is never shown.
    form->ScrollBar1->setValue(0);
    // Sample 0 would lie on row 260 - 1 - 250 = 9, which no other sample reaches, so one coloured
    // pixel there would give it away.
    EXPECT_TRUE(columnsWith(image(), traceRow(1, 250), form->FarbeA).empty());
    EXPECT_TRUE(messages.shown.empty());
}

struct ScrollCase {
    int from;
    QAbstractSlider::SliderAction action;
    int to;
};

TEST_F(DisplayTest, ScrollPositionStaysWithinTheRecord)
{
    // A page is 50 samples and a single step is 1. Steps past either end stop there: 1520 + 50
    // would be 1570 but gives 1549.
    const ScrollCase cases[] = {
        {0, QAbstractSlider::SliderPageStepAdd, 50},
        {100, QAbstractSlider::SliderPageStepSub, 50},
        {30, QAbstractSlider::SliderPageStepSub, 0},
        {1520, QAbstractSlider::SliderPageStepAdd, 1549},
        {1549, QAbstractSlider::SliderSingleStepAdd, 1549},
        {1548, QAbstractSlider::SliderSingleStepAdd, 1549},
        {0, QAbstractSlider::SliderSingleStepSub, 0},
        {0, QAbstractSlider::SliderToMaximum, 1549},
    };
    for (const ScrollCase &c : cases) {
        form->ScrollBar1->setValue(c.from);
        form->ScrollBar1->triggerAction(c.action);
        EXPECT_EQ(form->ScrollBar1->value(), c.to) << c.from << " action " << c.action;
        // The window start used for drawing must follow the bar, including where the bar was
        // clamped.
        EXPECT_EQ(form->Fensteranfang, c.to);
    }
    // A value set directly is clamped like a step.
    form->ScrollBar1->setValue(100000);
    EXPECT_EQ(form->ScrollBar1->value(), tarnel::kLastWindowStart);
    EXPECT_TRUE(messages.shown.empty());
}

// Rows of the window, left of the drawing area, where the marker's text has dark pixels:
// the marker as it is drawn.
std::set<int> markerRows(QWidget &form)
{
    // The strip is in window coordinates, so the rows found can be compared directly with
    // markerTop.
    const QImage left = form.grab(QRect(0, 0, 10, 300)).toImage();
    std::set<int> rows;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            if (left.pixelColor(x, y).lightness() < 100)
                rows.insert(y);
    return rows;
}

TEST_F(DisplayTest, MarkerTopFollowsThresholdNotOffset)
{
    struct MarkerCase {
        int threshold;
        const char *text;
        int top;
    };
    // A threshold that never came (the no-data value) leaves the last one and its marker.
    const MarkerCase cases[] = {{128, "128", 132}, {0, "0", 260}, {255, "255", 5}, {-1, "255", 5}};
    for (const MarkerCase &c : cases) {
        // The offset changes along with the threshold (128 % 7 = 2, 255 % 7 = 3), while the
        // expected top stays 260 - threshold. A marker that took the offset into account would be
        // off by that much.
        form->Edit2->setText(QString::number(c.threshold % 7));
        singleShot(c.threshold, constant(0));
        EXPECT_EQ(form->TriggerWert->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(form->Label5->geometry(), QRect(0, c.top, 11, 10)) << c.threshold;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DisplayTest, TypedThresholdMovesTheMarkerAtTheNextDrawing)
{
    singleShot(128, constant(0));
    ASSERT_FALSE(form->TriggerWert->isReadOnly());
    for (int threshold : {200, 30, 128}) {
        SCOPED_TRACE(threshold);
        const std::set<int> before = markerRows(*form);
        // Ctrl+A selects the old text, so the typed digits replace it instead of being added to
        // it.
        QTest::keyClick(form->TriggerWert, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->TriggerWert, QString::number(threshold));
        EXPECT_EQ(markerRows(*form), before);   // typing alone draws nothing
        // Moving the bar by one position causes the drawing that reads the typed threshold.
        form->ScrollBar1->setValue(form->ScrollBar1->value() + 1);
        const std::set<int> rows = markerRows(*form);
        ASSERT_FALSE(rows.empty());
        // The marker's ten rows straddle the row of a sample equal to the threshold.
        const int top = tarnel::markerTop(threshold);
        // For 200 the top is 60, so the dark rows must lie within 60 to 69. The glyph need not
        // fill all ten, hence a range and not an exact set.
        EXPECT_GE(*rows.begin(), top);
        EXPECT_LT(*rows.rbegin(), top + 10);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DisplayTest, OneChannelScrollingDrawsTraceAOnly)
{
    singleShot(128, constant(100), constant(200));
    // B has to be visible first, or its absence after the click would prove nothing.
    EXPECT_TRUE(anyPixel(image(), form->FarbeB));
    form->ZKanal->click();
    form->ScrollBar1->setValue(10);
    EXPECT_FALSE(anyPixel(image(), form->FarbeB));
    EXPECT_EQ(rowsWith(image(), 300, form->FarbeA), std::set<int>{traceRow(1, 100)});
    // Leaving two-channel mode affects the drawing only; B's samples stay in the record.
    EXPECT_EQ(form->record().WerteB[5], 200);
}

struct BadTextCase {
    const char *field;
    bool traceA, traceB, markerMoves;
};

TEST_F(DisplayTest, BadTextEndsDrawingWithErrorBox)
{
    // The cases show how far a drawing gets before the bad text stops it. TriggerWert and Edit2
    // end it before trace A and the marker, Edit3 only after both.
    const BadTextCase cases[] = {
        {"TriggerWert", false, false, false},
        {"Edit2", false, false, false},
        {"Edit3", true, false, true},
    };
    for (const BadTextCase &c : cases) {
        SCOPED_TRACE(c.field);
        // The case before may have left its bad text in one of these fields, so both are reset
        // before the capture draws.
        form->Edit2->setText(QStringLiteral("1"));
        form->Edit3->setText(QStringLiteral("1"));
        singleShot(100, constant(50), constant(150));
        // Threshold 100 puts the marker at 260 - 100 = 160.
        ASSERT_EQ(form->Label5->y(), 160);
        form->Label5->move(0, 0);   // where the drawing places it again, if it gets so far
        QLineEdit *bad = form->findChild<QLineEdit *>(QString::fromLatin1(c.field));
        bad->setText(QStringLiteral("12a"));
        // Only messages from the drawing below may count.
        messages.shown.clear();

        // A scroll bar reports a change only when its value differs, so this picks whichever of 0
        // and 1 is not set now.
        form->ScrollBar1->setValue(form->ScrollBar1->value() == 0 ? 1 : 0);

        ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("'12a' ist keine gültige ganze Zahl.")});
        EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
        EXPECT_EQ(anyPixel(image(), form->FarbeA), c.traceA);
        EXPECT_EQ(anyPixel(image(), form->FarbeB), c.traceB);
        // The graticule is there in each case, so the error comes after it was drawn.
        EXPECT_TRUE(anyPixel(image(), ui::kLime));
        EXPECT_EQ(form->Label5->y(), c.markerMoves ? 160 : 0);
    }
}

TEST_F(DisplayTest, GraticuleTakesTheSpacingOfTheTimebaseAtTheNextDrawing)
{
    singleShot(128, constant(0));
    const std::pair<int, int> buttonToSpacing[] = {{7, 16}, {4, 20}, {11, 24}, {0, 25}};
    for (const auto &[button, spacing] : buttonToSpacing) {
        SCOPED_TRACE(spacing);
        const QImage before = image();
        form->RadioButtons[button]->click();
        EXPECT_EQ(image(), before);   // no drawing on the click itself
        form->ScrollBar1->setValue(form->ScrollBar1->value() + 1);

        std::set<int> lines;
        // For spacing 16 the lines are 0, 16 and so on up to 496; for 25 they end at 475.
        for (int x = 0; x < tarnel::kAreaWidth; x += spacing)
            lines.insert(x);
        // Row 13 lies midway between the horizontal lines at 0 and 26, so lime pixels on it belong
        // to vertical lines only.
        EXPECT_EQ(columnsWith(image(), 13, ui::kLime), lines);
        // This column lies between two vertical lines, at 9 for spacing 16, so it crosses the
        // horizontal ones only.
        EXPECT_EQ(rowsWith(image(), 1 + spacing / 2, ui::kLime),
                  (std::set<int>{0, 26, 52, 78, 104, 130, 156, 182, 208, 234}));
        EXPECT_EQ(image().pixelColor(499, 13), ui::kBlack);   // frame
        EXPECT_EQ(image().pixelColor(1 + spacing / 2, 13), ui::kCream);
    }
}

TEST_F(DisplayTest, PictureSurvivesARepaint)
{
    singleShot(128, constant(100));
    // Grabbing makes the widget paint itself again, so the trace and the graticule must come from
    // the kept picture and not from a new capture.
    const QImage shown = form->PaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(250, traceRow(1, 100)), form->FarbeA);
    EXPECT_EQ(shown.pixelColor(250, 13), ui::kLime);
}

} // namespace
