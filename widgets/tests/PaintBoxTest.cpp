/*
 * Checks which pixels a PaintBox holds after lines, rectangles and clearing, and what the widget
 * then shows. For lines, the helpers collect the inked pixels in a set, so that a missing pixel
 * fails a comparison as surely as a surplus one. Other tests read single pixels from the box, from
 * its image() copy or from grab(), which renders the widget without a window on screen.
 */
#include "widgets/PaintBox.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

const QColor kEmpty(200, 200, 200);
const QColor kInk(10, 20, 30);

// Only pixels of exactly the pen colour count, so a blended one would be missing from the set.
Pixels inked(const ui::PaintBox &box)
{
    Pixels pixels;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (box.pixelColor(x, y) == kInk)
                pixels.insert({x, y});
    return pixels;
}

Pixels drawLine(QPoint from, QPoint to)
{
    ui::PaintBox box(QSize(10, 8), kEmpty);
    box.setPenColor(kInk);
    box.moveTo(from.x(), from.y());
    box.lineTo(to.x(), to.y());
    return inked(box);
}

struct LineCase {
    const char *name;
    QPoint from, to;
    Pixels expected;
};

TEST(PaintBoxTest, LinesCoverStartButNotEndAndClipAtEdges)
{
    // The box is 10 by 8, so a line from x = 7 to 14 keeps columns 7 to 9. The shallow line
    // follows y = x / 2 with halves going to the higher row: x = 1 gives row 1, x = 3 gives row 2.
    const LineCase cases[] = {
        {"horizontal", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {"leftward", {4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}},
        {"vertical", {3, 0}, {3, 3}, {{3, 0}, {3, 1}, {3, 2}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"zero length", {2, 2}, {2, 2}, {}},
        {"cut at right edge", {7, 1}, {14, 1}, {{7, 1}, {8, 1}, {9, 1}}},
        {"cut at bottom edge", {0, 6}, {0, 9}, {{0, 6}, {0, 7}}},
        {"entirely outside", {-5, -5}, {-1, -1}, {}},
        {"from far above", {2, -2000000000}, {2, 2}, {{2, 0}, {2, 1}}},
        {"long diagonal from far off", {-2000000000, -2000000000}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"long shallow line from far left", {-2000000000, -1000000000}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(drawLine(c.from, c.to), c.expected) << c.name;
}

TEST(PaintBoxTest, PolylineJoinsWithoutGapsAndPenMovesToEnd)
{
    ui::PaintBox box(QSize(10, 8), kEmpty);
    box.setPenColor(kInk);
    // Each corner is inked as the start of the next line, since a line leaves out its own end; (3,
    // 3), where the last one ends, stays empty.
    box.moveTo(0, 5);
    box.lineTo(2, 5);
    box.lineTo(2, 3);
    box.lineTo(3, 3);
    EXPECT_EQ(inked(box), (Pixels{{0, 5}, {1, 5}, {2, 5}, {2, 4}, {2, 3}}));
}

TEST(PaintBoxTest, RectangleIsFramedByPenAndFilledByBrushUpToRightAndBottomExclusive)
{
    ui::PaintBox box(QSize(6, 5), kEmpty);
    const QColor fill(1, 2, 3);
    box.setPenColor(kInk);
    box.setBrushColor(fill);
    // Covers columns 0 to 4 and rows 0 to 3.
    box.rectangle(0, 0, 5, 4);
    EXPECT_EQ(box.pixelColor(0, 0), kInk);
    EXPECT_EQ(box.pixelColor(4, 3), kInk);   // last column and row inside belong to the frame
    EXPECT_EQ(box.pixelColor(2, 2), fill);
    EXPECT_EQ(box.pixelColor(5, 2), kEmpty); // right edge exclusive
    EXPECT_EQ(box.pixelColor(2, 4), kEmpty); // bottom edge exclusive

    // Clearing brings back the colour given at construction, on frame and filling alike, not the
    // brush colour.
    box.clear();
    EXPECT_EQ(box.pixelColor(0, 0), kEmpty);
    EXPECT_EQ(box.pixelColor(2, 2), kEmpty);
}

TEST(PaintBoxTest, RepaintShowsTheStoredPicture)
{
    ui::PaintBox box(QSize(20, 10), kEmpty);
    box.setPenColor(kInk);
    box.moveTo(0, 4);
    // The end is exclusive, so x = 20 is needed to ink the last column, 19.
    box.lineTo(20, 4);
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 4), kInk);
    EXPECT_EQ(shown.pixelColor(5, 6), kEmpty);
}

// Before the first drawing the area has no image of its own yet: it shows, copies and
// clears as empty all the same.
TEST(PaintBoxTest, AnAreaNeverDrawnShowsItsEmptyColour)
{
    ui::PaintBox box(QSize(20, 10), kEmpty);
    box.clear();
    EXPECT_EQ(box.grab().toImage().pixelColor(19, 9), kEmpty);
    const QImage copied = box.image();
    // The copy must have the full size even now; the opposite corners then show that it is filled
    // throughout.
    EXPECT_EQ(copied.size(), QSize(20, 10));
    EXPECT_EQ(copied.pixelColor(0, 0), kEmpty);
    EXPECT_EQ(copied.pixelColor(19, 9), kEmpty);
}

} // namespace
