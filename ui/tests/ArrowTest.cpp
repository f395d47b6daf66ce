#include "Arrow.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Rows of the picture that hold any black pixel, top to bottom, and their widths.
std::vector<int> blackWidths(const QImage &image)
{
    std::vector<int> widths;
    for (int y = 0; y < image.height(); ++y) {
        int width = 0;
        for (int x = 0; x < image.width(); ++x)
            width += image.pixelColor(x, y) == QColor(Qt::black);
        widths.push_back(width);
    }
    return widths;
}

TEST(ArrowTest, TwoColoursAndDownIsUpMirrored)
{
    const QImage up = ui::arrowPixmap(ui::ArrowDirection::Up).toImage();
    const QImage down = ui::arrowPixmap(ui::ArrowDirection::Down).toImage();
    ASSERT_EQ(up.size(), QSize(ui::kArrowSize, ui::kArrowSize));
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x) {
            const QColor c = up.pixelColor(x, y);
            EXPECT_TRUE(c == QColor(Qt::black) || c.alpha() == 0) << x << "," << y;
        }

    // The up arrow is widest at its head below the tip and narrow along its shaft.
    const std::vector<int> widths = blackWidths(up);
    EXPECT_GT(widths[9], widths[3]);
    EXPECT_GT(widths[9], widths[15]);
    EXPECT_GT(widths[15], 0);

    std::vector<int> mirrored = blackWidths(down);
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(mirrored, widths);
}

} // namespace
