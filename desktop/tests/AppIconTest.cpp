// Every window program's icon draws: a missing file or a broken conversion of its SVG would
// leave the windows and the menu without an icon. On Windows the icon is the program's
// icon resource, made from its SVG when it is built (this test carries the first program's);
// a broken conversion would show in Explorer, the Start menu and the title bar.
#include "shell/AppIcon.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The window programs the build makes, each with its icon's resources.
QStringList iconFolders()
{
    QStringList folders;
    for (const QString &program : QString::fromLatin1(BOARDHOST_WINDOW_PROGRAMS).split(QLatin1Char(',')))
        folders.append(QStringLiteral(":/icons/") + program);
    return folders;
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

// The icon comes at the sizes asked for, a good part of each square drawn and the corners
// transparent.
void expectDrawn(const QIcon &icon)
{
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_GT(opaquePixels(image), size * size / 3);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    }
}

#ifdef _WIN32
TEST(AppIcon, TheProgramsIconResourceDrawsAtTheSizesAskedFor)
{
    expectDrawn(ui::appIcon(iconFolders().first()));
}
#else
TEST(AppIcon, EachProgramsIconDrawsAtTheSizesAskedFor)
{
    for (const QString &folder : iconFolders()) {
        SCOPED_TRACE(folder.toStdString());
        expectDrawn(ui::appIcon(folder));
    }
    EXPECT_TRUE(ui::appIcon(QStringLiteral(":/icons/none")).isNull());
}
#endif

// The icon comes once the event loop has run and gone to wait, and then every window has it.
TEST(AppIcon, TheIconSetOnceRunningReachesAWindowShownBefore)
{
    QWidget window;
    window.show();
    ui::setAppIconOnceRunning(iconFolders().first());
    QApplication::processEvents();
    EXPECT_TRUE(window.windowIcon().isNull()) << "set before the loop went to wait";
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    expectDrawn(window.windowIcon());
}

} // namespace
