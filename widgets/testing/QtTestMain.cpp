// main() for GoogleTest binaries that need a QApplication (widgets, timers, images).
// The offscreen platform lets them run without a display, on a screen of a usual desktop's
// size (the platform's own is 800 × 800, where a window and its tool windows beside it have
// no room). What the windows remember (QSettings) goes to an ini file in a folder of the
// run's own, emptied before each test, so that no test sees the user's settings or another
// test's.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr const char *kScreenConfiguration = R"({
    "synchronousWindowSystemEvents": false,
    "windowFrameMargins": true,
    "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
})";

class FreshSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { QSettings().clear(); }
};

} // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir dir;
    // Qt's own calls, which Windows has too, unlike setenv.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString configuration = dir.filePath(QStringLiteral("screen.json"));
        QFile file(configuration);
        // The platform's options are parted by ':', so a path with a drive letter (Windows)
        // cannot be one: there the platform's own screen serves.
        if (!configuration.contains(QLatin1Char(':')) && file.open(QIODevice::WriteOnly)
            && file.write(kScreenConfiguration) > 0 && file.flush())
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration));
        else
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    return RUN_ALL_TESTS();
}
