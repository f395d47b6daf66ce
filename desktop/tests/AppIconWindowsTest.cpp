// On Windows a program's icon is its icon resource, made from the program's SVG when it is
// built: this test carries Tarnel's. A broken conversion (no transparency, a blank or
// missing size) would show in Explorer, the Start menu and the title bar.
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

TEST(AppIcon, TheProgramsIconResourceDrawsAtTheSizesAskedFor)
{
    const QIcon icon = ui::appIcon(QStringLiteral(":/icons/tarnel.svg"));
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(size, size));
        // A good part of the square is drawn; the corners stay transparent.
        EXPECT_GT(opaquePixels(image), size * size / 3);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    }
}

} // namespace
