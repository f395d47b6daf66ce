// main() for GoogleTest binaries that need a QApplication (widgets, timers, images).
// The offscreen platform lets them run without a display.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Qt's own call, which Windows has too, unlike setenv.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
