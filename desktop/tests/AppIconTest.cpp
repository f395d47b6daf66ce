// Every program's icon resource draws: a missing file, a broken SVG or a missing SVG
// library would leave the windows and the menu without an icon.
#include "AppIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

TEST(AppIcon, EachProgramsIconDrawsAtTheSizesAskedFor)
{
    for (const char *program : {"tarnel", "borvis", "pendra"}) {
        SCOPED_TRACE(program);
        const QIcon icon = ui::appIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(program)));
        ASSERT_FALSE(icon.isNull());
        for (const int size : {16, 48, 256}) {
            const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(image.size(), QSize(size, size));
            // A good part of the square is drawn; the corners stay transparent.
            EXPECT_GT(opaquePixels(image), size * size / 3);
            EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
        }
    }
    EXPECT_TRUE(ui::appIcon(QStringLiteral(":/icons/none.svg")).isNull());
}

} // namespace
